/*
 * Tests the export of a hot folder definition, with the files it refers to, into a folder and its
 * import from there. The fixture lays out source files, exports by copying the resources and then
 * saving the record file, and compares definitions through their XML. Further tests craft record
 * files by hand to see what an import refuses, and check numbered file names and the dictionary of
 * original names. An import is expected to return 0 on success, 2 without a definition file, and 4
 * for content it refuses; in the last two cases the caller's objects must stay unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/prefs/GPrefsFile.h"
#include "soap/records/GQXCFileManageSupport.h"
#include "soap/records/GQXCRecordFile.h"
#include "soap/records/tests/RecordsFixture.h"

namespace {

using FMS = GQXCFileManageSupport;
using D = GQXCDataExtended;
using CMS = GQXCColorManagementSettings;

class FileManageSupportTest : public RecordsTest {
 protected:
  // The base fixture is set up first, before any folder or file is created here.
  void SetUp() override {
    RecordsTest::SetUp();
    MakeFolder("export");
    WriteFile("src/Sheetfed.qpp", "profile");
    // Two lists share a file name but differ in content, so a test can provoke a name clash and
    // still see which one was copied.
    WriteFile("src/one/fix.cal", "first list");
    WriteFile("src/two/fix.cal", "second list");
    WriteFile("src/layouts/Report.pdf", "layout");
    // Each profile holds its own file name as content, which lets a test tell from a copy which
    // source it came from.
    for (const char* name : {"gray.icc", "rgb.icc", "cmyk.icc", "lab.icc", "out.icc"}) {
      WriteFile(std::string("src/icc/") + name, name);
    }
  }

  GPathName Export() const { return Path("export"); }
  GPathName Src(const std::string& relative) const { return Path("src/" + relative); }

  // The success output folder lies directly below the base folder, so its relative form is "out".
  // The name holds a non-ASCII letter to test the encoding on the way through the file.
  D Definition() const {
    D d;
    d.SetName(U("Proofs \xC3\xBC"));
    d.SetPdfProfile(Src("Sheetfed.qpp"));
    d.AddActionList(Src("one/fix.cal"));
    d.SetPdfReportLayoutPath(Src("layouts/Report.pdf"));
    d.SetBaseFolderPath(GPathName("/srv/hot"));
    d.SetSuccessOutputFolderPath(GPathName("/srv/hot/out"));
    d.SetActive(true);
    return d;
  }

  // Colour settings of the hot folder's own: every source profile set, targets where asked.
  static void OwnColours(D& d, int32_t objectType, bool imageOn, bool imageSame, bool otherOn, bool otherSame,
                         const GPathName& folder) {
    // Switches the override on by itself; a test that wants it off has to reset it after this
    // call.
    d.SetOverrideGeneralColorSettings(true);
    CMS cms;
    cms.SetObjectType(objectType);
    // The entries refer to the two records inside cms, so the loop below edits cms itself.
    struct {
      GQXCColorManagementObject& record;
      bool on;
      bool same;
    } records[] = {{cms.GetImageData(), imageOn, imageSame}, {cms.GetOtherData(), otherOn, otherSame}};
    for (auto& r : records) {
      r.record.mEnabled = r.on;
      r.record.mSameAsSource = r.same;
      r.record.mSourceGray = GPathName(folder, GString("gray.icc"));
      r.record.mSourceRGB = GPathName(folder, GString("rgb.icc"));
      r.record.mSourceCMYK = GPathName(folder, GString("cmyk.icc"));
      r.record.mSourceLab = GPathName(folder, GString("lab.icc"));
      // The CMYK target is a different file from the CMYK source, so the two copies can be told
      // apart.
      if (!r.same) {
        r.record.mTargetGray = GPathName(folder, GString("gray.icc"));
        r.record.mTargetRGB = GPathName(folder, GString("rgb.icc"));
        r.record.mTargetCMYK = GPathName(folder, GString("out.icc"));
        r.record.mTargetLab = GPathName(folder, GString("lab.icc"));
      } else {
        r.record.mTargetGray = r.record.mSourceGray;
        r.record.mTargetRGB = r.record.mSourceRGB;
        r.record.mTargetCMYK = r.record.mSourceCMYK;
        r.record.mTargetLab = r.record.mSourceLab;
      }
    }
    // Handed over only after the loop, when both records are complete.
    d.SetColorManagementSettings(cms);
  }

  // Export as the monitor does it: resources first, then the record file.
  int ExportDefinition(const D& exported, D& rewritten, int& copyBits) const {
    // Starting from a copy keeps every value that the resource copying does not replace.
    rewritten = exported;
    copyBits = FMS::CopyHotFolderResources(Export(), exported, exported.GetOverrideGeneralColorSettings(), rewritten);
    return FMS::SaveDataExtendedToFolder(Export(), rewritten, exported);
  }

  // A missing folder gives an empty list instead of an exception. The names are sorted because the
  // order of a directory walk is unspecified.
  std::vector<std::string> Entries(const std::string& relative) const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Native(relative), ignored)) {
      names.push_back(std::filesystem::relative(e.path(), Native(relative)).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Opens the preference file afresh, so the value comes from the disk and not from an object of
  // the code under test.
  std::string Stored(const char* group, const char* key) const {
    GPrefsFile prefs(Path("export/HFDefinition.txt"), GEncoding::GetUnicode());
    return Utf8(prefs.GetValue(GBuffer(group), GBuffer(key)));
  }

  // Writes a record file by hand, as a damaged or crafted export would hold it.
  void WriteDefinitionFile(const D* definition, const char* xml, const char* names) const {
    // A null argument leaves its part out. The XML goes under the same key as the definition and
    // would replace it. An existing file is loaded first, so values not set here survive from it.
    GQXCRecordFile file(Path("export/HFDefinition.txt"));
    if (definition != nullptr) file.WriteDataExtended(GBuffer("HotFolder"), *definition);
    if (xml != nullptr) file.SetValue(GBuffer("XMLData"), GBuffer("HotFolder"), GString(xml));
    if (names != nullptr) file.SetValue(GBuffer("ExtraStoredPreferences"), GBuffer("OriginalNames"), U(names));
    file.WriteVersion();
  }

  // Holds exactly one entry, so a count of 0 afterwards shows that the map was cleared and a count
  // of 1 that it was left alone.
  static FMS::OriginalNames SomeNames() {
    FMS::OriginalNames names;
    names.Insert(GPathName("Mutators/keep.cal"), GString("keep.cal"));
    return names;
  }
};

TEST_F(FileManageSupportTest, ExportedDefinitionImportsBackUnchanged) {
  D exported = Definition();
  // The image record gets targets of its own while the other record reuses its sources, so both
  // branches run in one export.
  OwnColours(exported, CMS::kImageOtherObjects, true, false, true, true, Src("icc"));
  D rewritten;
  // Starts at a value the copy should not return, so the 0 expected below must come from the call.
  int bits = -1;
  ASSERT_EQ(0, ExportDefinition(exported, rewritten, bits));
  EXPECT_EQ(0, bits);

  // Stored paths are relative to the export folder, so the folder can be moved as a whole.
  EXPECT_EQ("Mutators/Sheetfed.qpp", P(rewritten.GetPdfProfile()));
  ASSERT_EQ(1, rewritten.GetActionLists().Count());
  EXPECT_EQ("Mutators/fix.cal", P(rewritten.GetActionLists()[0]));
  EXPECT_EQ("layouts/Report.pdf", P(rewritten.GetPdfReportLayoutPath()));
  EXPECT_EQ("profile", ReadFile("export/Mutators/Sheetfed.qpp"));
  EXPECT_EQ("first list", ReadFile("export/Mutators/fix.cal"));
  EXPECT_EQ("CMTargetImg/out.icc", P(rewritten.GetColorManagementSettings().GetImageData().mTargetCMYK));
  EXPECT_EQ("out.icc", ReadFile("export/CMTargetImg/out.icc"));

  EXPECT_EQ("QuarrixServerMonitor", Stored("Main", "QuarrixSeverGeneratingProgram"));
  std::string xml = Stored("XMLData", "HotFolder");
  // A match at position 0 shows that the text begins with the element, without an XML declaration.
  // The type is then looked for in the first tag only.
  EXPECT_EQ(0u, xml.rfind("<QXElement", 0)) << xml;
  EXPECT_NE(std::string::npos, xml.substr(0, xml.find('>')).find("xsi:type=\"QXType\"")) << xml;

  D imported;
  FMS::OriginalNames names = SomeNames();
  ASSERT_EQ(0, FMS::GetDataExtendedFromFolder(Export(), imported, names));
  // Compared with the rewritten definition, because the export has replaced the resource paths of
  // the original.
  EXPECT_EQ(XmlOf(rewritten), XmlOf(imported));
  EXPECT_EQ(0, names.Count());
}

TEST_F(FileManageSupportTest, SavedDefinitionImportsBackEqual) {
  D saved;
  // The literal is split because the "f" of "fung" is a hex digit and would be drawn into the
  // escape before it. The last four bytes are one character beyond U+FFFF, which takes two UTF-16
  // units.
  saved.SetName(U("Pr\xC3\xBC" "fung \xF0\x9D\x84\x9E"));
  // The CR belongs to the value and has to survive, although reading turns raw line ends into LF:
  // it is stored as a character reference.
  saved.SetDescription(GString("two\r\nlines"));
  saved.SetPdfProfile(GPathName("Mutators/Sheetfed.qpp"));
  saved.AddActionList(GPathName("Mutators/a.cal"));
  // Looks like a numbered copy, yet must not bring an original name with it, since nothing was
  // renamed here.
  saved.AddActionList(GPathName("Mutators/a 1.cal"));
  saved.SetPdfReportLayoutPath(GPathName("layouts/Report.pdf"));
  OwnColours(saved, CMS::kImageOtherObjects, true, false, true, true, GPathName("CMSourceImg"));
  saved.SetBaseFolderPath(GPathName("/srv/hot"));
  saved.SetInputFolderPath(GPathName("/srv/hot/in"));
  saved.SetSuccessOutputFolderPath(GPathName("/srv/hot/out"));
  saved.SetErrorLogFolderPath(GPathName("errors"));
  saved.SetActive(true);
  saved.SetPriority(D::kPriorityHigh);
  saved.SetRemoveEmptyFolders(true);
  saved.SetWarningFixFoldersBehavior(D::kWarningFixUseCustom);
  saved.SetWarningOutputFolderPath(GPathName("/srv/hot/warnings"));
  saved.SetIsRelativeErrorLogFolderPath(true);
  saved.SetReportOutputFormat(D::kReportPDF | D::kReportXML);
  saved.SetLanguage(GString("deDE"));
  saved.SetNamingConvention(1, GString("%n_checked"));
  saved.SetHistoryLogging(2);
  saved.SetVouchedPDFSettings(D::kMakeDocumentVouched);
  saved.SetStatus(D::kStateWarning);
  // The same definition serves as both arguments and no resources are copied; its resource paths
  // are already relative.
  ASSERT_EQ(0, FMS::SaveDataExtendedToFolder(Export(), saved, saved));
  D imported;
  FMS::OriginalNames names;
  ASSERT_EQ(0, FMS::GetDataExtendedFromFolder(Export(), imported, names));
  EXPECT_EQ(XmlOf(saved), XmlOf(imported));
  EXPECT_EQ(0, names.Count());
}

TEST_F(FileManageSupportTest, SameNamedActionListsGetNumberedCopies) {
  D exported = Definition();
  // The second "fix.cal" comes from another folder, so its name is already taken when it reaches
  // "Mutators".
  exported.AddActionList(Src("two/fix.cal"));
  D rewritten;
  int bits = -1;
  ASSERT_EQ(0, ExportDefinition(exported, rewritten, bits));
  EXPECT_EQ(0, bits);
  ASSERT_EQ(2, rewritten.GetActionLists().Count());
  EXPECT_EQ("Mutators/fix.cal", P(rewritten.GetActionLists()[0]));
  EXPECT_EQ("Mutators/fix 1.cal", P(rewritten.GetActionLists()[1]));
  EXPECT_EQ("second list", ReadFile("export/Mutators/fix 1.cal"));
  // Only the renamed copy has an entry, which leads from its stored path back to the name it had
  // before. The first list kept its name and needs none.
  EXPECT_EQ("#BEGINDICT\r\n\"Mutators/fix 1.cal\" \"fix.cal\"\r\n#ENDDICT\r\n",
            Stored("ExtraStoredPreferences", "OriginalNames"));

  D imported;
  FMS::OriginalNames names;
  ASSERT_EQ(0, FMS::GetDataExtendedFromFolder(Export(), imported, names));
  ASSERT_EQ(1, names.Count());
  const GString* before = names.Find(GPathName("Mutators/fix 1.cal"));
  ASSERT_NE(nullptr, before);
  EXPECT_EQ("fix.cal", Utf8(*before));
}

// "Mutators" is created even when there is nothing to copy, and the dictionary is written with its
// frame but no entries.
TEST_F(FileManageSupportTest, EmptyDefinitionStillGetsMutatorsAndAnEmptyDictionary) {
  D rewritten;
  int bits = -1;
  ASSERT_EQ(0, ExportDefinition(D(), rewritten, bits));
  EXPECT_EQ(0, bits);
  EXPECT_EQ((std::vector<std::string>{"HFDefinition.txt", "Mutators"}), Entries("export"));
  EXPECT_EQ("#BEGINDICT\r\n#ENDDICT\r\n", Stored("ExtraStoredPreferences", "OriginalNames"));
  EXPECT_TRUE(rewritten.GetPdfReportLayoutPath().IsEmpty());
}

TEST_F(FileManageSupportTest, ColourFoldersFollowTheSettings) {
  // Each row gives the settings and the colour folders they should produce. With one setting for
  // all objects the folders are "CMSource" and "CMTarget"; with separate ones they end in "Img"
  // and "NonImg". A record that is off adds no folder, and one whose targets equal its sources
  // adds only the source folder: image on and same, others off, leaves just "CMSourceImg".
  const struct {
    bool override;
    int32_t type;
    bool imageOn, imageSame, otherOn, otherSame;
    std::vector<std::string> folders;
  } cases[] = {
      {false, CMS::kImageOtherObjects, true, false, true, false, {}},
      {true, CMS::kAllObjectsSame, true, false, true, false, {"CMSource", "CMTarget"}},
      {true, CMS::kAllObjectsSame, true, true, true, true, {"CMSource"}},
      {true, CMS::kAllObjectsSame, false, false, false, false, {}},
      {true, CMS::kImageOtherObjects, true, false, true, false,
       {"CMSourceImg", "CMSourceNonImg", "CMTargetImg", "CMTargetNonImg"}},
      {true, CMS::kImageOtherObjects, true, true, false, false, {"CMSourceImg"}},
      {true, CMS::kImageOtherObjects, false, false, true, false, {"CMSourceNonImg", "CMTargetNonImg"}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    // A folder per case keeps the results of earlier rows out of the listing.
    std::string folder = "export" + std::to_string(n++);
    MakeFolder(folder);
    D exported;
    OwnColours(exported, c.type, c.imageOn, c.imageSame, c.otherOn, c.otherSame, Src("icc"));
    // OwnColours has switched the override on, so the row's value is set after it.
    exported.SetOverrideGeneralColorSettings(c.override);
    D rewritten = exported;
    EXPECT_EQ(0, FMS::CopyHotFolderResources(Path(folder), exported, c.override, rewritten));
    std::vector<std::string> folders;
    for (const std::string& name : Entries(folder)) {
      // A name without a slash lies at the top level. "Mutators" is skipped because it is made
      // whatever the colour settings are.
      if (name.find('/') == std::string::npos && name != "Mutators") folders.push_back(name);
    }
    EXPECT_EQ(c.folders, folders);

    const CMS& before = exported.GetColorManagementSettings();
    const CMS& after = rewritten.GetColorManagementSettings();
    int copied = 0;
    for (int i = 0; i < CMS::kProfileCount; ++i) {
      SCOPED_TRACE(i);
      const GPathName& path = after.GetProfileByIndex(i, false);
      if (c.override && !path.IsEmpty()) ++copied;
      // Without the override the profiles are neither copied nor rewritten.
      if (!c.override) {
        EXPECT_EQ(P(before.GetProfileByIndex(i, false)), P(path));
      } else if (!path.IsEmpty()) {
        // Every stored profile lies in one of the colour folders and is a copy of its source.
        EXPECT_TRUE(FMS::IsContainedRelativePath(path)) << P(path);
        // The source path is absolute; cutting off the root and its separator gives the relative
        // form that ReadFile takes.
        EXPECT_EQ(ReadFile(P(before.GetProfileByIndex(i, false)).substr(mRoot.size() + 1)),
                  ReadFile(folder + "/" + P(path)));
      }
    }
    // Profiles must have been copied exactly in those cases that expect a folder.
    EXPECT_EQ(!c.folders.empty(), copied > 0);
    for (const GQXCColorManagementObject* r : {&after.GetImageData(), &after.GetOtherData()}) {
      // Targets that equal their sources must still do so after the rewrite, pointing at the same
      // copied file.
      if (c.override && r->mSameAsSource) {
        EXPECT_EQ(P(r->mSourceCMYK), P(r->mTargetCMYK));
        EXPECT_EQ(P(r->mSourceGray), P(r->mTargetGray));
      }
    }
  }
}

TEST_F(FileManageSupportTest, CopyFailuresAreReportedAndLeaveNoOutsidePath) {
  D exported = Definition();
  exported.SetPdfProfile(Src("missing.qpp"));
  // Added behind a list that exists, to show that one failure does not stop or remove the other.
  exported.AddActionList(Src("missing.cal"));
  OwnColours(exported, CMS::kAllObjectsSame, true, true, true, true, Src("no-such-folder"));
  D rewritten;
  int bits = 0;
  ASSERT_EQ(0, ExportDefinition(exported, rewritten, bits));
  // An exact comparison, so any further failure bit, such as one for the report layout, would fail
  // the test.
  EXPECT_EQ(FMS::kPdfProfileNotCopied | FMS::kActionListNotCopied | FMS::kColorProfileNotCopied, bits);
  // A resource that was not copied loses its path, so the export does not point at a place outside
  // its folder.
  EXPECT_TRUE(rewritten.GetPdfProfile().IsEmpty());
  ASSERT_EQ(1, rewritten.GetActionLists().Count());
  EXPECT_EQ("Mutators/fix.cal", P(rewritten.GetActionLists()[0]));
  for (int i = 0; i < CMS::kProfileCount; ++i) {
    EXPECT_TRUE(rewritten.GetColorManagementSettings().GetProfileByIndex(i, false).IsEmpty()) << i;
  }
  // What was exported still imports.
  D imported;
  FMS::OriginalNames names;
  EXPECT_EQ(0, FMS::GetDataExtendedFromFolder(Export(), imported, names));

  // A file in the way of a colour folder: its profiles are dropped, the others still copied.
  WriteFile("blocked/CMSource", "in the way");
  OwnColours(exported, CMS::kAllObjectsSame, true, false, true, false, Src("icc"));
  rewritten = exported;
  // Masked because the definition still names the missing profile and action list, whose bits may
  // be set as well.
  EXPECT_EQ(FMS::kColorProfileNotCopied & FMS::CopyHotFolderResources(Path("blocked"), exported, true, rewritten),
            FMS::kColorProfileNotCopied);
  const CMS& colours = rewritten.GetColorManagementSettings();
  for (int i = 0; i < CMS::kProfileCount; ++i) {
    const GPathName& path = colours.GetProfileByIndex(i, false);
    // The indexes run in groups of eight, four sources followed by four targets. Sources 0 to 3
    // are therefore expected empty because their folder is blocked, while targets 4 to 7 lie in
    // "CMTarget"; 8 to 15 would repeat the pattern.
    EXPECT_TRUE(i % 8 < 4 ? path.IsEmpty() : P(path).rfind("CMTarget/", 0) == 0) << i << " " << P(path);
  }
}

TEST_F(FileManageSupportTest, RelativeOutputFolderIsStoredAndRestored) {
  D exported = Definition();
  exported.SetIsRelativeSuccessOutputFolderPath(true);
  D rewritten;
  int bits = 0;
  ASSERT_EQ(0, ExportDefinition(exported, rewritten, bits));
  // "/srv/hot/out" below the base "/srv/hot" leaves "out". The second key is expected to read as
  // empty.
  EXPECT_EQ("out", Stored("ExtraStoredPreferences", "RelativePath0"));
  EXPECT_EQ("", Stored("ExtraStoredPreferences", "RelativePath21"));

  D imported;
  FMS::OriginalNames names;
  ASSERT_EQ(0, FMS::GetDataExtendedFromFolder(Export(), imported, names));
  EXPECT_EQ("out", P(imported.GetFolderPath(D::kSuccessOutput)));
  EXPECT_TRUE(imported.GetIsRelativeSuccessOutputFolderPath());
}

TEST_F(FileManageSupportTest, FolderWithoutDefinitionFileTouchesNothing) {
  WriteFile("export/Mutators/x.cal", "x");
  D definition = Definition();
  FMS::OriginalNames names = SomeNames();
  // The result 2 stands for the absent file. The definition and the names keep their values, and
  // the attempt creates nothing in the folder.
  EXPECT_EQ(2, FMS::GetDataExtendedFromFolder(Export(), definition, names));
  EXPECT_EQ(XmlOf(Definition()), XmlOf(definition));
  EXPECT_EQ(1, names.Count());
  EXPECT_EQ((std::vector<std::string>{"Mutators", "Mutators/x.cal"}), Entries("export"));
}

TEST_F(FileManageSupportTest, DefinitionFileWithoutRecordOrNamesImports) {
  // Writes a file that has only its version group. The missing record leaves the definition as it
  // was, but the missing dictionary counts as an empty one and clears the names.
  WriteDefinitionFile(nullptr, nullptr, nullptr);
  D definition = Definition();
  FMS::OriginalNames names = SomeNames();
  EXPECT_EQ(0, FMS::GetDataExtendedFromFolder(Export(), definition, names));
  EXPECT_EQ(XmlOf(Definition()), XmlOf(definition));
  EXPECT_EQ(0, names.Count());
}

TEST_F(FileManageSupportTest, UnreadableOrUnsafeExportsLoadNothing) {
  auto withProfile = [](const char* path) {
    D d;
    d.SetPdfProfile(GPathName(path));
    return d;
  };
  auto withList = [](const char* path) {
    D d;
    // A valid list comes first, to show that one bad path refuses the whole import instead of just
    // dropping that entry.
    d.AddActionList(GPathName("Mutators/ok.cal"));
    d.AddActionList(GPathName(path));
    return d;
  };
  auto withColour = [](const char* path, bool own) {
    D d;
    d.SetOverrideGeneralColorSettings(own);
    CMS cms;
    cms.GetOtherData().mSourceRGB = GPathName(path);
    d.SetColorManagementSettings(cms);
    return d;
  };
  // Rows with XML text do not use their definition. The paths leave the folder by being absolute,
  // by climbing at once, or by climbing after a harmless first part, as "Mutators/../../x" does.
  const struct {
    const char* what;
    D definition;
    const char* xml;
    const char* names;
  } cases[] = {
      {"broken XML", D(), "<QXElement><mName>half", nullptr},
      {"not a definition", D(), "plain text", nullptr},
      {"profile climbing out", withProfile("../../x"), nullptr, nullptr},
      {"profile climbing out from inside", withProfile("Mutators/../../x"), nullptr, nullptr},
      {"absolute profile", withProfile("/etc/passwd"), nullptr, nullptr},
      {"absolute action list", withList("/tmp/x.cal"), nullptr, nullptr},
      {"action list climbing out", withList("../x.cal"), nullptr, nullptr},
      {"own colour profile outside", withColour("/usr/share/color/icc/x.icc", true), nullptr, nullptr},
      {"global colour profile climbing out", withColour("../x.icc", false), nullptr, nullptr},
      {"original name with a folder", D(), nullptr, "#BEGINDICT\r\n\"Mutators/a 1.cal\" \"../a.cal\"\r\n#ENDDICT\r\n"},
      {"original name key outside", D(), nullptr, "#BEGINDICT\r\n\"/tmp/a.cal\" \"a.cal\"\r\n#ENDDICT\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // WriteDefinitionFile would otherwise load the previous case's file and keep the values that
    // this case does not set.
    std::filesystem::remove(Native("export/HFDefinition.txt"));
    WriteDefinitionFile(c.xml == nullptr ? &c.definition : nullptr, c.xml, c.names);
    D definition = Definition();
    FMS::OriginalNames names = SomeNames();
    // The refusal must come before either output is changed, hence the comparison with a fresh
    // definition and the count of 1.
    EXPECT_EQ(4, FMS::GetDataExtendedFromFolder(Export(), definition, names));
    EXPECT_EQ(XmlOf(Definition()), XmlOf(definition));
    EXPECT_EQ(1, names.Count());
  }
  // The machine's own profiles of a hot folder without colour settings of its own stay as they are.
  std::filesystem::remove(Native("export/HFDefinition.txt"));
  // An absolute profile path is accepted when the override is off, although "../x.icc" is refused
  // even then. The cast lets the address of the temporary be taken; it lives until the end of this
  // statement, which is long enough for the call.
  WriteDefinitionFile(&static_cast<const D&>(withColour("/usr/share/color/icc/x.icc", false)), nullptr, nullptr);
  D definition;
  FMS::OriginalNames names;
  EXPECT_EQ(0, FMS::GetDataExtendedFromFolder(Export(), definition, names));
}

TEST_F(FileManageSupportTest, UniqueNamesCountUpAndKeepTheExtension) {
  WriteFile("u/a.cal", "");
  WriteFile("u/a 1.cal", "");
  WriteFile("u/b", "");
  // A folder occupies a name just as a file does, so "dir.cal" has to give way to "dir 1.cal".
  MakeFolder("u/dir.cal");
  const struct {
    const char* name;
    bool changed;
    const char* result;
  } cases[] = {
      {"new.cal", false, "new.cal"},
      {"a.cal", true, "a 2.cal"},
      {"b", true, "b 1"},
      {"dir.cal", true, "dir 1.cal"},
  };
  // The number goes before the extension and rises until the name is free: "a.cal" and "a 1.cal"
  // exist, so the result is "a 2.cal". Without an extension it goes at the end. The return value
  // tells whether the name was changed.
  for (const auto& c : cases) {
    GString name(c.name);
    EXPECT_EQ(c.changed, FMS::MakeUniqueFileName(Path("u"), name)) << c.name;
    EXPECT_EQ(c.result, Utf8(name)) << c.name;
  }
  GPathName out;
  // A relative source path is refused with an exception instead of being looked up in the current
  // folder.
  EXPECT_THROW(FMS::CopyFileIntoFolder(GPathName("relative.cal"), Path("u"), out), GException);
}

TEST_F(FileManageSupportTest, DictionaryTextReadsBackAndStopsAtBadLines) {
  FMS::OriginalNames names;
  // Quotes, spaces and a non-ASCII letter inside a key and a value must not be taken for the
  // quotes that delimit them.
  names.Insert(GPathName("Mutators/a \"q\" 1.cal"), U("a \"q\" \xC3\xA4.cal"));
  names.Insert(GPathName("CMSource/rgb 1.icc"), GString("rgb.icc"));
  GString text;
  FMS::WriteDictionary(names, text);
  // Starts with an entry of its own, so the count of 2 below also shows that reading replaces what
  // the map held.
  FMS::OriginalNames read = SomeNames();
  ASSERT_TRUE(FMS::ReadDictionaryText(text, read));
  ASSERT_EQ(2, read.Count());
  EXPECT_EQ("a \"q\" \xC3\xA4.cal", Utf8(*read.Find(GPathName("Mutators/a \"q\" 1.cal"))));

  // A line "#END" closes the dictionary too. A blank line, a key without a value or a missing
  // opening line makes the reading fail.
  const struct {
    const char* text;
    bool ok;
    int count;
  } cases[] = {
      {"#BEGINDICT\r\n\"a\" \"1\"\r\n#ENDDICT\r\n", true, 1},
      {"#BEGINDICT\r\n\"a\" \"1\"\r\n#END\r\n", true, 1},
      {"#BEGINDICT\r\n\"a\" \"1\"\r\n\r\n\"b\" \"2\"\r\n#ENDDICT\r\n", false, 1},
      {"#BEGINDICT\r\n\"a\" \"1\"\r\n\"b\"\r\n", false, 1},
      {"\"a\" \"1\"\r\n", false, 0},
  };
  for (const auto& c : cases) {
    FMS::OriginalNames map = SomeNames();
    EXPECT_EQ(c.ok, FMS::ReadDictionaryText(GString(c.text), map)) << c.text;
    // On failure the entries read before the bad line stay in the map, and the one it held
    // beforehand is gone: without the opening line the count is 0.
    EXPECT_EQ(c.count, map.Count()) << c.text;
  }
}

}  // namespace
