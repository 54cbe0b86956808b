// The calling contract: initialisation, block sizes, settings, folders, colour settings, the
// dialogs that are not available, and the test hooks.
#include "platform/profilelib/tests/CQMTestSupport.h"

#include <sys/stat.h>

#include <functional>
#include <vector>

namespace cqmtest {
namespace {

TEST_F(ProfileLibTest, EveryFunctionWantsAnInitialisedLibrary) {
  // SetUp has already started the library, so this first call must succeed and the ones after it
  // meet a stopped library. TearDown ignores the code of its own CQM_Finalize, so a test may end
  // with the library stopped.
  ASSERT_EQ(CQM_OK, CQM_Finalize());
  EXPECT_EQ(CQM_ERR_NOT_INITIALISED, CQM_Finalize());
  EXPECT_EQ(CQM_ERR_NOT_INITIALISED, CQM_SetLongToSetting(CQM_SETTING_LIST_MODE, 1));
  EXPECT_EQ(CQM_ERR_NOT_INITIALISED, AddFolder(CQM_FOLDER_LOCAL, CQM_MODE_READ_WRITE, mFolder.Path()));
  CQM_Handle handle = 0;
  EXPECT_EQ(CQM_ERR_NOT_INITIALISED, Open(ShippedProfile("Web ready"), handle));
  // Open copies the block's handle out even when the call fails, so 0 here shows that the failing
  // call put no handle into the block.
  EXPECT_EQ(0u, handle);
  EXPECT_EQ(CQM_ERR_NOT_INITIALISED, CQM_DoIdleTime());
}

TEST_F(ProfileLibTest, InitialisingTwiceOrWithAnUnknownLanguage) {
  auto params = Sized<CQM_InitParams>();
  EXPECT_EQ(CQM_ERR_ALREADY_INITIALISED, CQM_Initialize(&params));
  // The library has to be stopped first, or the calls below would stop at
  // CQM_ERR_ALREADY_INITIALISED and never get as far as the language.
  ASSERT_EQ(CQM_OK, CQM_Finalize());

  const char* language = "xxXX";
  auto text = Sized<CQM_StringIn>();
  text.text = language;
  text.encoding = CQM_ENC_UTF8;
  params.language = &text;
  // An unknown language is a warning and not a failure: the library is running afterwards, which
  // the successful CQM_Finalize on the next line proves.
  EXPECT_EQ(CQM_WARN_LANGUAGE, CQM_Initialize(&params));
  ASSERT_EQ(CQM_OK, CQM_Finalize());

  // Eight bytes cannot hold the size field and the two pointers of this block, so the size is
  // wrong on any platform.
  params.size = 8;
  EXPECT_EQ(CQM_ERR_BLOCK_SIZE, CQM_Initialize(&params));
  EXPECT_EQ(CQM_ERR_INVALID_ARGUMENT, CQM_Initialize(nullptr));
  // The right size comes back so that the encoding of the language text, still attached to params,
  // is the one thing wrong in the next call.
  params.size = static_cast<int32_t>(sizeof params);
  text.encoding = CQM_ENC_OTHER;
  EXPECT_EQ(CQM_ERR_ENCODING, CQM_Initialize(&params));
  // A failed start leaves the library as it was: not initialised.
  EXPECT_EQ(CQM_ERR_NOT_INITIALISED, CQM_DoIdleTime());
}

TEST_F(ProfileLibTest, BlocksMustCarryTheirOwnSize) {
  CQM_PathIn file = Path(ShippedProfile("Web ready"));
  auto folderParams = Sized<CQM_FolderParams>();
  folderParams.kind = CQM_FOLDER_LOCAL;
  folderParams.mode = CQM_MODE_READ_WRITE;
  folderParams.folder = &file;
  auto mutator = Sized<CQM_MutatorParams>();
  mutator.file = &file;
  auto color = Sized<CQM_ColorManagement>();
  color.objectKind = CQM_CM_ALL_OBJECTS;

  // The lambdas capture the blocks by reference, so they see the sizes that are changed after this
  // table is built. Capturing by value would send the correct sizes and the test would fail.
  const std::vector<std::pair<const char*, std::function<CQM_Result()>>> calls = {
      {"folder", [&] { return CQM_AddFolder(&folderParams); }},
      {"mutator", [&] { return CQM_CreateMutatorHandle(&mutator); }},
      {"colour", [&] { return CQM_ConfigureColorManagement(&color); }},
  };
  // Two blocks are one byte short and one is a byte too long: the size must match exactly, and a
  // larger block is refused just like a smaller one.
  --folderParams.size;
  --mutator.size;
  ++color.size;
  for (const auto& call : calls) EXPECT_EQ(CQM_ERR_BLOCK_SIZE, call.second()) << call.first;
  // The outer block is correct again and the path block inside it is now wrong, which shows that
  // the size check reaches nested blocks too.
  ++mutator.size;
  file.size = 4;
  EXPECT_EQ(CQM_ERR_BLOCK_SIZE, CQM_CreateMutatorHandle(&mutator));
}

TEST_F(ProfileLibTest, LongSettings) {
  // With just a shared folder added, listing shared folders is accepted below while listing local
  // ones finds no folder.
  ASSERT_EQ(CQM_OK, AddFolder(CQM_FOLDER_SHARED, CQM_MODE_READ_ONLY, mFolder.Path()));
  // The values sit at the edges of the ranges: list modes 1 and 5 pass while 0 and 6 fail, and a
  // handle limit of 0 or 1001 is refused. The local profile folder is a setting that takes a path,
  // so the call for numbers does not know it.
  const struct {
    int32_t setting;
    int32_t value;
    CQM_Result expected;
  } cases[] = {
      {CQM_SETTING_LIST_MODE, 1, CQM_OK},
      {CQM_SETTING_LIST_MODE, 5, CQM_OK},
      {CQM_SETTING_LIST_MODE, 0, CQM_ERR_ENUM_VALUE},
      {CQM_SETTING_LIST_MODE, 6, CQM_ERR_ENUM_VALUE},
      {CQM_SETTING_LIST_FOLDERS, CQM_FOLDER_SHARED, CQM_OK},
      {CQM_SETTING_LIST_FOLDERS, CQM_FOLDER_LOCAL, CQM_ERR_FOLDER_NOT_FOUND},  // none of that kind added
      {CQM_SETTING_LIST_FOLDERS, 3, CQM_ERR_ENUM_VALUE},
      {CQM_SETTING_MAX_HANDLES, 60, CQM_OK},
      {CQM_SETTING_MAX_HANDLES, 0, CQM_ERR_ENUM_VALUE},
      {CQM_SETTING_MAX_HANDLES, 1001, CQM_ERR_ENUM_VALUE},
      {CQM_SETTING_LOCAL_PROFILE_FOLDER, 1, CQM_ERR_UNKNOWN_SETTING},
      {42, 1, CQM_ERR_UNKNOWN_SETTING},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, CQM_SetLongToSetting(c.setting, c.value)) << c.setting << " = " << c.value;
}

TEST_F(ProfileLibTest, FoldersAndLocalFolders) {
  // A plain file at an existing path must get the same answer as a path where nothing exists.
  Write(File("plain"), "not a folder");
  const struct {
    int32_t kind, mode;
    std::string folder;
    CQM_Result expected;
  } cases[] = {
      {CQM_FOLDER_LOCAL, CQM_MODE_READ_WRITE, mFolder.Path(), CQM_OK},
      {CQM_FOLDER_LOCAL, CQM_MODE_READ_WRITE, mFolder.Path(), CQM_OK},  // again: nothing changes
      {CQM_FOLDER_SHARED, CQM_MODE_READ_ONLY, File("missing"), CQM_ERR_FOLDER_NOT_FOUND},
      {CQM_FOLDER_SHARED, CQM_MODE_READ_ONLY, File("plain"), CQM_ERR_FOLDER_NOT_FOUND},
      {CQM_FOLDER_SHARED, CQM_MODE_READ_ONLY, "relative/folder", CQM_ERR_INVALID_ARGUMENT},
      {CQM_FOLDER_SHARED, CQM_MODE_READ_ONLY, "", CQM_ERR_INVALID_ARGUMENT},
      {3, CQM_MODE_READ_ONLY, mFolder.Path(), CQM_ERR_ENUM_VALUE},
      {CQM_FOLDER_SHARED, 3, mFolder.Path(), CQM_ERR_ENUM_VALUE},
  };
  // The cases run in order against one library, so the second sees the folder that the first has
  // added. No case adds a shared folder with success, which the check after the loop relies on.
  for (const auto& c : cases) EXPECT_EQ(c.expected, AddFolder(c.kind, c.mode, c.folder)) << c.kind << " " << c.folder;
  // The missing folder was not added.
  EXPECT_EQ(CQM_ERR_FOLDER_NOT_FOUND, CQM_SetLongToSetting(CQM_SETTING_LIST_FOLDERS, CQM_FOLDER_SHARED));

  // Path keeps a pointer to the text and no copy, so the joined path needs a named string that
  // lives as long as the block.
  const std::string missingFolder = File("missing");
  CQM_PathIn here = Path(mFolder.Path());
  CQM_PathIn missing = Path(missingFolder);
  EXPECT_EQ(CQM_OK, CQM_SetFilePathToSetting(CQM_SETTING_LOCAL_PROFILE_FOLDER, &here));
  EXPECT_EQ(CQM_OK, CQM_SetFilePathToSetting(CQM_SETTING_LOCAL_ACTION_FOLDER, &here));
  EXPECT_EQ(CQM_ERR_FOLDER_NOT_FOUND, CQM_SetFilePathToSetting(CQM_SETTING_LOCAL_ACTION_FOLDER, &missing));
  EXPECT_EQ(CQM_ERR_INVALID_ARGUMENT, CQM_SetFilePathToSetting(CQM_SETTING_LOCAL_ACTION_FOLDER, nullptr));
  // The folder is the one accepted above, so the refusal comes from the setting: the list mode
  // takes a number, not a path.
  EXPECT_EQ(CQM_ERR_UNKNOWN_SETTING, CQM_SetFilePathToSetting(CQM_SETTING_LIST_MODE, &here));
}

TEST_F(ProfileLibTest, ColourSettings) {
  const std::string gray = File("gray.icc"), cmyk = File("absent.icc");
  // Three bytes of text are enough for the CQM_OK further down; the test needs the file to exist,
  // not to hold a usable profile.
  Write(gray, "icc");
  CQM_PathIn present = Path(gray);
  CQM_PathIn absent = Path(cmyk);
  auto sources = Sized<CQM_ProfileSet>();
  sources.gray = &present;
  auto targets = Sized<CQM_ProfileSet>();
  targets.cmyk = &absent;
  auto color = Sized<CQM_ColorManagement>();
  color.objectKind = CQM_CM_IMAGES;
  color.enabled = 1;
  color.renderingIntent = 5410004;
  color.source = &sources;
  color.target = &targets;
  // The target file was never written, and that costs a warning, not an error.
  EXPECT_EQ(CQM_WARN_COLOR_PROFILE, CQM_ConfigureColorManagement(&color));
  color.sameAsSource = 1;  // the targets are not read
  EXPECT_EQ(CQM_OK, CQM_ConfigureColorManagement(&color));
  color.renderingIntent = 90004;
  EXPECT_EQ(CQM_ERR_ENUM_VALUE, CQM_ConfigureColorManagement(&color));
  // The intent is changed from the refused value so that the missing source set is what the next
  // call answers to.
  color.renderingIntent = 5410001;
  color.source = nullptr;
  EXPECT_EQ(CQM_ERR_INVALID_ARGUMENT, CQM_ConfigureColorManagement(&color));
  color.enabled = 0;  // switched off, nothing else counts
  EXPECT_EQ(CQM_OK, CQM_ConfigureColorManagement(&color));
  // The object kind is still checked while colour management is switched off, unlike the missing
  // source set, which was ignored just above.
  color.objectKind = 4;
  EXPECT_EQ(CQM_ERR_ENUM_VALUE, CQM_ConfigureColorManagement(&color));
}

TEST_F(ProfileLibTest, DialogsAndIdleTimeAreNotAvailable) {
  auto show = Sized<CQM_ManagerDialogParams>();
  show.mode = CQM_DIALOG_MODELESS;
  EXPECT_EQ(CQM_ERR_NOT_AVAILABLE, CQM_ShowMutatorManagerDialog(&show));
  // An unknown mode is reported as such even though no dialog can be shown, so the arguments are
  // checked before the call answers that it is not available.
  show.mode = 7;
  EXPECT_EQ(CQM_ERR_ENUM_VALUE, CQM_ShowMutatorManagerDialog(&show));
  EXPECT_EQ(CQM_ERR_NOT_AVAILABLE, CQM_HideMutatorManagerDialog());
  auto info = Sized<CQM_ManagerDialogInfo>();
  // Both fields start at 1 so that the zeros below must come from the call, which clears them
  // although it returns an error.
  info.shown = info.modeless = 1;
  EXPECT_EQ(CQM_ERR_NOT_AVAILABLE, CQM_GetMutatorManagerDialogInfo(&info));
  EXPECT_EQ(0, info.shown);
  EXPECT_EQ(0, info.modeless);
  auto chooser = Sized<CQM_ChooserDialogParams>();
  EXPECT_EQ(CQM_ERR_NOT_AVAILABLE, CQM_ShowMutatorChooserDialog(&chooser));
  EXPECT_EQ(CQM_ERR_NOT_AVAILABLE, CQM_DoIdleTime());
}

TEST_F(ProfileLibTest, ForcedResultsAndCallCounts) {
  EXPECT_EQ(CQM_ERR_INVALID_ARGUMENT, CQM_Test_SetForcedResult("CQL_Process", 8004, 0));
  // An unknown function name gives -1, which keeps it apart from a known function that was not
  // called and gives 0.
  EXPECT_EQ(-1, CQM_Test_GetCallCount("CQM_Nothing"));
  // The last argument limits the forced result to one call: the first AddFolder below fails with
  // it and the second does its real work.
  ASSERT_EQ(CQM_OK, CQM_Test_SetForcedResult("CQM_AddFolder", CQM_ERR_INTERNAL, 1));
  EXPECT_EQ(CQM_ERR_INTERNAL, AddFolder(CQM_FOLDER_LOCAL, CQM_MODE_READ_WRITE, mFolder.Path()));
  EXPECT_EQ(CQM_OK, AddFolder(CQM_FOLDER_LOCAL, CQM_MODE_READ_WRITE, mFolder.Path()));
  // The forced call counts as well, so one forced and one real call make 2.
  EXPECT_EQ(2, CQM_Test_GetCallCount("CQM_AddFolder"));
  EXPECT_EQ(0, CQM_Test_GetCallCount("CQM_DoIdleTime"));
}

}  // namespace
}  // namespace cqmtest
