#include "cleaner/GQXCLUpdateMailer.h"

#include "base/container/GTable.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/locale/GLocalization.h"
#include "base/net/GMailSender.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "cleaner/GQXCLUpdateNotification.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"

namespace {

GString Setting(const char* key) { return GPrefs::GetString(GBuffer(kGQXCLUpdateMailGroup), GBuffer(key)); }

}  // namespace

GQXCLUpdateMailer::~GQXCLUpdateMailer() = default;

void GQXCLUpdateMailer::SendUpdateMail(const GString& text, const GString& argument) {
  GQXCDebugStream::Get() << "Sending update mail to " << Setting(kGQXCLToMailAddress) << "\n";
  GString body(text);
  body.Format(argument);
  Send(body);
}

void GQXCLUpdateMailer::SendUpdateFailedMail(const GString& text) {
  GQXCDebugStream::Get() << "Sending update failed mail to " << Setting(kGQXCLToMailAddress) << "\n";
  Send(text);
}

void GQXCLUpdateMailer::Send(const GString& body) {
  const GString server = Setting(kGQXCLSmtpServerName);
  const int port = GPrefs::GetInteger(GBuffer(kGQXCLUpdateMailGroup), GBuffer(kGQXCLSmtpServerPort));
  const GString user = Setting(kGQXCLSmtpUserName);
  const GString password = Setting(kGQXCLSmtpPassword);
  const GString from = Setting(kGQXCLFromMailAddress);
  const GString to = Setting(kGQXCLToMailAddress);
  const GString subject = GLocalization::GetString(kTextSubject);
  GString error;
  try {
    GMailSender sender;
    sender.SetCredentials(user, password);
    const GTable<GPathName> attachments;
    if (sender.SendMail(server.ToUTF8(), port, to, GString(), from, GLocalization::GetString(kTextProductName), subject,
                        body, attachments, GString("QuarrixServerMail"), nullptr)) {
      return;
    }
    error = sender.GetErrorText();
  } catch (const GException& exception) {
    exception.GetDescription(error);
  }
  if (error.IsEmpty()) return;
  GQXCDebugStream::Get() << "GQXCLUpdateMailer: error sending mail: " << error << "\n";
  GQXCDataString message(kMsgMailFailed);
  message.AddString(subject);
  message.AddString(to);
  if (to.IsEmpty()) {
    message.AddStringID(kTextNoRecipient);
  } else if (!server.IsEmpty()) {
    message.AddString(error);
  } else {
    message.AddStringID(kTextNoServer);
  }
  message.AddStringID(kTextComponent);
  GQXCLogSupport::Log(message);
}
