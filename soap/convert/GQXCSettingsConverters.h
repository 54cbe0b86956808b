#pragma once

// The server-wide settings records between the wire and the data classes, in both directions.
// Wire to data goes member by member, in wire order, through the target's setters.

struct GQXCAppUpdateSettings;
class GQXCCleanUpData;
class GQXCPreferences;
class GQXCSmtpSettings;
class GQXCUserInformation;
namespace GQXCSoap {
struct GQXCgSoapAppUpdateSettings;
struct GQXCgSoapCleanUpData;
struct GQXCgSoapSmtpSettings;
class GQXCgSoapPreferences;
class GQXCgSoapUserInformation;
}  // namespace GQXCSoap

// The wire's mDisableOptimizedSave has no counterpart: it is ignored when received and always
// sent as false.
void SoapToPreferences(const GQXCSoap::GQXCgSoapPreferences& source, GQXCPreferences& target);
void PreferencesToSoap(const GQXCPreferences& source, GQXCSoap::GQXCgSoapPreferences& target);

void SoapToUserInformation(const GQXCSoap::GQXCgSoapUserInformation& source, GQXCUserInformation& target);
void UserInformationToSoap(const GQXCUserInformation& source, GQXCSoap::GQXCgSoapUserInformation& target);

void SoapToSmtpSettings(const GQXCSoap::GQXCgSoapSmtpSettings& source, GQXCSmtpSettings& target);
void SmtpSettingsToSoap(const GQXCSmtpSettings& source, GQXCSoap::GQXCgSoapSmtpSettings& target);

// The received file types replace the whole bit set; numbers are stored as received.
void SoapToCleanUpData(const GQXCSoap::GQXCgSoapCleanUpData& source, GQXCCleanUpData& target);
void CleanUpDataToSoap(const GQXCCleanUpData& source, GQXCSoap::GQXCgSoapCleanUpData& target);

// The two frequencies through the update-notification mapper (an unknown one is Once), the
// e-mail flag as it stands.
void SoapToAppUpdateSettings(const GQXCSoap::GQXCgSoapAppUpdateSettings& source, GQXCAppUpdateSettings& target);
void AppUpdateSettingsToSoap(const GQXCAppUpdateSettings& source, GQXCSoap::GQXCgSoapAppUpdateSettings& target);
