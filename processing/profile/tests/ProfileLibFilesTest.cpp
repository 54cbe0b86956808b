// The information of profiles and action lists, and the search for an identical one, through the
// wrappers.
#include <sys/stat.h>

#include "processing/profile/ProfileLibFiles.h"
#include "processing/profile/tests/ProfileLibTestSupport.h"

namespace pltest {
namespace {

int32_t Calls(const char* function) { return CQM_Test_GetCallCount(function); }

// The rules that the search tests compare against; the copies below vary its version line, its
// comments and its spacing.
const char kProfile[] =
    "QXPDF-PROFILE 1\n"
    "name: House rules\n"
    "structure severity=failure\n"
    "max-version version=1.6\n";

TEST_F(ProfileWrapperTest, InformationOfAShippedProfile) {
  ProfileFileInfo info;
  ASSERT_EQ(CQM_OK, GetProfileFileInfo(Path(Shipped("Print ready A4")), info));
  EXPECT_EQ("Print ready A4", Utf8(info.mName));
  EXPECT_EQ("Quarrix", Utf8(info.mAuthor));
  EXPECT_FALSE(info.mDescription.IsEmpty());
  EXPECT_EQ(CQM_KIND_PROFILE, info.mKind);
  EXPECT_EQ(7, info.mRuleCount);
  EXPECT_TRUE(info.mExample);
  EXPECT_FALSE(info.mChangesDocuments);
  EXPECT_GE(info.mModified.GetYear(), 2020);
  // One reading opens one handle and gives it back once.
  EXPECT_EQ(1, Calls("CQM_DeleteMutatorHandle"));

  // The short form fills the same texts through the same reading.
  GString name, description, author, summary;
  ASSERT_EQ(CQM_OK, GetProfileFileInfoShort(Path(Shipped("Web ready")), name, description, author, summary));
  EXPECT_EQ("Web ready", Utf8(name));
  EXPECT_EQ("structure, page-count, linearized, no-javascript, info-keys", Utf8(summary));
}

TEST_F(ProfileWrapperTest, InformationOfAnEmptyPathOrABadFileOpensNothing) {
  ProfileFileInfo info;
  EXPECT_EQ(CQM_ERR_INVALID_ARGUMENT, GetProfileFileInfo(GPathName(), info));
  // The empty path is refused before the library is asked to open anything.
  EXPECT_EQ(0, Calls("CQM_CreateMutatorHandle"));

  // The header line is right but the second line names an unknown check, so opening fails. With no
  // handle there is nothing to read or give back, which the counts of 0 below show.
  Write(File("bad.qxprofile"), "QXPDF-PROFILE 1\nno-such-check\n");
  EXPECT_EQ(CQM_ERR_PROFILE_INVALID, GetProfileFileInfo(Path(File("bad.qxprofile")), info));
  EXPECT_EQ(1, Calls("CQM_CreateMutatorHandle"));
  EXPECT_EQ(0, Calls("CQM_GetMutatorInfo"));
  EXPECT_EQ(0, Calls("CQM_DeleteMutatorHandle"));
  EXPECT_TRUE(info.mName.IsEmpty());
}

TEST_F(ProfileWrapperTest, InformationMergesTheCodesOfItsThreeCalls) {
  // The forced deletion error comes after a complete reading, so the texts arrive although the
  // code is an error. The forced reading error hits the first of the two information calls and
  // leaves info empty.
  const struct {
    const char* function;
    int32_t code;
    int32_t expected;
    bool read;  // the information came through
  } cases[] = {
      {nullptr, 0, CQM_OK, true},
      {"CQM_DeleteMutatorHandle", CQM_ERR_INTERNAL, CQM_ERR_INTERNAL, true},
      {"CQM_GetMutatorInfo", CQM_ERR_INVALID_HANDLE, CQM_ERR_INVALID_HANDLE, false},
  };
  for (const auto& c : cases) {
    // Clears the forced result and the call counts of the pass before; without it the count of one
    // deletion would fail from the second pass on.
    CQM_Test_SetForcedResult(nullptr, 0, 0);
    if (c.function != nullptr) CQM_Test_SetForcedResult(c.function, c.code, 1);
    ProfileFileInfo info;
    EXPECT_EQ(c.expected, GetProfileFileInfo(Path(Shipped("Web ready")), info)) << c.code;
    EXPECT_EQ(c.read, !info.mName.IsEmpty()) << c.code;
    // The handle is given back whatever the reading gave.
    EXPECT_EQ(1, Calls("CQM_DeleteMutatorHandle")) << c.code;
  }
}

TEST_F(ProfileWrapperTest, FindsACopyThatDiffersOnlyInCommentsAndBlankLines) {
  const std::string search = File("search");
  ASSERT_EQ(0, mkdir(search.c_str(), 0700));
  Write(File("original.qxprofile"), kProfile);
  // Differs from the original only in version 1.7 instead of 1.6, which is enough to make it no
  // match.
  Write(search + "/b changed.qxprofile",
        "QXPDF-PROFILE 1\nname: House rules\nstructure severity=failure\nmax-version version=1.7\n");
  // Starts with a stale path to show that a search without a match empties it.
  GPathName found = Path("/left/over");
  EXPECT_EQ(CQM_OK, ProfileLibFindIdenticalInFolder(Path(File("original.qxprofile")), Path(search), false, found));
  EXPECT_TRUE(found.IsEmpty());

  // Adds comments, blank lines and an indented rule, while the rules themselves stay the same.
  Write(search + "/c copy.qxprofile",
        "QXPDF-PROFILE 1\n# imported\n\nname: House rules\n\n  structure severity=failure\n# done\nmax-version "
        "version=1.6\n");
  // The changed file is still in the folder, so the search has to pass it over and return the
  // copy.
  EXPECT_EQ(CQM_OK, ProfileLibFindIdenticalInFolder(Path(File("original.qxprofile")), Path(search), false, found));
  EXPECT_EQ(search + "/c copy.qxprofile", Utf8(found.GetNativePath()));

  CQM_Handle handle = 0;
  ASSERT_EQ(CQM_OK, ProfileLibCreateHandle(Path(File("original.qxprofile")), handle));
  // Emptied so that the path from the search by file cannot pass for the result of the search by
  // handle.
  found = GPathName();
  EXPECT_EQ(CQM_OK, ProfileLibFindIdenticalByHandle(handle, Path(search), false, found));
  EXPECT_EQ(search + "/c copy.qxprofile", Utf8(found.GetNativePath()));
  EXPECT_EQ(CQM_OK, ProfileLibDeleteHandle(handle));
  // Deleting sets the caller's handle to 0.
  EXPECT_EQ(0u, handle);
}

TEST_F(ProfileWrapperTest, FindIdenticalFailures) {
  // The file is there, so the refusals below come from the empty argument and not from a missing
  // profile.
  Write(File("original.qxprofile"), kProfile);
  GPathName found;
  EXPECT_EQ(CQM_ERR_INVALID_ARGUMENT, ProfileLibFindIdenticalInFolder(GPathName(), Path(mFolder.Path()), false, found));
  EXPECT_EQ(CQM_ERR_INVALID_ARGUMENT,
            ProfileLibFindIdenticalInFolder(Path(File("original.qxprofile")), GPathName(), false, found));
  EXPECT_EQ(CQM_ERR_INVALID_ARGUMENT, ProfileLibFindIdenticalByHandle(0, Path(mFolder.Path()), false, found));
  // All three refusals came from the wrappers, before any search in the library.
  EXPECT_EQ(0, Calls("CQM_FindIdenticalMutatorInFolder"));
  // Here both paths are given, so the code for the missing folder is the library's own.
  EXPECT_EQ(CQM_ERR_FOLDER_NOT_FOUND,
            ProfileLibFindIdenticalInFolder(Path(File("original.qxprofile")), Path(File("missing")), false, found));
  EXPECT_TRUE(found.IsEmpty());
}

}  // namespace
}  // namespace pltest
