/*
 * Copies and compares the mail server's settings, and defines the marker text that stands for a
 * password that is already set. One function makes the marker and the other recognises it, both
 * from the same constant.
 */
#include "common/settings/GQXCSmtpSettings.h"

#include <cstring>

#include "base/string/GBuffer.h"

// Port 25 is the standard SMTP port.
GQXCSmtpSettings::GQXCSmtpSettings() : mSmtpServerPort(25) {}

GQXCSmtpSettings::GQXCSmtpSettings(const GQXCSmtpSettings& other) : GQXCSmtpSettings() { Assign(other); }

GQXCSmtpSettings& GQXCSmtpSettings::operator=(const GQXCSmtpSettings& other) {
  // Assign itself returns early on self-assignment.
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

namespace {
// Eight bullets (U+2022): what a masked field shows anyway, and no password anyone types.
constexpr char kMarker[] =
    "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";
}  // namespace

// The terminating zero is left out: eight bullets of three bytes each make 24 bytes.
GString GQXCPasswordSetMarker() { return GString::FromUTF8(kMarker, static_cast<int>(sizeof(kMarker) - 1)); }

bool GQXCIsPasswordSetMarker(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  const size_t length = sizeof(kMarker) - 1;
  // The length is compared first, so memcmp runs only on exactly 24 bytes; an empty or longer text
  // gives false.
  return static_cast<size_t>(bytes.Length()) == length && std::memcmp(bytes.CStr(), kMarker, length) == 0;
}
