#pragma once

// The hot folder definition records between the wire and the data classes, in both directions.
// Wire to data goes member by member, in wire order, through the target's setters, so that a
// definition's own rules (folders that follow others, same-as-source profiles) apply on the way;
// data to wire reads the getters and fills every wire member.

class GQXCColorManagementObject;
class GQXCColorManagementSettings;
class GQXCDataBasic;
class GQXCDataExtended;
class GQXCEmailConfig;
class GQXCNamingConventions;
namespace GQXCSoap {
struct GQXCgSoapColorManagementObject;
struct GQXCgSoapColorManagementSettings;
struct GQXCgSoapEmailConfig;
struct GQXCgSoapNamingConventions;
class GQXCgSoapDataBasic;
class GQXCgSoapDataExtended;
}  // namespace GQXCSoap

void SoapToDataBasic(const GQXCSoap::GQXCgSoapDataBasic& source, GQXCDataBasic& target);
void DataBasicToSoap(const GQXCDataBasic& source, GQXCSoap::GQXCgSoapDataBasic& target);

// Everything of the processing settings first, then the definition's own members.
void SoapToDataExtended(const GQXCSoap::GQXCgSoapDataExtended& source, GQXCDataExtended& target);
void DataExtendedToSoap(const GQXCDataExtended& source, GQXCSoap::GQXCgSoapDataExtended& target);

// The object type first, then the image record, then the other record.
void SoapToColorManagementSettings(const GQXCSoap::GQXCgSoapColorManagementSettings& source,
                                   GQXCColorManagementSettings& target);
void ColorManagementSettingsToSoap(const GQXCColorManagementSettings& source,
                                   GQXCSoap::GQXCgSoapColorManagementSettings& target);

// The wire's target profiles are set after same-as-source, so they win over the sources that
// same-as-source copies.
void SoapToColorManagementObject(const GQXCSoap::GQXCgSoapColorManagementObject& source,
                                 GQXCColorManagementObject& target);
void ColorManagementObjectToSoap(const GQXCColorManagementObject& source,
                                 GQXCSoap::GQXCgSoapColorManagementObject& target);

void SoapToEmailConfig(const GQXCSoap::GQXCgSoapEmailConfig& source, GQXCEmailConfig& target);
void EmailConfigToSoap(const GQXCEmailConfig& source, GQXCSoap::GQXCgSoapEmailConfig& target);

// The five templates travel by kind: original, processed, non-PDF, PDF report, XML report.
void SoapToNamingConventions(const GQXCSoap::GQXCgSoapNamingConventions& source, GQXCNamingConventions& target);
void NamingConventionsToSoap(const GQXCNamingConventions& source, GQXCSoap::GQXCgSoapNamingConventions& target);
