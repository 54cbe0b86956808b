#pragma once

#include "cleaner/GQXCLCleanerService.h"
#include "soap/frame/GQXCgSoapServer.h"

class GQXCSmtpSettings;
class GString;

// The cleaner's SOAP server (service "Cleaner", no instance id) and the work of its settings
// operations on the main thread. The settings live in the in-memory preference level -3.
class GQXCLSoapServer : public GQXCgSoapServer<GQXCLCleanerService> {
 public:
  static const char kServiceName[];

  GQXCLSoapServer();

  static void ChangeSmtpSettings(const GQXCSmtpSettings& settings);
  static void ChangeUpdateEmail(const GString& address);
  static void ChangeFromEmail(const GString& address);
  // An unknown language code falls back to "enUS".
  static void ChangeLanguage(const GString& language);
};
