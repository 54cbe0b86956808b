// Start, list settings, folders and colour settings through the wrappers: what reaches the
// library, what the wrappers refuse themselves, and the codes of the folder and option sequences.
#include <sys/stat.h>

#include <vector>

#include "common/settings/GQXCColorManagementObject.h"
#include "processing/profile/ProfileLibBlocks.h"
#include "processing/profile/ProfileLibFiles.h"
#include "processing/profile/tests/ProfileLibTestSupport.h"

namespace pltest {
namespace {

int32_t Calls(const char* function) { return CQM_Test_GetCallCount(function); }

// The fixture has already started the library, so handles can be opened at once and a further
// start is refused.
TEST_F(ProfileWrapperTest, StartSetsTheHandleLimitOnlyAfterAGoodStart) {
  // The limit of 60 handles is the one the start set.
  std::vector<CQM_Handle> handles(60, 0);
  for (CQM_Handle& handle : handles) ASSERT_EQ(CQM_OK, ProfileLibCreateHandle(Path(Shipped("Web ready")), handle));
  CQM_Handle more = 0;
  // The 61st handle is one more than the limit allows.
  EXPECT_EQ(CQM_ERR_TOO_MANY_HANDLES, ProfileLibCreateHandle(Path(Shipped("Web ready")), more));
  for (CQM_Handle& handle : handles) EXPECT_EQ(CQM_OK, ProfileLibDeleteHandle(handle));

  // A second start is an error, so ProfileLibInitialize returns before the limit call, as the
  // count of 0 shows.
  EXPECT_EQ(CQM_ERR_ALREADY_INITIALISED, ProfileLibInitialize(ProfileLibInitSettings()));
  EXPECT_EQ(0, Calls("CQM_SetLongToSetting"));
  ASSERT_EQ(CQM_OK, ProfileLibFinalize());

  ProfileLibInitSettings unknownLanguage;
  // An unknown language gives only a warning, so the limit is still set. Its code is 0 and
  // therefore does not hide the warning.
  unknownLanguage.mLanguage = GString("xxXX");
  EXPECT_EQ(CQM_WARN_LANGUAGE, ProfileLibInitialize(unknownLanguage));
  EXPECT_EQ(1, Calls("CQM_SetLongToSetting"));
  ASSERT_EQ(CQM_OK, ProfileLibFinalize());
  // The start itself succeeds here; only the limit call is forced to fail, and its error becomes
  // the result.
  ASSERT_EQ(CQM_OK, CQM_Test_SetForcedResult("CQM_SetLongToSetting", CQM_ERR_ENUM_VALUE, 1));
  EXPECT_EQ(CQM_ERR_ENUM_VALUE, ProfileLibInitialize(ProfileLibInitSettings()));
}

TEST_F(ProfileWrapperTest, ListModesZeroToFourReachTheLibraryAsOneToFive) {
  // Both ends of the range and the first value beyond each: 0 and 4 make one call, 5 and -1 are
  // refused without one.
  const struct {
    int32_t mode;
    int32_t expected;
    int32_t calls;
  } cases[] = {{0, CQM_OK, 1}, {4, CQM_OK, 1}, {5, CQM_ERR_INVALID_ARGUMENT, 0}, {-1, CQM_ERR_INVALID_ARGUMENT, 0}};
  for (const auto& c : cases) {
    // Sets the call count back to 0, so each case counts only its own calls.
    CQM_Test_SetForcedResult(nullptr, 0, 0);
    EXPECT_EQ(c.expected, ProfileLibSetListMode(c.mode)) << c.mode;
    EXPECT_EQ(c.calls, Calls("CQM_SetLongToSetting")) << c.mode;
  }
}

TEST_F(ProfileWrapperTest, AddFoldersGoesOnPastAMissingFirstFolder) {
  for (const char* name : {"shared", "company", "examples"}) ASSERT_EQ(0, mkdir(File(name).c_str(), 0700));
  ProfileLibFolderSet folders;
  // The local folder comes first in the sequence, so its 2020 is the code that the three later
  // successes meet.
  folders.mLocalFolder = Path(File("missing"));
  folders.mWithShared = folders.mWithCompany = folders.mWithExamples = true;
  folders.mSharedFolder = Path(File("shared"));
  folders.mCompanyFolder = Path(File("company"));
  folders.mExampleFolder = Path(File("examples"));
  // The 2020 is kept through three codes of 0, so the caller still learns that a folder was
  // missing.
  EXPECT_EQ(CQM_ERR_FOLDER_NOT_FOUND, ProfileLibAddFolders(folders));
  EXPECT_EQ(4, Calls("CQM_AddFolder"));
  // The three others were added; the local one was not.
  EXPECT_EQ(CQM_OK, CQM_SetLongToSetting(CQM_SETTING_LIST_FOLDERS, CQM_FOLDER_SHARED));
  EXPECT_EQ(CQM_OK, CQM_SetLongToSetting(CQM_SETTING_LIST_FOLDERS, CQM_FOLDER_COMPANY));
  EXPECT_EQ(CQM_OK, CQM_SetLongToSetting(CQM_SETTING_LIST_FOLDERS, CQM_FOLDER_EXAMPLES));
  // The same call that succeeds for the added kinds gives 2020 for a kind without a folder.
  EXPECT_EQ(CQM_ERR_FOLDER_NOT_FOUND, CQM_SetLongToSetting(CQM_SETTING_LIST_FOLDERS, CQM_FOLDER_LOCAL));
}

TEST_F(ProfileWrapperTest, AFolderSequenceStopsAtAnErrorAndReportsIt) {
  ASSERT_EQ(0, mkdir(File("company").c_str(), 0700));
  // The local folder is missing in each case, so the sequence starts from 2020. The relative
  // shared folder makes a second call, whose error replaces 2020 and stops the company folder. The
  // empty one makes no call and stops it too, while a second missing folder lets the company
  // folder follow as the third call.
  const struct {
    const char* what;
    GPathName shared;
    int32_t expected;
    int32_t calls;
  } cases[] = {
      // A relative folder is refused by the library; an empty one by the wrapper, without a call.
      {"relative", Path("relative/shared"), CQM_ERR_INVALID_ARGUMENT, 2},
      {"empty", GPathName(), CQM_ERR_INVALID_ARGUMENT, 1},
      {"missing too", Path(File("gone")), CQM_ERR_FOLDER_NOT_FOUND, 3},
  };
  for (const auto& c : cases) {
    CQM_Test_SetForcedResult(nullptr, 0, 0);
    ProfileLibFolderSet folders;
    folders.mLocalFolder = Path(File("missing"));
    folders.mWithShared = folders.mWithCompany = true;
    folders.mSharedFolder = c.shared;
    // This folder exists, so only the code of the shared folder can keep it from being added.
    folders.mCompanyFolder = Path(File("company"));
    EXPECT_EQ(c.expected, ProfileLibAddFolders(folders)) << c.what;
    EXPECT_EQ(c.calls, Calls("CQM_AddFolder")) << c.what;
  }
}

TEST_F(ProfileWrapperTest, ListOptionsFollowTheFolderRule) {
  // Only the local and example kinds get a folder; shared and company stay without one, which
  // gives their option calls 2020.
  ASSERT_EQ(0, ProfileLibAddFolder(CQM_FOLDER_LOCAL, CQM_MODE_READ_WRITE, Path(mFolder.Path())));
  ASSERT_EQ(0, ProfileLibAddFolder(CQM_FOLDER_EXAMPLES, CQM_MODE_READ_ONLY, Path(QX_RESOURCES_DIR)));
  ProfileLibListOptions all;
  all.mLocal = all.mShared = all.mCompany = all.mExamples = true;
  ProfileLibListOptions examples;
  examples.mExamples = true;
  // In the last case the local call gives 1002, shared and company give 2020 and examples gives 0.
  // The warning stays through all four calls, because 2020 ranks below it in a sequence.
  const struct {
    const char* what;
    ProfileLibListOptions options;
    int32_t forced;  // the first call's code, 0: none forced
    int32_t expected;
    int32_t calls;
  } cases[] = {
      // Kinds 5 and 4 have no folder (2020), which neither stops the others nor hides a success.
      {"all, two kinds without folder", all, 0, CQM_ERR_FOLDER_NOT_FOUND, 4},
      {"one kind with a folder", examples, 0, CQM_OK, 1},
      {"none", ProfileLibListOptions(), 0, CQM_OK, 0},
      {"a first error stops", all, CQM_ERR_UNKNOWN_SETTING, CQM_ERR_UNKNOWN_SETTING, 1},
      {"a warning outranks 2020", all, 1002, 1002, 4},
  };
  for (const auto& c : cases) {
    CQM_Test_SetForcedResult(nullptr, 0, 0);
    // Forced after the reset above, which would clear it, and for one call only, so the later
    // calls give the library's own codes.
    if (c.forced != 0) CQM_Test_SetForcedResult("CQM_SetLongToSetting", c.forced, 1);
    EXPECT_EQ(c.expected, ProfileLibSetListOptions(c.options)) << c.what;
    EXPECT_EQ(c.calls, Calls("CQM_SetLongToSetting")) << c.what;
  }
}

TEST_F(ProfileWrapperTest, SequenceCodes) {
  using profilelib::Merge;
  using profilelib::MergeSequence;
  // The two rules differ only where 2020 meets another code. After 2020 a warning 1005 replaces it
  // in a sequence, but Merge keeps 2020 as an error; after 1005 a 2020 wins in Merge but not in a
  // sequence. In both rules the first real error stays, as 2204 then 8888 shows.
  const struct {
    int32_t kept, next, merged, sequence;
  } cases[] = {
      {0, 0, 0, 0},
      {0, 1005, 1005, 1005},
      {1005, 1002, 1005, 1005},
      {1005, 2204, 2204, 2204},
      {2204, 1005, 2204, 2204},
      {2204, 8888, 2204, 2204},
      {2020, 0, 2020, 2020},
      {2020, 1005, 2020, 1005},
      {2020, 2204, 2020, 2204},
      {1005, 2020, 2020, 1005},
      {0, 2020, 2020, 2020},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.merged, Merge(c.kept, c.next)) << c.kept << " then " << c.next;
    EXPECT_EQ(c.sequence, MergeSequence(c.kept, c.next)) << c.kept << " then " << c.next;
  }
}

TEST_F(ProfileWrapperTest, WrappersRefuseEmptyPathsAndUnknownModesThemselves) {
  EXPECT_EQ(CQM_ERR_INVALID_ARGUMENT, ProfileLibAddFolder(CQM_FOLDER_LOCAL, CQM_MODE_READ_WRITE, GPathName()));
  // The folder is valid here, so the refusal is due to the mode 0, which is neither of the two
  // known ones.
  EXPECT_EQ(CQM_ERR_INVALID_ARGUMENT, ProfileLibAddFolder(CQM_FOLDER_LOCAL, 0, Path(mFolder.Path())));
  EXPECT_EQ(0, Calls("CQM_AddFolder"));
  EXPECT_EQ(CQM_ERR_INVALID_ARGUMENT, ProfileLibSetLocalFolder(GPathName(), true));
  EXPECT_EQ(0, Calls("CQM_SetFilePathToSetting"));
  // An existing folder is accepted, while a missing one passes the wrapper's check and is refused
  // by the library with its own code.
  EXPECT_EQ(CQM_OK, ProfileLibSetLocalFolder(Path(mFolder.Path()), true));
  EXPECT_EQ(CQM_ERR_FOLDER_NOT_FOUND, ProfileLibSetLocalFolder(Path(File("missing")), false));
  EXPECT_EQ(CQM_ERR_INVALID_ARGUMENT, ProfileLibShowManagerDialog(nullptr, 3));
  EXPECT_EQ(0, Calls("CQM_ShowMutatorManagerDialog"));
  // A known mode does reach the library, which reports that it has no dialog to show.
  EXPECT_EQ(CQM_ERR_NOT_AVAILABLE, ProfileLibShowManagerDialog(nullptr, CQM_DIALOG_MODAL));
  // Both start with the opposite of the expected values, so the test fails if the wrapper leaves
  // them untouched.
  bool shown = true;
  int32_t modeless = 1;
  EXPECT_EQ(CQM_ERR_NOT_AVAILABLE, ProfileLibGetManagerDialogInfo(shown, modeless));
  EXPECT_FALSE(shown);
  EXPECT_EQ(0, modeless);
}

TEST_F(ProfileWrapperTest, ColourTargetsFollowTheSourcesWhenOneIsEmpty) {
  Write(File("gray.icc"), "icc");
  GQXCColorManagementObject settings;
  settings.mEnabled = true;
  // Only the gray source exists and the other sources stay empty, which the library accepts
  // without a warning.
  settings.mSourceGray = Path(File("gray.icc"));
  settings.mTargetGray = Path(File("absent-gray.icc"));
  settings.mTargetRGB = Path(File("absent-rgb.icc"));
  settings.mTargetCMYK = Path(File("absent-cmyk.icc"));
  settings.mTargetLab = Path(File("absent-lab.icc"));
  // All four targets go to the library, which misses them.
  EXPECT_EQ(CQM_WARN_COLOR_PROFILE, ProfileLibConfigureColorManagement(CQM_CM_IMAGES, settings, 5410002));
  // One empty target makes all four follow the sources. The three absent files are then not passed
  // on, and the warning of the call before goes away.
  settings.mTargetLab = GPathName();
  EXPECT_EQ(CQM_OK, ProfileLibConfigureColorManagement(CQM_CM_IMAGES, settings, 5410002));
  // The wrapper does not check the intent; the library refuses this value.
  EXPECT_EQ(CQM_ERR_ENUM_VALUE, ProfileLibConfigureColorManagement(CQM_CM_IMAGES, settings, 90001));
  settings.mEnabled = false;
  // Switched off, the call succeeds without the profile sets and the intent being handed over.
  EXPECT_EQ(CQM_OK, ProfileLibConfigureColorManagement(CQM_CM_ALL_OBJECTS, settings, 0));
}

}  // namespace
}  // namespace pltest
