/*
 * Drives the integrity checks against real folders and files below a per-test root folder and
 * compares the reported messages as strings. Most tests start from a definition that MakeSound
 * makes pass, spoil one or a few settings and call Check, which turns both message lists and the
 * input folder flag into an Outcome. Since the start is free of messages, an unexpected extra one
 * fails the comparison just as a lacking one does. Expected lists are compared element by element,
 * so they also fix the order of the messages. Where the lists are needed after an exception, or
 * the vouching check is tested alone, the class is called directly.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/file/GSpecialFolders.h"
#include "common/check/GQXCCheckDataintegrity.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCPreferences.h"
#include "testing/QXCServerRootTest.h"

using qxctest::Describe;
using Strings = std::vector<std::string>;

namespace {
using Folder = GQXCDataBasic::FolderType;
using Settings = GQXCColorManagementSettings;

struct Outcome {
  Strings errors;
  Strings warnings;
  // Check replaces this with the flag from CheckAll; -1 marks an Outcome that was never filled.
  int inputExists = -1;
};

// Keeps order and duplicates. Describe puts the message number first and its parameters behind it,
// separated by bars, as in "40720003|Corporate"; a parameter can itself be a message number.
Strings Described(const GTable<GQXCDataString>& list) {
  Strings out;
  for (const GQXCDataString& m : list) out.push_back(Describe(m));
  return out;
}

// The twenty output folder types.
std::vector<int32_t> OutputTypes() {
  // Relies on kNonCritFailureOriginal being the highest type. A type added above it would be left
  // out here, and MakeSound would then give it no folder.
  std::vector<int32_t> types;
  for (int32_t t = 0; t <= Folder::kNonCritFailureOriginal; ++t) {
    if (t != 15) types.push_back(t);
  }
  return types;
}

// Each test has its own root folder with its own profiles, folders and ICC files.
class CheckDataintegrityTest : public qxctest::ServerRootTest {
 protected:
  void SetUp() override {
    qxctest::ServerRootTest::SetUp();
    // An empty ICC folder: the preferences start without default profiles.
    GSetSpecialFolderPath(23, Path("ICC"));
  }

  // An ICC header of 128 bytes (or fewer) with the data colour space signature at bytes 16 to 19.
  void WriteProfile(const std::string& name, const std::string& signature, size_t length = 128) {
    std::string bytes(128, '\0');
    // The signature must have exactly four characters, so short names are padded ("RGB "); another
    // length would shift the bytes behind it. A length of 100 cuts the header only after the
    // signature has been placed, so such a file is wrong by its size alone.
    bytes.replace(16, 4, signature);
    bytes.resize(length);
    WriteFile(name, bytes);
  }

  // A definition that passes every check: every folder exists, the profile and the report layout
  // too, and the warning and fix folders have folders of their own.
  void MakeSound(GQXCDataExtended& d) {
    d.SetName(GString("Brochures"));
    MakeFolder("in");
    d.SetInputFolderPath(Path("in"));
    // With folders of their own, the warning and fix paths count, which the tests for missing and
    // overlapping folders depend on.
    d.SetWarningFixFoldersBehavior(GQXCDataExtended::kWarningFixUseCustom);
    for (int32_t type : OutputTypes()) {
      // Each type gets a folder of its own, such as "out/0", outside "in", so that no overlap with
      // the input folder is reported until a test asks for one.
      const std::string folder = "out/" + std::to_string(type);
      MakeFolder(folder);
      d.SetFolderPath(type, Path(folder));
    }
    // Plain text is enough for the profile and the layout, because the checks that use them here
    // pass on files that merely exist.
    WriteFile("profiles/check.kfp", "profile");
    d.SetPdfProfile(Path("profiles/check.kfp"));
    WriteFile("layouts/report.rpt", "layout");
    d.SetPdfReportLayoutPath(Path("layouts/report.rpt"));
  }

  // Preferences that pass every check: mail settings and valid profiles for all four spaces.
  void MakeSound(GQXCPreferences& p) {
    // The SMTP port is left at its default, which passes. A test that wants the port error has to
    // set it to 0.
    p.SetSmtpServerName(GString("smtp.example.org"));
    p.SetUserInfoName(GString("Operator"));
    p.SetUserInfoEmail(GString("operator@example.org"));
    WriteProfile("icc/gray.icc", "GRAY");
    WriteProfile("icc/rgb.icc", "RGB ");
    WriteProfile("icc/cmyk.icc", "CMYK");
    WriteProfile("icc/lab.icc", "Lab ");
    // A copy is filled and stored back. The accessor also yields a reference, which later tests
    // use to change the stored record in place.
    Settings s = p.GetColorManagementSettings();
    // Both records are filled although only one may be in use, so that a test can switch to
    // separate settings for images and other objects without meeting empty profiles. Targets stay
    // unset, which passes while they equal the sources.
    for (int32_t data : {Settings::kImageData, Settings::kOtherData}) {
      s.SetSourceGray(Path("icc/gray.icc"), data);
      s.SetSourceRGB(Path("icc/rgb.icc"), data);
      s.SetSourceCMYK(Path("icc/cmyk.icc"), data);
      s.SetSourceLab(Path("icc/lab.icc"), data);
    }
    p.SetColorManagementSettings(s);
  }

  // The names in known are relative to the test's root folder and are not created on disk, so a
  // folder listed there can pass only through the knownFolders argument.
  Outcome Check(const GQXCDataExtended& d, const GQXCPreferences* p = nullptr,
                const std::vector<std::string>& known = {}) {
    GTable<GPathName> knownFolders;
    for (const std::string& k : known) knownFolders.Append(Path(k));
    GTable<GQXCDataString> errors;
    GTable<GQXCDataString> warnings;
    // Neither 0 nor 1, so a CheckAll that leaves the flag unwritten shows up as 7 in the Outcome.
    uint8_t exists = 7;
    GQXCCheckDataintegrity::CheckAll(d, p, knownFolders, errors, warnings, exists);
    return {Described(errors), Described(warnings), exists};
  }

  // Collects what is logged during one test. The framework builds a new fixture for each test, so
  // messages do not carry over.
  qxctest::ScopedTransport mLogger;
};

TEST_F(CheckDataintegrityTest, NewDefinitionWithoutPreferences) {
  const Outcome o = Check(GQXCDataExtended());
  EXPECT_EQ((Strings{"40720172", "40720027"}), o.warnings);
  // The closing 40720170 shows that a new definition asks for a PDF report, since an XML report
  // needs no layout. No notify flag is set at first, hence no 40720161.
  EXPECT_EQ((Strings{"40720002", "40720010", "40720012", "40720015", "40720018", "40720054", "40720021", "40720024",
                     "40720028", "40720151", "40720170"}),
            o.errors);
  EXPECT_EQ(0, o.inputExists);
  EXPECT_TRUE(mLogger->Messages().empty());
}

TEST_F(CheckDataintegrityTest, SoundDefinitionPassesAndTellsTheInputFolderExists) {
  GQXCDataExtended d;
  MakeSound(d);
  GQXCPreferences p;
  MakeSound(p);
  // Switches a notification on, so that the address given next is really asked for; with the flag
  // off, the address would prove nothing.
  d.SetDocumentGeneratedError(true);
  d.SetNotificationEmailAddress(GString("prepress@example.org"));
  const GQXCPreferences* const withAndWithout[] = {nullptr, &p};
  for (const GQXCPreferences* prefs : withAndWithout) {
    const Outcome o = Check(d, prefs);
    EXPECT_TRUE(o.errors.empty()) << testing::PrintToString(o.errors);
    EXPECT_TRUE(o.warnings.empty()) << testing::PrintToString(o.warnings);
    EXPECT_EQ(1, o.inputExists);
  }
  // An input folder the caller is about to create passes, but does not exist yet.
  d.SetInputFolderPath(Path("new-in"));
  // The folder is not on disk: being listed as known silences the error, while the flag still
  // reports the disk and stays 0. The same definition without the list then gives 40720011.
  Outcome o = Check(d, nullptr, {"new-in"});
  EXPECT_TRUE(o.errors.empty()) << testing::PrintToString(o.errors);
  EXPECT_EQ(0, o.inputExists);
  o = Check(d);
  EXPECT_EQ((Strings{"40720011"}), o.errors);
}

TEST_F(CheckDataintegrityTest, EachMissingFolderHasItsOwnError) {
  const struct {
    int32_t type;
    const char* id;
  } cases[] = {
      {Folder::kSuccessOriginal, "40720013"},        {Folder::kSuccessOutput, "40720014"},
      {Folder::kErrorOriginal, "40720016"},          {Folder::kErrorOutput, "40720017"},
      {Folder::kNonCritFailureOriginal, "40720019"}, {Folder::kNonCritFailureOutput, "40720020"},
      {Folder::kFailureOriginal, "40720055"},        {Folder::kFailureOutput, "40720056"},
      {Folder::kWarningOriginal, "40720022"},        {Folder::kWarningOutput, "40720023"},
      {Folder::kFixOriginal, "40720025"},            {Folder::kFixOutput, "40720026"},
      {Folder::kNonPDFOriginal, "40720036"},         {Folder::kSuccessLog, "40720029"},
      {Folder::kErrorLog, "40720030"},               {Folder::kFailureLog, "40720057"},
      {Folder::kNonCritFailureLog, "40720031"},      {Folder::kWarningLog, "40720032"},
      {Folder::kFixLog, "40720033"},                 {Folder::kNonPDFLog, "40720034"},
  };
  for (const auto& c : cases) {
    // A fresh definition for each case leaves exactly one folder missing, so the comparison also
    // shows that no second message comes with it.
    GQXCDataExtended d;
    MakeSound(d);
    d.SetFolderPath(c.type, Path("gone/" + std::to_string(c.type)));
    EXPECT_EQ((Strings{c.id}), Check(d).errors) << c.type;
    // Listed as a folder the caller will create, it is no error.
    EXPECT_TRUE(Check(d, nullptr, {"gone/" + std::to_string(c.type)}).errors.empty()) << c.type;
  }
  // Both folders of a pair missing: original first, then processed.
  GQXCDataExtended d;
  MakeSound(d);
  // Set in the reverse of the expected order, so the messages cannot simply follow the order of
  // the calls.
  d.SetFolderPath(Folder::kFixOutput, Path("gone/a"));
  d.SetFolderPath(Folder::kFixOriginal, Path("gone/b"));
  // One empty report folder is no error while others are set; 40720028 needs all of them empty.
  d.SetFolderPath(Folder::kErrorLog, GPathName());
  EXPECT_EQ((Strings{"40720025", "40720026"}), Check(d).errors);
}

TEST_F(CheckDataintegrityTest, ReportFoldersFollowTheReportFormat) {
  const int32_t reports[] = {Folder::kSuccessLog, Folder::kErrorLog,   Folder::kFailureLog, Folder::kNonCritFailureLog,
                             Folder::kWarningLog, Folder::kFixLog,     Folder::kNonPDFLog};
  GQXCDataExtended d;
  MakeSound(d);
  for (int32_t type : reports) d.SetFolderPath(type, GPathName());
  // This folder does not exist, yet no error is expected: without reports the path is not looked
  // up, and its being set at all only gives the warning 40720035.
  d.SetFolderPath(Folder::kFixLog, Path("gone/reports"));
  d.SetReportOutputFormat(GQXCDataBasic::kReportNone);
  Outcome o = Check(d);
  EXPECT_EQ((Strings{"40720035"}), o.warnings);
  EXPECT_TRUE(o.errors.empty()) << testing::PrintToString(o.errors);

  d.SetFolderPath(Folder::kFixLog, GPathName());
  EXPECT_TRUE(Check(d).warnings.empty());
  // An XML report needs report folders but no layout.
  d.SetReportOutputFormat(GQXCDataBasic::kReportXML);
  d.SetPdfReportLayoutPath(GPathName());
  EXPECT_EQ((Strings{"40720028"}), Check(d).errors);
  // The formats are bits and can be combined. The PDF part brings the layout check back: 40720170
  // for an empty path, 40720171 for a file that is not there.
  d.SetReportOutputFormat(GQXCDataBasic::kReportPDF | GQXCDataBasic::kReportXML);
  EXPECT_EQ((Strings{"40720028", "40720170"}), Check(d).errors);
  d.SetPdfReportLayoutPath(Path("layouts/gone.rpt"));
  EXPECT_EQ((Strings{"40720028", "40720171"}), Check(d).errors);

  // Without a non-PDF folder the warning stays away only while non-PDF reports are written.
  MakeSound(d);
  // MakeSound restored the paths but not the report format, which is still PDF and XML, so non-PDF
  // reports have both a format and a folder. Setting the format to none below takes that away and
  // 40720027 appears.
  d.SetFolderPath(Folder::kNonPDFOriginal, GPathName());
  EXPECT_TRUE(Check(d).warnings.empty());
  d.SetReportOutputFormat(GQXCDataBasic::kReportNone);
  EXPECT_EQ((Strings{"40720027", "40720035"}), Check(d).warnings);
}

TEST_F(CheckDataintegrityTest, FoldersOverlappingTheInputFolder) {
  // The folders must exist, or the errors for missing folders would mix with those for overlaps.
  MakeFolder("in/sub");
  MakeFolder("in-other");
  const struct {
    int32_t behavior;
    // With 0 only the input folder itself is forbidden; with 1 everything below it is too.
    // "in/sub" therefore passes in the second case and gives 40720037 in the third.
    int32_t subFolders;
    int32_t type;
    const char* path;
    Strings errors;
  } cases[] = {
      {1, 0, Folder::kSuccessOutput, "in", {"40720039"}},
      {1, 0, Folder::kSuccessLog, "in/sub", {}},
      {1, 1, Folder::kSuccessLog, "in/sub", {"40720037"}},
      {1, 1, Folder::kErrorOriginal, "in", {"40720041"}},
      // A longer name that begins with the input folder's is a sibling, not a sub-folder.
      {1, 1, Folder::kErrorOriginal, "in-other", {}},
      {1, 0, Folder::kFailureOriginal, "in", {"40720059"}},
      {1, 0, Folder::kFixLog, "in", {"40720049"}},
      {1, 0, Folder::kWarningOutput, "in", {"40720048"}},
      {1, 0, Folder::kNonCritFailureLog, "in", {"40720043"}},
      // While they follow the success folders, failure, warning, fix and non-critical failure
      // folders are not looked at; the non-PDF folders always are.
      {0, 0, Folder::kFailureOriginal, "in", {}},
      {0, 1, Folder::kNonCritFailureOutput, "in/sub", {}},
      {0, 0, Folder::kNonPDFOriginal, "in", {"40720053"}},
      {0, 1, Folder::kNonPDFLog, "in/sub", {"40720052"}},
  };
  for (const auto& c : cases) {
    GQXCDataExtended d;
    MakeSound(d);
    // Replaces the behaviour set by MakeSound, so the cases with 0 keep their own paths but have
    // them ignored.
    d.SetWarningFixFoldersBehavior(c.behavior);
    d.SetSubFolderHandling(c.subFolders);
    d.SetFolderPath(c.type, Path(c.path));
    EXPECT_EQ(c.errors, Check(d).errors) << c.type << " " << c.path;
  }
  // All three success folders inside the input folder, in the order of the folder types.
  GQXCDataExtended d;
  MakeSound(d);
  d.SetSubFolderHandling(1);
  for (int32_t type : {Folder::kSuccessOriginal, Folder::kSuccessLog, Folder::kSuccessOutput})
    d.SetFolderPath(type, Path("in/sub"));
  // Set as original, report, processed, but reported as processed (40720039), report (40720037),
  // original (40720038): the order of the calls has no influence.
  EXPECT_EQ((Strings{"40720039", "40720037", "40720038"}), Check(d).errors);
}

TEST_F(CheckDataintegrityTest, RelativeFoldersLieBelowTheBaseFolder) {
  MakeFolder("base/in");
  MakeFolder("base/done");
  GQXCDataExtended d;
  MakeSound(d);
  d.SetBaseFolderPath(Path("base"));
  // A bare GPathName stays relative, whereas Path gives a place below the test's root. The path is
  // joined to the base folder only together with the flag set next.
  d.SetInputFolderPath(GPathName("in"));
  d.SetIsRelativeInputFolderPath(true);
  d.SetFolderPath(Folder::kSuccessOutput, GPathName("done"));
  d.SetIsRelativeSuccessOutputFolderPath(true);
  Outcome o = Check(d);
  EXPECT_TRUE(o.errors.empty()) << testing::PrintToString(o.errors);
  EXPECT_EQ(1, o.inputExists);

  // Resolved, the paths take part in the overlap check too.
  d.SetFolderPath(Folder::kSuccessOutput, GPathName("in"));
  // Both sides resolve to "base/in", so the overlap is found although neither path was given in
  // full.
  EXPECT_EQ((Strings{"40720039"}), Check(d).errors);
  d.SetFolderPath(Folder::kSuccessOutput, GPathName("gone"));
  EXPECT_EQ((Strings{"40720014"}), Check(d).errors);
  d.SetFolderPath(Folder::kSuccessOutput, GPathName("done"));

  // A relative input folder without a usable base folder is taken as it is; an output folder
  // cannot be found.
  d.SetBaseFolderPath(GPathName());
  o = Check(d);
  EXPECT_EQ((Strings{"40720014", "40720062"}), o.errors);
  EXPECT_EQ(0, o.inputExists);
  // A relative base folder is as unusable as an empty one but has its own error, 40720061 instead
  // of 40720062. The output folder is not found in either case.
  d.SetBaseFolderPath(GPathName("base"));
  EXPECT_EQ((Strings{"40720014", "40720061"}), Check(d).errors);

  // A relative path that is not marked relative names no folder, and asks for no base folder.
  d.SetBaseFolderPath(Path("base"));
  d.SetIsRelativeInputFolderPath(false);
  d.SetIsRelativeSuccessOutputFolderPath(false);
  EXPECT_EQ((Strings{"40720011", "40720014"}), Check(d).errors);
  d.SetBaseFolderPath(GPathName());
  EXPECT_EQ((Strings{"40720011", "40720014"}), Check(d).errors);
}

TEST_F(CheckDataintegrityTest, IccProfilesAreCheckedByTheirHeader) {
  WriteProfile("bad/short.icc", "GRAY", 100);
  // The signature is compared with regard to case: "gray" is unknown and gives 40720112, while
  // "XYZ " is a known space that does not fit the gray slot and gives 40720113.
  WriteProfile("bad/unknown.icc", "gray");
  WriteProfile("bad/xyz.icc", "XYZ ");
  GQXCDataExtended d;
  MakeSound(d);
  const struct {
    // The last digit of the first number tells the fault: 0 empty, 1 no such file, 2 unusable
    // header, 3 wrong colour space. Then come source (40720100) or target (40720101) and the slot,
    // here gray (40720102).
    std::string gray;
    Strings errors;
  } cases[] = {
      {"", {"40720110|40720100|40720102"}},
      {"icc/gone.icc", {"40720111|40720100|40720102"}},
      {"bad/short.icc", {"40720112|40720100|40720102"}},
      {"bad/unknown.icc", {"40720112|40720100|40720102"}},
      {"bad/xyz.icc", {"40720113|40720100|40720102|40720102"}},
      {"icc/rgb.icc", {"40720113|40720100|40720102|40720102"}},
  };
  for (const auto& c : cases) {
    GQXCPreferences p;
    MakeSound(p);
    p.GetColorManagementSettings().SetSourceGray(c.gray.empty() ? GPathName() : Path(c.gray), Settings::kImageData);
    EXPECT_EQ(c.errors, Check(d, &p).errors) << c.gray;
  }

  // Images and other objects apart; targets only while they differ from the sources; a disabled
  // record is not looked at.
  GQXCPreferences p;
  MakeSound(p);
  // A reference into p, so every change below, including the later disabling, acts on the
  // preferences that Check receives.
  Settings& s = p.GetColorManagementSettings();
  s.SetObjectType(Settings::kImageOtherObjects);
  s.SetSourceRGB(Path("icc/cmyk.icc"), Settings::kImageData);
  // Only the record for other objects gets targets of its own. Gray and RGB fit, the CMYK slot
  // holds a Lab profile (40720133) and the Lab slot is empty (40720130); the wrong RGB source of
  // the images is reported as 40720123.
  s.SetSameAsSource(false, Settings::kOtherData);
  s.SetTargetGray(Path("icc/gray.icc"), Settings::kOtherData);
  s.SetTargetRGB(Path("icc/rgb.icc"), Settings::kOtherData);
  s.SetTargetCMYK(Path("icc/lab.icc"), Settings::kOtherData);
  s.SetTargetLab(GPathName(), Settings::kOtherData);
  EXPECT_EQ((Strings{"40720123|40720100|40720103|40720103", "40720133|40720101|40720104|40720104",
                     "40720130|40720101|40720105"}),
            Check(d, &p).errors);
  s.SetEnabled(false, Settings::kImageData);
  s.SetEnabled(false, Settings::kOtherData);
  EXPECT_TRUE(Check(d, &p).errors.empty());

  // A hot folder's own settings take empty profiles from the global ones.
  GQXCPreferences global;
  MakeSound(global);
  Settings own;
  // The only profile set here, and a wrong one. It goes unnoticed until the override is switched
  // on; then it is the single error, because the three empty slots are filled from the global
  // settings.
  own.SetSourceCMYK(Path("icc/rgb.icc"), Settings::kImageData);
  d.SetColorManagementSettings(own);
  EXPECT_TRUE(Check(d, &global).errors.empty());
  d.SetOverrideGeneralColorSettings(true);
  EXPECT_EQ((Strings{"40720113|40720100|40720104|40720104"}), Check(d, &global).errors);
}

TEST_F(CheckDataintegrityTest, UnreadableProfileRaisesAndKeepsWhatWasFound) {
  // File permissions do not stop root, so the profile would be read and nothing raised.
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  GQXCDataExtended d;
  MakeSound(d);
  // The empty name gives a warning and the missing fix report folder an error, both before the
  // profiles are read, so each list holds one entry when the exception comes.
  d.SetName(GString());
  d.SetFolderPath(Folder::kFixLog, Path("gone"));
  GQXCPreferences p;
  MakeSound(p);
  ASSERT_EQ(0, chmod(Native("icc/rgb.icc").c_str(), 0));
  // The lists are declared here instead of using Check, which would lose them when the exception
  // passes through it.
  GTable<GPathName> known;
  GTable<GQXCDataString> errors;
  GTable<GQXCDataString> warnings;
  uint8_t exists = 0;
  EXPECT_THROW(GQXCCheckDataintegrity::CheckAll(d, &p, known, errors, warnings, exists), GException);
  EXPECT_EQ((Strings{"40720033"}), Described(errors));
  EXPECT_EQ((Strings{"40720172"}), Described(warnings));
}

TEST_F(CheckDataintegrityTest, VouchingNeedsAnExistingProfile) {
  WriteFile("profiles/check.kfp", "profile");
  // Setting 0 needs an existing profile only when the profile is to be changed, setting 1 needs
  // one in any case, and setting 2 needs none. The error is 40720150 for 0 and 40720151 for 1.
  const struct {
    int32_t setting;
    bool changeProfile;
    const char* profile;
    bool result;
    Strings errors;
  } cases[] = {
      {0, true, "", false, {"40720150"}},
      {0, true, "profiles/gone.kfp", false, {"40720150"}},
      {0, true, "profiles/check.kfp", true, {}},
      {0, false, "", true, {}},
      {1, false, "", false, {"40720151"}},
      {1, false, "profiles/gone.kfp", false, {"40720151"}},
      {1, true, "profiles/check.kfp", true, {}},
      {2, true, "", true, {}},
  };
  for (const auto& c : cases) {
    // MakeSound is not needed, since CheckColorManagement does not report the other gaps of a new
    // definition.
    GQXCDataExtended d;
    d.SetVouchedPDFSettings(c.setting);
    d.SetChangePdfProfileToHotFolderPdfProfile(c.changeProfile);
    if (c.profile[0] != '\0') d.SetPdfProfile(Path(c.profile));
    GTable<GQXCDataString> errors;
    EXPECT_EQ(c.result, GQXCCheckDataintegrity::CheckColorManagement(d, errors)) << c.setting << c.profile;
    EXPECT_EQ(c.errors, Described(errors)) << c.setting << c.profile;
  }
  EXPECT_TRUE(mLogger->Messages().empty());

  GQXCDataExtended d;
  // An unknown value fails without an entry in the error list, so a caller that looks only at the
  // list would miss it; the log message carries the value.
  d.SetVouchedPDFSettings(7);
  GTable<GQXCDataString> errors;
  EXPECT_FALSE(GQXCCheckDataintegrity::CheckColorManagement(d, errors));
  EXPECT_EQ(0, errors.Count());
  std::vector<std::string> logged;
  for (const GQXCDataString& m : mLogger->Messages()) logged.push_back(Describe(m));
  EXPECT_EQ((Strings{"40700018|GQXCCheckDataintegrity::CheckColorManagement|inData.GetVouchedPDFSettings()|7"}),
            logged);
}

TEST_F(CheckDataintegrityTest, NotificationFontsAndTheOrderOfLaterChecks) {
  MakeFolder("fonts/present");
  GQXCDataExtended d;
  MakeSound(d);
  GTable<GPathName> fonts;
  fonts.Append(Path("fonts/present"));
  fonts.Append(Path("fonts/Corporate"));
  d.SetFontFolderPaths(fonts);
  d.SetDocumentWasNonPDF(true);
  d.SetVouchedPDFSettings(GQXCDataBasic::kMakeDocumentVouched);
  d.SetPdfProfile(GPathName());
  d.AddActionList(Path("lists/gone.kfl"));
  d.SetPdfReportLayoutPath(Path("layouts/gone.rpt"));
  // No overlap is reported: without a base folder the input path stays the relative "in", which
  // differs from this absolute path.
  d.SetFolderPath(Folder::kSuccessOutput, Path("in"));
  d.SetInputFolderPath(GPathName("in"));
  d.SetIsRelativeInputFolderPath(true);

  // Without preferences only the hot folder's own settings count.
  EXPECT_EQ((Strings{"40720001|0", "40720062", "40720003|Corporate", "40720151", "40720161", "40720171"}),
            Check(d).errors);

  // Left without MakeSound on purpose: the four source profiles, the server, the user name and the
  // address are all empty, and each gives its own error.
  GQXCPreferences p;
  GTable<GPathName> shared;
  shared.Append(Path("fonts/Shared"));
  p.SetFontFolders(shared);
  p.SetSmtpServerPort(0);
  EXPECT_EQ((Strings{"40720001|0", "40720062", "40720003|Corporate", "40720004|Shared", "40720110|40720100|40720102",
                     "40720110|40720100|40720103", "40720110|40720100|40720104", "40720110|40720100|40720105",
                     "40720151", "40720161", "40720162", "40720163", "40720164", "40720165", "40720171"}),
            Check(d, &p).errors);

  // Any one of the seven notify flags asks for the address.
  GQXCDataExtended quiet;
  MakeSound(quiet);
  // The address belongs to the definition, so it is asked for even without preferences, while the
  // mail server errors stay away.
  quiet.SetDocumentGeneratedFixes(true);
  EXPECT_EQ((Strings{"40720161"}), Check(quiet).errors);
  quiet.SetNotificationEmailAddress(GString("prepress@example.org"));
  EXPECT_TRUE(Check(quiet).errors.empty());
}

}  // namespace
