// The server-wide settings between the wire and the data classes: every member survives the round
// trip, mDisableOptimizedSave never reaches the preferences, and the clean-up record travels as
// its own eight values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "WireXml.h"
#include "common/settings/GQXCCleanUpData.h"
#include "common/settings/GQXCPreferences.h"
#include "soap/convert/GQXCSettingsConverters.h"
#include "testing/QXCServerRootTest.h"

using namespace GQXCSoap;

namespace {

// Converts the server-wide settings from wire to data classes and back. Filled builds a complete
// wire record, which a test converts both ways and compares as XML. Selected getters are read as
// well, since an error made in both directions could cancel itself out in the round trip. Other
// tests start from records with old contents to show that every tested value is replaced. The
// fixture sets a special folder to the ICC path after the base class has finished its own set-up.
class SettingsConvertersTest : public qxctest::ServerRootTest {
 protected:
  void SetUp() override {
    qxctest::ServerRootTest::SetUp();
    GSetSpecialFolderPath(23, Path("ICC"));
  }
  qxctest::ScopedTransport mLogger;
};

// The tag is part of every path, so image and other colour data never share a text. For example,
// "img" gives /icc/img-gray as source and /icc/img-out-gray as target.
void FillColour(GQXCgSoapColorManagementObject& o, const std::string& tag, bool flip) {
  o.mEnabled = flip;
  o.mSourceGray = "/icc/" + tag + "-gray";
  o.mSourceRGB = "/icc/" + tag + "-rgb";
  o.mSourceCMYK = "/icc/" + tag + "-cmyk";
  o.mSourceLab = "/icc/" + tag + "-lab";
  // Opposite to mEnabled and mSameAsSource, so a mix-up with one of these neighbours shows in
  // either run.
  o.mOverrideSource = !flip;
  o.mSameAsSource = flip;  // the targets still differ from the sources
  o.mTargetGray = "/icc/" + tag + "-out-gray";
  o.mTargetRGB = "/icc/" + tag + "-out-rgb";
  o.mTargetCMYK = "/icc/" + tag + "-out-cmyk";
  o.mTargetLab = "/icc/" + tag + "-out-lab";
  o.mOverrideTarget = flip;
  o.mRenderingIntent = flip ? eGQXCColorManagementObject_RenderingIntent_RelativeColorimetric
                            : eGQXCColorManagementObject_RenderingIntent_AbsoluteColorimetric;
  o.mEngineType = flip ? eGCColorManipulationEnums_EngineType_SimpleEngine
                       : eGCColorManipulationEnums_EngineType_CallbackEngine;
}

// Preferences in which every member differs from the others and, for one of the two values of
// flip, from what new preferences hold.
GQXCgSoapPreferences Filled(bool flip) {
  GQXCgSoapPreferences w;
  // The order sets the numbers in the texts: the name is user-0, the postal code user-6 and the
  // message user-10. Tests check these numbers, so a new entry belongs at the end.
  std::string* texts[] = {&w.mUserInfoName,  &w.mUserInfoCompany,    &w.mUserInfoStreet, &w.mUserInfoCity,
                          &w.mUserInfoState, &w.mUserInfoCountry,    &w.mUserInfoPostalCode,
                          &w.mUserInfoPhone, &w.mUserInfoFax,        &w.mUserInfoEmail,  &w.mUserInfoMessage};
  int index = 0;
  // The ending is a two-byte UTF-8 character, which makes each of these texts a check of the
  // encoding too.
  for (std::string* text : texts) *text = "user-" + std::to_string(index++) + " \xC3\xA9";
  w.mTempProcessingFolder = "/data/temp";
  w.mQuarantineBaseFolder = "/data/quarantine";
  w.mLogFolder = "/data/log";
  w.mMeasurementUnit = flip ? eGUnitSupport_Unit_Picas : eGUnitSupport_Unit_Centimeters;
  w.mLanguage = "frFR";
  w.mFoldersTimeCheck = flip ? 0 : 33;
  // Negative numbers and zeros are used here and below to show that the converters pass numbers on
  // without limiting them.
  w.mProcessingDelay = flip ? -1 : 44;
  // Has to be false for the round trip to match, because this flag is not kept in the preferences
  // and goes out as false.
  w.mDisableOptimizedSave = false;
  w.mCleanUpData.mDeleteDaysCheck = !flip;
  w.mCleanUpData.mDeleteDaysValue = flip ? 0 : 7;
  w.mCleanUpData.mDeleteMBCheck = flip;
  w.mCleanUpData.mDeleteMBValue = flip ? -2 : 700;
  w.mCleanUpData.mDeleteNumberCheck = !flip;
  w.mCleanUpData.mDeleteNumberValue = flip ? 1 : 500;
  // The cast allows plain numbers, and the data class must return the same 15 or 10.
  w.mCleanUpData.mDeleteFileTypes = static_cast<GQXCCleanUpData_DeleteFileTypes>(flip ? 15 : 10);
  w.mCleanUpData.mDeleteEmptySubfoldersCheck = flip;
  w.mEventsDeleteDaysValue = flip ? 1 : 61;
  w.mHistoryLogging = flip;
  w.mHistoryLoggingDetailed = !flip;
  w.mHistoryDeleteDaysValue = flip ? 2 : 31;
  w.mFontFolders = {"/fonts/one", "/fonts/two"};
  w.mCMSettings.mObjectType = eGQXCColorManagementSettings_ObjectType_ImageOtherObjects;
  FillColour(w.mCMSettings.mImageData, "img", flip);
  // Gets the opposite flip, so in both runs the flags of image and other data differ and swapped
  // objects are noticed.
  FillColour(w.mCMSettings.mOtherData, "oth", !flip);
  w.mSmtpSettings.mSmtpServerName = "smtp.example.com";
  w.mSmtpSettings.mSmtpServerPort = flip ? 0 : 587;
  w.mSmtpSettings.mSmtpUserName = "mailer";
  w.mSmtpSettings.mSmtpPassword = "s3cret";
  w.mAdminEmailAddress = "admin@example.com";
  w.mAppUpdateSettings.mApplicationUpdateNotification =
      flip ? eGQXCEnums_UpdateNotification_Monthly : eGQXCEnums_UpdateNotification_Once;
  w.mAppUpdateSettings.mSendEmailChecked = flip;
  w.mAppUpdateSettings.mSendEmailUpdateNotification =
      flip ? eGQXCEnums_UpdateNotification_Weekly : eGQXCEnums_UpdateNotification_Monthly;
  w.mFileDoneWritingCheck = !flip;
  return w;
}

TEST_F(SettingsConvertersTest, EveryPreferenceSurvivesTheRoundTrip) {
  // A flag that is never copied keeps its default, which can match in one run. The second run
  // sends the opposite value and exposes it.
  for (bool flip : {false, true}) {
    SCOPED_TRACE(flip);
    const GQXCgSoapPreferences sent = Filled(flip);
    GQXCPreferences prefs;
    SoapToPreferences(sent, prefs);
    GQXCgSoapPreferences back;
    // The record sent has false here, so the XML matches only if PreferencesToSoap writes the flag
    // instead of leaving it alone.
    back.mDisableOptimizedSave = true;
    PreferencesToSoap(prefs, back);
    EXPECT_EQ(XML(GQXCgSoapPreferences, sent), XML(GQXCgSoapPreferences, back));

    EXPECT_EQ("user-10 \xC3\xA9", Utf8(prefs.GetUserInfoMessage()));
    EXPECT_EQ("/data/quarantine", Utf8(prefs.GetQuarantineBaseFolder().GetInternalString()));
    EXPECT_EQ(flip ? 15 : 10, prefs.GetDeleteFileTypes());
    EXPECT_EQ(flip ? -2 : 700, prefs.GetDeleteMBValue());
    EXPECT_EQ("s3cret", Utf8(prefs.GetSmtpPassword()));
    // Checks the mapping by name, as the wire and the data class each have their own enumeration
    // for this.
    EXPECT_EQ(flip ? GQXCAppUpdateSettings::kMonthly : GQXCAppUpdateSettings::kOnce,
              prefs.GetApplicationUpdateNotification());
    EXPECT_EQ(flip ? GQXCColorManagementObject::kRelativeColorimetric : GQXCColorManagementObject::kAbsoluteColorimetric,
              prefs.GetColorManagementSettings().GetImageData().mRenderingIntent);
  }
}

TEST_F(SettingsConvertersTest, DisableOptimizedSaveNeverChangesThePreferences) {
  GQXCgSoapPreferences off = Filled(false);
  GQXCgSoapPreferences on = Filled(false);
  // The only difference between the two records, so equal preferences prove that the flag was
  // ignored.
  on.mDisableOptimizedSave = true;
  GQXCPreferences fromOff;
  GQXCPreferences fromOn;
  SoapToPreferences(off, fromOff);
  SoapToPreferences(on, fromOn);
  EXPECT_TRUE(fromOff.Equals(fromOn));

  GQXCPreferences fresh;
  GQXCgSoapPreferences freshWire;
  PreferencesToSoap(fresh, freshWire);
  // The same check starting from default preferences: setting the flag on their wire form must not
  // make the received ones differ.
  freshWire.mDisableOptimizedSave = true;
  GQXCPreferences received;
  SoapToPreferences(freshWire, received);
  EXPECT_TRUE(received.Equals(fresh));
  GQXCgSoapPreferences sentAgain;
  PreferencesToSoap(received, sentAgain);
  // The true that came in is lost on the way, and the flag goes out as false.
  EXPECT_FALSE(sentAgain.mDisableOptimizedSave);
}

TEST_F(SettingsConvertersTest, EmptyTextsClearWhatTheWireRecordHeld) {
  // Starts with every text filled, so an empty one below can only come from the conversion.
  GQXCgSoapPreferences w = Filled(false);
  GQXCPreferences prefs;
  prefs.SetSmtpPassword(GString());
  prefs.SetUserInfoFax(GString());
  prefs.SetAdminEmailAddress(GString());
  // An empty table has to clear the two font folders that the wire record already holds.
  prefs.SetFontFolders(GTable<GPathName>());
  PreferencesToSoap(prefs, w);
  EXPECT_EQ("", w.mSmtpSettings.mSmtpPassword);
  EXPECT_EQ("", w.mUserInfoFax);
  EXPECT_EQ("", w.mAdminEmailAddress);
  EXPECT_TRUE(w.mFontFolders.empty());

  GQXCgSoapSmtpSettings smtp = w.mSmtpSettings;
  // The same rule for the SMTP converter called directly: the old name must give way to the empty
  // one.
  smtp.mSmtpUserName = "old";
  GQXCSmtpSettings empty;
  empty.SetSmtpUserName(GString());
  SmtpSettingsToSoap(empty, smtp);
  EXPECT_EQ("", smtp.mSmtpUserName);
}

TEST_F(SettingsConvertersTest, UserInformationAndSmtpRoundTripOnTheirOwn) {
  const GQXCgSoapPreferences w = Filled(true);
  // Copies just the user information out of the full preferences record, so its converter is
  // tested without the rest.
  const GQXCgSoapUserInformation user = w;
  GQXCUserInformation info;
  SoapToUserInformation(user, info);
  EXPECT_EQ("user-0 \xC3\xA9", Utf8(info.GetUserInfoName()));
  EXPECT_EQ("user-6 \xC3\xA9", Utf8(info.GetUserInfoPostalCode()));
  GQXCgSoapUserInformation userBack;
  UserInformationToSoap(info, userBack);
  EXPECT_EQ(XML(GQXCgSoapUserInformation, user), XML(GQXCgSoapUserInformation, userBack));

  GQXCSmtpSettings smtp;
  SoapToSmtpSettings(w.mSmtpSettings, smtp);
  // Port 0 comes from Filled(true) and must stay 0, not turn into a default port.
  EXPECT_EQ(0, smtp.GetSmtpServerPort());
  GQXCgSoapSmtpSettings smtpBack;
  SmtpSettingsToSoap(smtp, smtpBack);
  EXPECT_EQ(XML(GQXCgSoapSmtpSettings, w.mSmtpSettings), XML(GQXCgSoapSmtpSettings, smtpBack));
}

// Lists the eight values as text in a fixed order: days check and value, megabytes check and
// value, number check and value, file types, empty subfolders. Expected lists must follow the same
// order.
std::vector<std::string> WireValues(const GQXCgSoapCleanUpData& w) {
  auto b = [](bool v) { return std::string(v ? "true" : "false"); };
  return {b(w.mDeleteDaysCheck),   std::to_string(w.mDeleteDaysValue),   b(w.mDeleteMBCheck),
          std::to_string(w.mDeleteMBValue), b(w.mDeleteNumberCheck), std::to_string(w.mDeleteNumberValue),
          std::to_string(static_cast<int>(w.mDeleteFileTypes)), b(w.mDeleteEmptySubfoldersCheck)};
}

TEST_F(SettingsConvertersTest, FreshCleanUpRecordGoesOutWithItsDefaults) {
  GQXCgSoapCleanUpData w;
  // These three values differ from the defaults. They must become 30, false and 0, which shows
  // that defaults are written out like other values.
  w.mDeleteDaysValue = 1;
  w.mDeleteMBCheck = true;
  w.mDeleteFileTypes = static_cast<GQXCCleanUpData_DeleteFileTypes>(15);
  CleanUpDataToSoap(GQXCCleanUpData(), w);
  EXPECT_EQ((std::vector<std::string>{"false", "30", "false", "10", "false", "50", "0", "false"}), WireValues(w));
}

TEST_F(SettingsConvertersTest, ReceivedCleanUpRecordReplacesEveryValue) {
  GQXCCleanUpData data;
  // The target starts with file types 15 and two checks set, the opposite of what the record below
  // carries.
  data.SetDeleteFileTypes(15);
  data.SetDeleteDaysCheck(true);
  data.SetDeleteEmptySubfoldersCheck(true);
  GQXCgSoapCleanUpData w;
  // Fills the record with defaults, so it carries file types 0 and all checks off. Only the two
  // numbers changed next differ from that.
  CleanUpDataToSoap(GQXCCleanUpData(), w);
  w.mDeleteDaysValue = 0;
  w.mDeleteNumberValue = -4;
  SoapToCleanUpData(w, data);
  EXPECT_EQ(0, data.GetDeleteFileTypes());
  EXPECT_EQ(0, data.GetDeleteDaysValue());
  EXPECT_EQ(-4, data.GetDeleteNumberValue());
  EXPECT_FALSE(data.GetDeleteDaysCheck());
  EXPECT_FALSE(data.GetDeleteEmptySubfoldersCheck());

  // The preferences' own record is the one filled.
  GQXCPreferences prefs;
  // Changes only the file types, so the record still carries the -4 that is checked at the end.
  w.mDeleteFileTypes = static_cast<GQXCCleanUpData_DeleteFileTypes>(9);
  GQXCgSoapPreferences wire;
  // The rest of the wire record is taken from the preferences themselves, which leaves the
  // clean-up record as the only part that changes.
  PreferencesToSoap(prefs, wire);
  wire.mCleanUpData = w;
  SoapToPreferences(wire, prefs);
  // Read once through the nested record and once through the preferences' own getter, since both
  // must reach the same values.
  EXPECT_EQ(9, prefs.GetCleanUpData().GetDeleteFileTypes());
  EXPECT_EQ(-4, prefs.GetDeleteNumberValue());
}

}  // namespace
