#pragma once

#include <cstdint>

#include "base/string/GString.h"

// The outgoing mail server. The password is a secret: it never goes into logs or dumps. Setters
// are virtual, in wire order.
class GQXCSmtpSettings {
 public:
  GQXCSmtpSettings();
  GQXCSmtpSettings(const GQXCSmtpSettings& other);
  GQXCSmtpSettings& operator=(const GQXCSmtpSettings& other);
  virtual ~GQXCSmtpSettings();

  virtual void SetSmtpServerName(const GString& name) { mSmtpServerName = name; }
  virtual void SetSmtpServerPort(int32_t port) { mSmtpServerPort = port; }
  virtual void SetSmtpUserName(const GString& name) { mSmtpUserName = name; }
  virtual void SetSmtpPassword(const GString& password) { mSmtpPassword = password; }

  const GString& GetSmtpServerName() const { return mSmtpServerName; }
  int32_t GetSmtpServerPort() const { return mSmtpServerPort; }
  const GString& GetSmtpUserName() const { return mSmtpUserName; }
  const GString& GetSmtpPassword() const { return mSmtpPassword; }

  void Assign(const GQXCSmtpSettings& other);
  bool Equals(const GQXCSmtpSettings& other) const;

 private:
  GString mSmtpServerName;
  int32_t mSmtpServerPort;
  GString mSmtpUserName;
  GString mSmtpPassword;
};

// What leaves the engine in place of a password that is set: the SMTP password in the
// preferences a monitor is sent, and the settings-lock password's state. The password itself never
// leaves the engine. The marker stands for "set, unchanged": a monitor that sends it back keeps
// the password as it is; an empty text means no password. The lock state a monitor is told is
// the marker followed by digits that change with every change of the password.
GString GQXCPasswordSetMarker();
bool GQXCIsPasswordSetMarker(const GString& text);
