// An imported definition brought onto this system: which resources count as missing, how the
// installed ones are found again, how the others are copied, and how the folders are made.
#include <filesystem>
#include <string>

#include "HotFolderTestSupport.h"
#include "common/settings/GQXCColorManagementSettings.h"
#include "monitor/hotfolders/GQXMTExpandedHotfolder.h"

namespace {

namespace fs = std::filesystem;
using Settings = GQXCColorManagementSettings;
using Expanded = GQXMTExpandedHotfolder;

// Works on a definition whose import folder lies in the test's own root. Put and CopyIn take paths
// relative to that folder, the same form in which an imported definition names its resources.
class ExpandedTest : public HotFolderToolsTest {
 protected:
  void SetUp() override {
    // The base class has to run first, since Folder needs the root it creates.
    HotFolderToolsTest::SetUp();
    mImport = Folder("import/HotfolderExport");
    mDefinition.SetImportFolder(Path(mImport));
  }
  void Put(const std::string& relative, const std::string& bytes) { WriteFile(mImport + "/" + relative, bytes); }
  // The copy keeps the bytes of the source but may take another name. copy_file throws when the
  // destination exists, so a test can bring in a given relative path once.
  void CopyIn(const std::string& from, const std::string& relative) {
    fs::create_directories(fs::path(mImport + "/" + relative).parent_path());
    fs::copy_file(from, mImport + "/" + relative);
  }
  std::string mImport;
  Expanded mDefinition;
};

TEST_F(ExpandedTest, ResourcesCountAsMissingWhenTheImportFolderDoesNotHoldThem) {
  struct Case {
    const char* what;
    void (*set)(Expanded&);
    int bits;
  };
  // The bits are 16 for the PDF profile, 8 for an action list and 32 for a colour profile.
  // Relative paths are looked up in the import folder. An absolute path gives 0 even though
  // /nowhere does not exist, because it does not point into the import.
  const Case cases[] = {
      {"present profile", [](Expanded& d) { d.SetPdfProfile(Path("Mutators/p.qxprofile")); }, 0},
      {"absent profile", [](Expanded& d) { d.SetPdfProfile(Path("Mutators/gone.qxprofile")); }, 16},
      {"profile outside", [](Expanded& d) { d.SetPdfProfile(Path("../outside.qxprofile")); }, 16},
      {"absolute profile", [](Expanded& d) { d.SetPdfProfile(Path("/nowhere/p.qxprofile")); }, 0},
      {"absent action list", [](Expanded& d) { d.AddActionList(Path("Mutators/gone.qxactions")); }, 8},
      {"colour profile of the hot folder",
       [](Expanded& d) {
         // With the override on, the hot folder uses its own colour profiles, so the absent one
         // counts as 32. The next case differs in this flag alone and gives 0.
         d.SetOverrideGeneralColorSettings(true);
         d.SetColorManagementSourceRGB(Path("CMSource/gone.icc"), Settings::kOtherData);
       },
       32},
      {"colour profile of the global settings",
       [](Expanded& d) {
         d.SetOverrideGeneralColorSettings(false);
         d.SetColorManagementSourceRGB(Path("CMSource/gone.icc"), Settings::kOtherData);
       },
       0},
  };
  Put("Mutators/p.qxprofile", "profile");
  // The file really exists, so the 16 for "../outside.qxprofile" comes from its place outside the
  // import folder and not from its absence.
  WriteFile(Root() + "/import/outside.qxprofile", "beside the import folder");
  for (const Case& c : cases) {
    // A new definition for each case keeps action lists and colour settings of earlier rows out of
    // the bits.
    Expanded definition;
    definition.SetImportFolder(Path(mImport));
    c.set(definition);
    EXPECT_EQ(c.bits, definition.GetMissingResources()) << c.what;
  }
}

TEST_F(ExpandedTest, AHotFolderOnTheGlobalColourSettingsDropsItsProfiles) {
  mDefinition.SetOverrideGeneralColorSettings(false);
  // One profile is relative and the other absolute, in different object groups, to show that both
  // kinds are dropped when the global settings apply.
  mDefinition.SetColorManagementSourceCMYK(Path("CMSource/c.icc"), Settings::kImageData);
  mDefinition.SetColorManagementTargetGray(Path("/abs/g.icc"), Settings::kOtherData);
  mDefinition.RestoreReferences();
  for (int index = 0; index < Settings::kProfileCount; ++index)
    EXPECT_TRUE(mDefinition.GetColorManagementSettings().GetProfileByIndex(index, false).IsEmpty()) << index;
  EXPECT_FALSE(mDefinition.RestoreReferences()) << "no PDF profile to restore";
}

TEST_F(ExpandedTest, InstalledIdenticalResourcesReplaceTheExportedCopies) {
  CopyIn(ResourcePdfProfile("Web ready"), "Mutators/Web ready.qxprofile");
  // The copy is named rgb.icc while the installed file is "Generic Corvane RGB.icm". It can
  // therefore be found again by its contents but not by its name.
  CopyIn(ResourceIccProfile("Generic Corvane RGB.icm"), "CMSource/rgb.icc");
  mDefinition.SetPdfProfile(Path("Mutators/Web ready.qxprofile"));
  // Needed here, because RestoreReferences empties the colour profiles of a hot folder that
  // follows the global settings.
  mDefinition.SetOverrideGeneralColorSettings(true);
  mDefinition.SetColorManagementSourceRGB(Path("CMSource/rgb.icc"), Settings::kOtherData);
  mDefinition.RestoreReferences();
  EXPECT_EQ(ResourcePdfProfile("Web ready"), Text(mDefinition.GetPdfProfile()));
  EXPECT_EQ(ResourceIccProfile("Generic Corvane RGB.icm"),
            Text(mDefinition.GetColorManagementSourceRGB(Settings::kOtherData)));
}

TEST_F(ExpandedTest, CopiedResourcesNeverReplaceAFileOfTheSameName) {
  const std::string target = Folder("resources");
  // With this off, resources go to the folder set on the next line.
  mDefinition.SetSaveOnlyMissingResources(false);
  mDefinition.SetAllResourcesFolder(Path(target));
  WriteFile(Root() + "/one/p.icc", "first");
  WriteFile(Root() + "/two/p.icc", "second");
  GPathName first;
  GPathName second;
  ASSERT_TRUE(mDefinition.CopyAndRenameFileToTargetFolder(Path(Root() + "/one/p.icc"), first));
  // Both sources are called p.icc but differ in content. The second gets a number before its
  // extension, "p 1.icc", and the first copy keeps its bytes.
  ASSERT_TRUE(mDefinition.CopyAndRenameFileToTargetFolder(Path(Root() + "/two/p.icc"), second));
  EXPECT_EQ(target + "/p.icc", Text(first));
  EXPECT_EQ(target + "/p 1.icc", Text(second));
  EXPECT_EQ("first", ReadFile(target + "/p.icc"));
  EXPECT_EQ("second", ReadFile(target + "/p 1.icc"));
  GPathName none;
  // A source that does not exist makes the call fail and leaves the output path empty, so a caller
  // cannot pick up a path to a file that was never written.
  EXPECT_FALSE(mDefinition.CopyAndRenameFileToTargetFolder(Path(Root() + "/missing.icc"), none));
  EXPECT_TRUE(none.IsEmpty());
}

TEST_F(ExpandedTest, ApplyCopiesWhatIsNotInTheTargetAlreadyAndMakesTheFoldersAsked) {
  const std::string target = Folder("resources");
  // The same bytes as the imported profile under another name. Apply has to recognise them and
  // point the definition here instead of adding a second copy.
  fs::copy_file(ResourcePdfProfile("Web ready"), target + "/already.qxprofile");
  CopyIn(ResourcePdfProfile("Web ready"), "Mutators/Web ready.qxprofile");
  CopyIn(std::string(QX_RESOURCES_DIR) + "/Action Lists/Set title.qxactions", "Mutators/Set title.qxactions");
  mDefinition.SetSaveOnlyMissingResources(false);
  mDefinition.SetAllResourcesFolder(Path(target));
  mDefinition.SetPdfProfile(Path("Mutators/Web ready.qxprofile"));
  mDefinition.AddActionList(Path("Mutators/Set title.qxactions"));
  // An absolute path to a file that does not exist, and the import holds no copy of it either.
  mDefinition.SetPdfReportLayoutPath(Path("/elsewhere/Summary/gone.prefs"));
  // A relative success folder, made absolute against the new base folder before it is created.
  mDefinition.SetBaseFolderPath(Path("/old/base"));
  // The path is stored as plain "out" with the relative flag set. With the base folder remapped
  // from /old/base to newbase, Apply turns it into newbase/out and, as the create flag is set,
  // makes that folder.
  mDefinition.SetFolderPath(GQXCDataExtended::kSuccessOutput, Path("out"));
  mDefinition.SetIsRelativeSuccessOutputFolderPath(true);
  mDefinition.SetRemapBaseFolder(true);
  mDefinition.SetNewBaseFolder(Path(Root() + "/newbase"));
  mDefinition.SetCreateFlag(GQXCDataExtended::kSuccessOutput, true);
  EXPECT_TRUE(mDefinition.Apply());
  EXPECT_EQ(Root() + "/newbase/out", Text(mDefinition.GetFolderPath(GQXCDataExtended::kSuccessOutput)));
  EXPECT_TRUE(fs::is_directory(Root() + "/newbase/out"));
  EXPECT_EQ(target + "/already.qxprofile", Text(mDefinition.GetPdfProfile())) << "an identical file is used";
  EXPECT_EQ(target + "/Set title.qxactions", Text(mDefinition.GetActionLists()[0])) << "the rest is copied";
  EXPECT_EQ(std::string(QX_RESOURCES_DIR) + "/Report Templates/Default/ServerReportDefault.prefs",
            Text(mDefinition.GetPdfReportLayoutPath()))
      << "a layout found nowhere falls back to the default template";
}

TEST_F(ExpandedTest, ACreateFlagCoversEveryFolderOfTheSamePath) {
  mDefinition.SetFolderPath(GQXCDataExtended::kErrorLog, Path("/shared/reports"));
  mDefinition.SetFolderPath(GQXCDataExtended::kSuccessLog, Path("/shared/reports"));
  mDefinition.SetFolderPath(GQXCDataExtended::kFixLog, Path("/other"));
  // The flag is set through the error log alone. The success log has the same path,
  // /shared/reports, and reports the flag too, while the fix log at /other stays without it.
  mDefinition.SetCreateFlag(GQXCDataExtended::kErrorLog, true);
  EXPECT_TRUE(mDefinition.GetCreateFlag(GQXCDataExtended::kSuccessLog));
  EXPECT_FALSE(mDefinition.GetCreateFlag(GQXCDataExtended::kFixLog));
  // A setter notes whether the folder it replaces is one to be made.
  mDefinition.SetFixLogFolderPath(Path(Root() + "/exists"));
  EXPECT_TRUE(mDefinition.GetCreateFlag(GQXCDataExtended::kFixLog)) << "/other does not exist";
}

}  // namespace
