/*
 * Checks the server preferences as a whole: the defaults, copying, comparison and the colour
 * getters. Constructing them takes values from the surroundings, namely the special folders and
 * the profiles found in the ICC folder, so each test arranges those folders before it creates its
 * preferences. ChangeEverything supplies a fully altered object for the copy test, and the
 * captured log shows which getters report a bad data type.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/colour/GCDefaultProfileNames.h"
#include "common/settings/GQXCPreferences.h"
#include "testing/QXCServerRootTest.h"

using qxctest::Describe;

namespace {
using Settings = GQXCColorManagementSettings;

// Each test has its own root folder: the defaults come from the server folders and the ICC folder.
class PreferencesTest : public qxctest::ServerRootTest {
 protected:
  // The ICC folder lies beside the program by default; the test's own stands in for it.
  void SetUp() override {
    qxctest::ServerRootTest::SetUp();
    // A test that needs profiles in this folder creates the folder and the files itself.
    GSetSpecialFolderPath(23, Path("ICC"));
  }
  std::string ICCFolder() { return Utf8(GGetSpecialFolderPath(23).GetInternalString()); }
  qxctest::ScopedTransport mLogger;
};

// Counts every setter reached, so that Assign is seen to go through the slots.
class CountingPreferences : public GQXCPreferences {
 public:
  // Six setters are sampled, each from a different group of settings. Every override counts and
  // then forwards, so the target still receives the values and can be compared with the source.
  void SetUserInfoMessage(const GString& t) override { ++mCalls; GQXCPreferences::SetUserInfoMessage(t); }
  void SetLogFolder(const GPathName& p) override { ++mCalls; GQXCPreferences::SetLogFolder(p); }
  void SetDeleteFileTypes(int32_t t) override { ++mCalls; GQXCPreferences::SetDeleteFileTypes(t); }
  void SetColorManagementSettings(const Settings& s) override { ++mCalls; GQXCPreferences::SetColorManagementSettings(s); }
  void SetSmtpPassword(const GString& p) override { ++mCalls; GQXCPreferences::SetSmtpPassword(p); }
  void SetFileDoneWritingCheck(bool c) override { ++mCalls; GQXCPreferences::SetFileDoneWritingCheck(c); }
  int mCalls = 0;
};

TEST_F(PreferencesTest, NewPreferencesHoldTheDefaults) {
  GQXCPreferences p;
  EXPECT_EQ(25, p.GetSmtpServerPort());
  EXPECT_EQ(10, p.GetFoldersTimeCheck());
  EXPECT_EQ(10, p.GetProcessingDelay());
  EXPECT_EQ(60, p.GetEventsDeleteDaysValue());
  EXPECT_EQ(30, p.GetHistoryDeleteDaysValue());
  EXPECT_TRUE(p.GetHistoryLogging());
  EXPECT_FALSE(p.GetHistoryLoggingDetailed());
  EXPECT_EQ(30, p.GetDeleteDaysValue());
  EXPECT_EQ(10, p.GetDeleteMBValue());
  EXPECT_EQ(50, p.GetDeleteNumberValue());
  // The limits above have values, but none of them is switched on by default.
  EXPECT_FALSE(p.GetDeleteDaysCheck() || p.GetDeleteMBCheck() || p.GetDeleteNumberCheck() ||
               p.GetDeleteEmptySubfoldersCheck());
  EXPECT_EQ(GQXCCleanUpData::kNone, p.GetDeleteFileTypes());
  EXPECT_EQ(GQXCAppUpdateSettings::kWeekly, p.GetApplicationUpdateNotification());
  EXPECT_EQ(GQXCAppUpdateSettings::kDaily, p.GetSendEmailUpdateNotification());
  EXPECT_TRUE(p.GetSendEmailChecked());
  EXPECT_FALSE(p.GetFileDoneWritingCheck());
  EXPECT_EQ(GQXCPreferences::kDefaultMeasurementUnit, p.GetMeasurementUnit());
  EXPECT_EQ("enUS", Utf8(p.GetLanguage()));
  EXPECT_EQ(0, p.GetFontFolders().Count());
  EXPECT_TRUE(p.GetAdminEmailAddress().IsEmpty());
  EXPECT_TRUE(p.GetUserInfoName().IsEmpty());

  // The temporary folder depends on the machine, so the expected path is built at run time from
  // the same call.
  GPathName temporary;
  GGetTempFolder(temporary);
  EXPECT_EQ(GPathName(temporary, GString("QuarrixServerFolder")), p.GetTempProcessingFolder());
  EXPECT_EQ(GGetSpecialFolderPath(kQXCFolderQuarantined), p.GetQuarantineBaseFolder());
  EXPECT_EQ(GGetSpecialFolderPath(kQXCFolderLogFolder), p.GetLogFolder());
  EXPECT_EQ("Quarantined", Utf8(p.GetQuarantineBaseFolder().GetLeafName()));
  // No generic profile in the ICC folder: every profile stays empty.
  for (int i = 0; i < Settings::kProfileCount; ++i) {
    EXPECT_TRUE(p.GetColorManagementSettings().GetProfileByIndex(i, false).IsEmpty()) << i;
  }
}

TEST_F(PreferencesTest, GenericProfilesThatExistBecomeTheDefaults) {
  std::filesystem::create_directories(ICCFolder());
  // The content is not a real ICC profile. The path still becomes a default, so the file's
  // presence under the expected name is enough. It has to exist before the preferences are
  // constructed.
  std::ofstream(ICCFolder() + "/Generic Corvane RGB.icm") << "profile";
  GQXCPreferences p;
  GPathName rgb(GPathName(ICCFolder().c_str()), GString("Generic Corvane RGB.icm"));
  for (int32_t dataType : {Settings::kImageData, Settings::kOtherData}) {
    EXPECT_EQ(rgb, p.GetColorManagementSourceRGB(dataType));
    // Only a source profile is looked for by name here, but the target has it as well, because new
    // settings let targets follow their sources.
    EXPECT_EQ(rgb, p.GetColorManagementTargetRGB(dataType));
    // No gray or Lab file was written, so those spaces stay empty; one missing profile does not
    // affect the others.
    EXPECT_TRUE(p.GetColorManagementSourceGray(dataType).IsEmpty());
    EXPECT_TRUE(p.GetColorManagementTargetLab(dataType).IsEmpty());
  }
}

TEST_F(PreferencesTest, TheBuiltGenericProfilesAreTheDefaultsOfEverySpace) {
  // Replaces the folder chosen in SetUp with the one the build passes in QX_ICC_DIR, and must come
  // before the preferences are constructed.
  GSetSpecialFolderPath(23, GPathName(GString(QX_ICC_DIR)));
  GQXCPreferences p;
  const GPathName folder(GString(QX_ICC_DIR));
  // The expected names come from the shared name functions, so a renamed profile needs no change
  // here.
  const GPathName gray(folder, GString(DefaultGrayProfileName())), rgb(folder, GString(DefaultRGBProfileName())),
      cmyk(folder, GString(DefaultCMYKProfileName())), lab(folder, GString(DefaultLabProfileName()));
  for (int32_t dataType : {Settings::kImageData, Settings::kOtherData}) {
    EXPECT_EQ(gray, p.GetColorManagementSourceGray(dataType));
    EXPECT_EQ(rgb, p.GetColorManagementSourceRGB(dataType));
    EXPECT_EQ(cmyk, p.GetColorManagementSourceCMYK(dataType));
    EXPECT_EQ(lab, p.GetColorManagementSourceLab(dataType));
    EXPECT_EQ(gray, p.GetColorManagementTargetGray(dataType));
    EXPECT_EQ(rgb, p.GetColorManagementTargetRGB(dataType));
    EXPECT_EQ(cmyk, p.GetColorManagementTargetCMYK(dataType));
    EXPECT_EQ(lab, p.GetColorManagementTargetLab(dataType));
  }
}

// Changes every member to a value that no default has.
void ChangeEverything(GQXCPreferences& p) {
  // Each text is different, so a copy that mixed up two fields would not compare equal.
  p.SetUserInfoName(GString("n"));
  p.SetUserInfoCompany(GString("c"));
  p.SetUserInfoStreet(GString("st"));
  p.SetUserInfoCity(GString("ci"));
  p.SetUserInfoState(GString("sa"));
  p.SetUserInfoCountry(GString("co"));
  p.SetUserInfoPostalCode(GString("pc"));
  p.SetUserInfoPhone(GString("ph"));
  p.SetUserInfoFax(GString("fx"));
  p.SetUserInfoEmail(GString("e@x"));
  p.SetUserInfoMessage(GString("msg"));
  p.SetTempProcessingFolder(GPathName("/t"));
  p.SetQuarantineBaseFolder(GPathName("/q"));
  p.SetLogFolder(GPathName("/l"));
  p.SetMeasurementUnit(GQXCPreferences::kInches);
  p.SetLanguage(GString("deDE"));
  p.SetFoldersTimeCheck(3);
  p.SetProcessingDelay(4);
  p.SetDeleteDaysCheck(true);
  p.SetDeleteDaysValue(5);
  p.SetDeleteMBCheck(true);
  p.SetDeleteMBValue(6);
  p.SetDeleteNumberCheck(true);
  p.SetDeleteNumberValue(7);
  // Two bits, 1 and 8, make the mask 9, so a copy that kept just one of them would be noticed.
  p.SetDeleteFileTypes(GQXCCleanUpData::kReports | GQXCCleanUpData::kOriginal);
  p.SetDeleteEmptySubfoldersCheck(true);
  p.SetEventsDeleteDaysValue(8);
  p.SetHistoryDeleteDaysValue(9);
  // Logging is on by default, so false is the changed value; the same holds for
  // SetSendEmailChecked below.
  p.SetHistoryLogging(false);
  p.SetHistoryLoggingDetailed(true);
  GTable<GPathName> fonts;
  // Two different folders let the copy test check the order as well as the number.
  fonts.Append(GPathName("/fonts/a"));
  fonts.Append(GPathName("/fonts/b"));
  p.SetFontFolders(fonts);
  // Has to come before the other colour calls: while all objects are the same, a setter writes
  // both records and they could not be made to differ.
  p.SetColorManagementObjectType(Settings::kImageOtherObjects);
  // Switched off before the profiles are set, since with the flag on the source would be written
  // to the target too. Now g1 and g2 stay apart.
  p.SetColorManagementSameAsSource(false, Settings::kImageData);
  p.SetColorManagementSourceGray(GPathName("/icc/g1"), Settings::kImageData);
  p.SetColorManagementTargetGray(GPathName("/icc/g2"), Settings::kImageData);
  p.SetColorManagementRenderingIntent(GQXCColorManagementObject::kSaturation, Settings::kOtherData);
  p.SetColorManagementEngineType(GQXCColorManagementObject::kLittleCMSEngine, Settings::kOtherData);
  p.SetColorManagementOverrideSource(true, Settings::kImageData);
  p.SetSmtpServerName(GString("smtp.example"));
  p.SetSmtpServerPort(587);
  p.SetSmtpUserName(GString("u"));
  p.SetSmtpPassword(GString("secret"));
  p.SetAdminEmailAddress(GString("admin@x"));
  p.SetApplicationUpdateNotification(GQXCAppUpdateSettings::kMonthly);
  p.SetSendEmailUpdateNotification(GQXCAppUpdateSettings::kOnce);
  p.SetSendEmailChecked(false);
  p.SetFileDoneWritingCheck(true);
}

TEST_F(PreferencesTest, AssignCopiesEveryMemberThroughTheSetters) {
  GQXCPreferences source;
  ChangeEverything(source);
  GQXCPreferences fresh;
  // Makes sure Equals can see the changes at all; otherwise the comparisons after Assign would
  // prove nothing.
  EXPECT_FALSE(fresh.Equals(source));
  CountingPreferences target;
  target.Assign(source);
  EXPECT_TRUE(target.Equals(source));
  // Asked from both sides, because the target is of a derived class and the answer must not depend
  // on which object is asked.
  EXPECT_TRUE(source.Equals(target));
  // One call for each of the six counted setters. Colour settings arrive as a whole through a
  // single setter, not field by field.
  EXPECT_EQ(6, target.mCalls);
  // Expecting g2 shows that the target was copied for itself and not filled again from the source
  // g1.
  EXPECT_EQ(GPathName("/icc/g2"), target.GetColorManagementTargetGray(Settings::kImageData));
  // Index 1 is the second folder added, so the order of the list is kept.
  EXPECT_EQ(GPathName("/fonts/b"), target.GetFontFolders()[1]);
  target.SetFontFolders(target.GetFontFolders());  // its own list stays as it is
  EXPECT_EQ(2, target.GetFontFolders().Count());
  EXPECT_TRUE(mLogger->Messages().empty());
}

TEST_F(PreferencesTest, EqualsSeesEveryMemberButSameAsSource) {
  GQXCPreferences a, b;
  EXPECT_TRUE(a.Equals(b));
  // The password takes part in the comparison, so a change of the password alone makes the
  // preferences differ.
  b.SetSmtpPassword(GString("other"));
  EXPECT_FALSE(a.Equals(b));

  GQXCPreferences c;
  GQXCColorManagementSettings cm = c.GetColorManagementSettings();
  // Writing the field directly goes round the setter, which would also touch profiles, so the flag
  // is the sole difference between the two objects.
  cm.GetImageData().mSameAsSource = false;
  c.SetColorManagementSettings(cm);
  EXPECT_TRUE(a.Equals(c));

  // Each case starts from new preferences, so an earlier difference cannot hide a missing
  // comparison.
  GQXCPreferences d;
  GTable<GPathName> fonts;
  fonts.Append(GPathName("/f"));
  d.SetFontFolders(fonts);
  EXPECT_FALSE(a.Equals(d));
  GQXCPreferences e;
  e.SetSendEmailChecked(false);
  EXPECT_FALSE(a.Equals(e));
}

TEST_F(PreferencesTest, FileTypeBitsAreSetAndCleared) {
  GQXCPreferences p;
  // The mask goes from 1 to 9 when the second bit is added, and to 8 when the first is removed.
  p.SetDeleteFileTypes(GQXCCleanUpData::kReports);
  p.AddDeleteFileTypes(GQXCCleanUpData::kOriginal);
  p.RemoveDeleteFileTypes(GQXCCleanUpData::kReports);
  EXPECT_EQ(GQXCCleanUpData::kOriginal, p.GetDeleteFileTypes());
}

TEST_F(PreferencesTest, ColourGettersReportBadDataTypesAndFallBack) {
  GQXCPreferences p;
  // With separate records the two can hold different values, which shows the record a fallback
  // reads.
  p.SetColorManagementObjectType(Settings::kImageOtherObjects);
  p.SetColorManagementEnabled(false, Settings::kImageData);
  p.SetColorManagementEngineType(GQXCColorManagementObject::kAdobeEngine, Settings::kOtherData);
  p.SetColorManagementOverrideTarget(true, Settings::kImageData);

  EXPECT_EQ(GQXCColorManagementObject::kObjectDefined, p.GetColorManagementRenderingIntent(5));
  // The image record is disabled, so true can only come from the other record: 0 is reported and
  // then read as other data.
  EXPECT_TRUE(p.GetColorManagementEnabled(0));
  EXPECT_FALSE(p.GetColorManagementEnabled(Settings::kImageData));
  EXPECT_TRUE(p.GetColorManagementSameAsSource(1));
  EXPECT_TRUE(p.GetColorManagementTargetLab(2).IsEmpty());
  // These three never report: any value other than 920151 reads the other record.
  EXPECT_EQ(GQXCColorManagementObject::kAdobeEngine, p.GetColorManagementEngineType(7));
  // The image record has this flag set, so false shows that 7 read the other record.
  EXPECT_FALSE(p.GetColorManagementOverrideTarget(7));
  EXPECT_TRUE(p.GetColorManagementOverrideTarget(Settings::kImageData));

  std::vector<std::string> logged;
  for (const GQXCDataString& m : mLogger->Messages()) logged.push_back(Describe(m));
  // One message for each getter that checks its data type, in call order with the rejected values
  // 5, 0, 1 and 2. Reads with a valid type and the unchecked getters add none.
  EXPECT_EQ((std::vector<std::string>{
                "40700018|GQXCPreferences::GetColorManagementRenderingIntent|inDataType|5",
                "40700018|GQXCPreferences::GetColorManagementEnabled|inDataType|0",
                "40700018|GQXCPreferences::GetColorManagementSameAsSource|inDataType|1",
                "40700018|GQXCPreferences::GetColorManagementTargetLab|inDataType|2",
            }),
            logged);
}
}  // namespace
