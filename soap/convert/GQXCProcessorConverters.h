#pragma once

// What travels between the engine, the library process manager and the library processors besides
// the job itself: processor statuses, settings and validated configurations.

class GQXCSetting;
class GQXCValidateConfig;
namespace GQXCSoap {
struct GQXCgSoapSetting;
struct GQXCgSoapValidateConfig;
}  // namespace GQXCSoap

// The wire value of a processor status: 0, 1, 2 and 4 to 9 stand as they are, anything else is
// CommunicationsError (8), so that a peer only ever sees statuses it knows.
int LPStatusToSoap(int status);

// The kind through the setting mapper (anything but TempFolder is None); the path as its
// internal (native) text in UTF-8.
void SettingToSoap(const GQXCSetting& source, GQXCSoap::GQXCgSoapSetting& target);
void SoapToSetting(const GQXCSoap::GQXCgSoapSetting& source, GQXCSetting& target);

// Empty message lists give empty tables.
void ValidateConfigFromSoap(const GQXCSoap::GQXCgSoapValidateConfig& source, GQXCValidateConfig& target);
void ValidateConfigToSoap(const GQXCValidateConfig& source, GQXCSoap::GQXCgSoapValidateConfig& target);
