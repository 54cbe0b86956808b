/*
 * Copies application settings between wire records and data classes, with one converter per record
 * and direction. The preferences are the outer record: their converters run the user-information
 * converter on the same objects first, then copy their own fields and hand nested records such as
 * the clean-up data to further converters. The user texts run through one table of member pointers
 * that serves both directions, and the SMTP fields through two templates that serve the SMTP
 * record as well as the preferences. The results go into records the caller passes in, and no
 * state is kept between calls.
 */
#include "soap/convert/GQXCSettingsConverters.h"

#include "GQXCSoapH.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "common/settings/GQXCAppUpdateSettings.h"
#include "common/settings/GQXCCleanUpData.h"
#include "common/settings/GQXCPreferences.h"
#include "common/settings/GQXCSmtpSettings.h"
#include "common/settings/GQXCUserInformation.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "soap/convert/GQXCMemberLink.h"
#include "soap/convert/GQXCValueConverters.h"
#include "soap/frame/GQXCEnumMappers.h"

using namespace GQXCSoap;

namespace {

// The eleven texts in wire order.
using UserTextMember = GQXCMemberLink<GQXCgSoapUserInformation, std::string, GQXCUserInformation, const GString&>;

// Builds a whole table row from one name, so that the wire field, setter and getter of a row
// cannot be mixed up: City gives mUserInfoCity, SetUserInfoCity and GetUserInfoCity.
#define QX_USER_TEXT(name) \
  { &GQXCgSoapUserInformation::mUserInfo##name, &GQXCUserInformation::SetUserInfo##name, \
    &GQXCUserInformation::GetUserInfo##name }

// Both directions loop over this table. A text added here is received and sent at once, and one
// left out is dropped both ways without a compile error.
const UserTextMember kUserTexts[] = {
    QX_USER_TEXT(Name),    QX_USER_TEXT(Company),    QX_USER_TEXT(Street), QX_USER_TEXT(City),
    QX_USER_TEXT(State),   QX_USER_TEXT(Country),    QX_USER_TEXT(PostalCode), QX_USER_TEXT(Phone),
    QX_USER_TEXT(Fax),     QX_USER_TEXT(Email),      QX_USER_TEXT(Message),
};
#undef QX_USER_TEXT

// GQXCSmtpSettings and GQXCPreferences share these setters and getters; the preferences hand out
// no writable SMTP record, and their own (virtual) setters must be the ones reached.
template <class Target>
void FillSmtpSettings(const GQXCgSoapSmtpSettings& source, Target& target) {
  target.SetSmtpServerName(SoapStringToGString(source.mSmtpServerName));
  target.SetSmtpServerPort(source.mSmtpServerPort);
  target.SetSmtpUserName(SoapStringToGString(source.mSmtpUserName));
  target.SetSmtpPassword(SoapStringToGString(source.mSmtpPassword));
}

// Needs nothing of Source but the four getters, so the preferences can be read without an SMTP
// record being taken out of them first.
template <class Source>
void ReadSmtpSettings(const Source& source, GQXCgSoapSmtpSettings& target) {
  GStringToSoapString(source.GetSmtpServerName(), target.mSmtpServerName);
  target.mSmtpServerPort = source.GetSmtpServerPort();
  GStringToSoapString(source.GetSmtpUserName(), target.mSmtpUserName);
  GStringToSoapString(source.GetSmtpPassword(), target.mSmtpPassword);
}

// The mapper that screens received frequencies is used for sending too, so a held value it does
// not know goes out as its fallback. The cast only changes the type and relies on data class and
// wire numbering the frequencies alike.
GQXCEnums_UpdateNotification UpdateNotificationToSoap(int32_t frequency) {
  return static_cast<GQXCEnums_UpdateNotification>(SoapToEnumUpdateNotification(frequency));
}

}  // namespace

void SoapToPreferences(const GQXCgSoapPreferences& source, GQXCPreferences& target) {
  // Both preference types are accepted as their user-information bases, so the table's setters run
  // on the preferences object itself and not on a copy.
  SoapToUserInformation(source, target);
  target.SetTempProcessingFolder(SoapStringToPathName(source.mTempProcessingFolder));
  target.SetQuarantineBaseFolder(SoapStringToPathName(source.mQuarantineBaseFolder));
  target.SetLogFolder(SoapStringToPathName(source.mLogFolder));
  target.SetMeasurementUnit(SoapToEnumUnit(source.mMeasurementUnit));
  target.SetLanguage(SoapStringToGString(source.mLanguage));
  target.SetFoldersTimeCheck(source.mFoldersTimeCheck);
  target.SetProcessingDelay(source.mProcessingDelay);
  // Filled in place through the reference the getter returns, so no setter call follows. The
  // colour settings below work the same way.
  SoapToCleanUpData(source.mCleanUpData, target.GetCleanUpData());
  target.SetEventsDeleteDaysValue(source.mEventsDeleteDaysValue);
  target.SetHistoryLogging(source.mHistoryLogging);
  target.SetHistoryLoggingDetailed(source.mHistoryLoggingDetailed);
  target.SetHistoryDeleteDaysValue(source.mHistoryDeleteDaysValue);
  // The setter takes the complete list, so the paths are gathered in a local table first. An empty
  // wire list hands over an empty table.
  GTable<GPathName> folders;
  SoapToPathList(source.mFontFolders, folders);
  target.SetFontFolders(folders);
  SoapToColorManagementSettings(source.mCMSettings, target.GetColorManagementSettings());
  // Passing the preferences themselves makes the template call their setters for the four SMTP
  // fields.
  FillSmtpSettings(source.mSmtpSettings, target);
  target.SetAdminEmailAddress(SoapStringToGString(source.mAdminEmailAddress));
  // These three values go through the preferences' own setters, whereas SoapToAppUpdateSettings
  // writes the fields of a plain struct. A field added to the record must be added in both places.
  const GQXCgSoapAppUpdateSettings& update = source.mAppUpdateSettings;
  target.SetApplicationUpdateNotification(SoapToEnumUpdateNotification(update.mApplicationUpdateNotification));
  target.SetSendEmailChecked(update.mSendEmailChecked);
  target.SetSendEmailUpdateNotification(SoapToEnumUpdateNotification(update.mSendEmailUpdateNotification));
  target.SetFileDoneWritingCheck(source.mFileDoneWritingCheck);
}

void PreferencesToSoap(const GQXCPreferences& source, GQXCgSoapPreferences& target) {
  UserInformationToSoap(source, target);
  PathNameToSoapString(source.GetTempProcessingFolder(), target.mTempProcessingFolder);
  PathNameToSoapString(source.GetQuarantineBaseFolder(), target.mQuarantineBaseFolder);
  PathNameToSoapString(source.GetLogFolder(), target.mLogFolder);
  // The held unit passes the same mapper as a received one, so a number outside the unit range is
  // replaced before it reaches the wire type.
  target.mMeasurementUnit = static_cast<GUnitSupport_Unit>(SoapToEnumUnit(source.GetMeasurementUnit()));
  GStringToSoapString(source.GetLanguage(), target.mLanguage);
  target.mFoldersTimeCheck = source.GetFoldersTimeCheck();
  target.mProcessingDelay = source.GetProcessingDelay();
  // Assigned explicitly, so that a target record used before cannot send an earlier true.
  target.mDisableOptimizedSave = false;
  CleanUpDataToSoap(source.GetCleanUpData(), target.mCleanUpData);
  target.mEventsDeleteDaysValue = source.GetEventsDeleteDaysValue();
  target.mHistoryLogging = source.GetHistoryLogging();
  target.mHistoryLoggingDetailed = source.GetHistoryLoggingDetailed();
  target.mHistoryDeleteDaysValue = source.GetHistoryDeleteDaysValue();
  PathListToSoap(source.GetFontFolders(), target.mFontFolders);
  ColorManagementSettingsToSoap(source.GetColorManagementSettings(), target.mCMSettings);
  ReadSmtpSettings(source, target.mSmtpSettings);
  GStringToSoapString(source.GetAdminEmailAddress(), target.mAdminEmailAddress);
  AppUpdateSettingsToSoap(source.GetAppUpdateSettings(), target.mAppUpdateSettings);
  target.mFileDoneWritingCheck = source.GetFileDoneWritingCheck();
}

void SoapToUserInformation(const GQXCgSoapUserInformation& source, GQXCUserInformation& target) {
  // The parentheses around the member access are needed, because a call binds tighter than the
  // pointer-to-member operator. The wire pointer needs none: text.wire is evaluated first and then
  // applied to source.
  for (const UserTextMember& text : kUserTexts) (target.*text.set)(SoapStringToGString(source.*text.wire));
}

void UserInformationToSoap(const GQXCUserInformation& source, GQXCgSoapUserInformation& target) {
  // An empty text clears its wire field, so a reused record keeps no text from an earlier
  // conversion.
  for (const UserTextMember& text : kUserTexts) GStringToSoapString((source.*text.get)(), target.*text.wire);
}

void SoapToSmtpSettings(const GQXCgSoapSmtpSettings& source, GQXCSmtpSettings& target) {
  FillSmtpSettings(source, target);
}

void SmtpSettingsToSoap(const GQXCSmtpSettings& source, GQXCgSoapSmtpSettings& target) {
  ReadSmtpSettings(source, target);
}

void SoapToCleanUpData(const GQXCgSoapCleanUpData& source, GQXCCleanUpData& target) {
  target.SetDeleteDaysCheck(source.mDeleteDaysCheck);
  // Each limit is passed on whether or not its check is set, so a switched-off limit does not lose
  // its number on the way.
  target.SetDeleteDaysValue(source.mDeleteDaysValue);
  target.SetDeleteMBCheck(source.mDeleteMBCheck);
  target.SetDeleteMBValue(source.mDeleteMBValue);
  target.SetDeleteNumberCheck(source.mDeleteNumberCheck);
  target.SetDeleteNumberValue(source.mDeleteNumberValue);
  target.SetDeleteFileTypes(static_cast<int32_t>(source.mDeleteFileTypes));
  target.SetDeleteEmptySubfoldersCheck(source.mDeleteEmptySubfoldersCheck);
}

void CleanUpDataToSoap(const GQXCCleanUpData& source, GQXCgSoapCleanUpData& target) {
  target.mDeleteDaysCheck = source.GetDeleteDaysCheck();
  target.mDeleteDaysValue = source.GetDeleteDaysValue();
  target.mDeleteMBCheck = source.GetDeleteMBCheck();
  target.mDeleteMBValue = source.GetDeleteMBValue();
  target.mDeleteNumberCheck = source.GetDeleteNumberCheck();
  target.mDeleteNumberValue = source.GetDeleteNumberValue();
  // The data class holds the file types as a plain number with combined bits. A combination need
  // not be a named enumerator: flags of value 1 and 2 would travel as 3, and the cast passes that
  // on unchanged.
  target.mDeleteFileTypes = static_cast<GQXCCleanUpData_DeleteFileTypes>(source.GetDeleteFileTypes());
  target.mDeleteEmptySubfoldersCheck = source.GetDeleteEmptySubfoldersCheck();
}

void SoapToAppUpdateSettings(const GQXCgSoapAppUpdateSettings& source, GQXCAppUpdateSettings& target) {
  // The target is a plain struct, so mapping the frequency here is the only screening it gets
  // during the conversion.
  target.mApplicationUpdateNotification = SoapToEnumUpdateNotification(source.mApplicationUpdateNotification);
  target.mSendEmailChecked = source.mSendEmailChecked;
  target.mSendEmailUpdateNotification = SoapToEnumUpdateNotification(source.mSendEmailUpdateNotification);
}

void AppUpdateSettingsToSoap(const GQXCAppUpdateSettings& source, GQXCgSoapAppUpdateSettings& target) {
  target.mApplicationUpdateNotification = UpdateNotificationToSoap(source.mApplicationUpdateNotification);
  target.mSendEmailChecked = source.mSendEmailChecked;
  target.mSendEmailUpdateNotification = UpdateNotificationToSoap(source.mSendEmailUpdateNotification);
}
