/*
 * Stores the settings that arrive as SOAP operations where the update mails and the text lookups
 * find them later. An operation traces its name first, then writes to the user level of the
 * preferences or, for the language, to the localization. The update mailer reads the same group
 * and keys whenever it builds a mail, so a change counts from the next mail on.
 */
#include "cleaner/GQXCLSoapServer.h"

#include "base/debug/GQXCDebugStream.h"
#include "base/locale/GLocalization.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "cleaner/GQXCLUpdateNotification.h"
#include "common/settings/GQXCSmtpSettings.h"

const char GQXCLSoapServer::kServiceName[] = "Cleaner";

namespace {

void DebugHeader(const char* name, const GString* argument) {
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  if (!debug.IsActive()) return;
  debug << GDateTime() << " " << name;
  // Callers that pass an argument end the name with an opening bracket, which is closed here.
  if (argument != nullptr) debug << *argument << " )";
  debug << "\n";
}

void SetMailSetting(const char* key, const GString& value) {
  GPrefs::SetString(GPrefs::kUserLevel, GBuffer(kGQXCLUpdateMailGroup), GBuffer(key), value);
}

}  // namespace

GQXCLSoapServer::GQXCLSoapServer() : GQXCgSoapServer<GQXCLCleanerService>(GBuffer(kServiceName), GBuffer()) {}

void GQXCLSoapServer::ChangeSmtpSettings(const GQXCSmtpSettings& settings) {
  // Only the name is traced, so the user name and the password do not appear in this line.
  DebugHeader("GQXCLSoapServer::ChangeSmtpSettings ", nullptr);
  SetMailSetting(kGQXCLSmtpServerName, settings.GetSmtpServerName());
  GPrefs::SetUnsigned(GPrefs::kUserLevel, GBuffer(kGQXCLUpdateMailGroup), GBuffer(kGQXCLSmtpServerPort),
                      static_cast<uint32_t>(settings.GetSmtpServerPort()));
  SetMailSetting(kGQXCLSmtpUserName, settings.GetSmtpUserName());
  SetMailSetting(kGQXCLSmtpPassword, settings.GetSmtpPassword());
}

void GQXCLSoapServer::ChangeUpdateEmail(const GString& address) {
  DebugHeader("GQXCLSoapServer::ChangeUpdateEmail( ", &address);
  SetMailSetting(kGQXCLToMailAddress, address);
}

void GQXCLSoapServer::ChangeFromEmail(const GString& address) {
  DebugHeader("GQXCLSoapServer::ChangeFromEmail( ", &address);
  SetMailSetting(kGQXCLFromMailAddress, address);
}

void GQXCLSoapServer::ChangeLanguage(const GString& language) {
  DebugHeader("GQXCLSoapServer::ChangeLanguage( ", &language);
  // A refused code selects the default language instead of leaving the earlier one in force.
  if (!GLocalization::SetLanguage(language)) GLocalization::SetLanguage(GString(GLocalization::kDefault));
}
