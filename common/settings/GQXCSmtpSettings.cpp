#include "common/settings/GQXCSmtpSettings.h"

GQXCSmtpSettings::GQXCSmtpSettings() : mSmtpServerPort(25) {}

GQXCSmtpSettings::GQXCSmtpSettings(const GQXCSmtpSettings& other) : GQXCSmtpSettings() { Assign(other); }

GQXCSmtpSettings& GQXCSmtpSettings::operator=(const GQXCSmtpSettings& other) {
  Assign(other);
  return *this;
}

GQXCSmtpSettings::~GQXCSmtpSettings() = default;

void GQXCSmtpSettings::Assign(const GQXCSmtpSettings& other) {
  if (this == &other) return;
  SetSmtpServerName(other.mSmtpServerName);
  SetSmtpServerPort(other.mSmtpServerPort);
  SetSmtpUserName(other.mSmtpUserName);
  SetSmtpPassword(other.mSmtpPassword);
}

bool GQXCSmtpSettings::Equals(const GQXCSmtpSettings& other) const {
  return mSmtpServerName == other.mSmtpServerName && mSmtpServerPort == other.mSmtpServerPort &&
         mSmtpUserName == other.mSmtpUserName && mSmtpPassword == other.mSmtpPassword;
}
