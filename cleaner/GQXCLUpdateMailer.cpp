/*
 * Builds the update mails from the stored preferences and hands them to an outbox that sends them
 * on its own thread. Both kinds of mail end in Send, which reads the settings anew for each one. A
 * single report function serves both ways a mail can fail: the outbox calls it after an attempt,
 * and Send calls it directly when the mail could not be queued.
 */
#include "cleaner/GQXCLUpdateMailer.h"

#include "base/container/GTable.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/locale/GLocalization.h"
#include "base/net/GMailOutbox.h"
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

GQXCLUpdateMailer::GQXCLUpdateMailer() = default;

// Defined here because the header only declares GMailOutbox, and unique_ptr needs the complete
// type to delete it.
GQXCLUpdateMailer::~GQXCLUpdateMailer() = default;

size_t GQXCLUpdateMailer::GetPendingMails() const { return mOutbox == nullptr ? 0 : mOutbox->GetPending(); }

void GQXCLUpdateMailer::SendUpdateMail(const GString& text, const GString& argument) {
  GQXCDebugStream::Get() << "Sending update mail to " << Setting(kGQXCLToMailAddress) << "\n";
  // Format fills in the argument in place, so it works on a copy of the caller's text.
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
  const GString to = Setting(kGQXCLToMailAddress);
  GOutgoingMail mail;
  mail.server = server.ToUTF8();
  mail.port = GPrefs::GetInteger(GBuffer(kGQXCLUpdateMailGroup), GBuffer(kGQXCLSmtpServerPort));
  mail.userName = Setting(kGQXCLSmtpUserName);
  mail.password = Setting(kGQXCLSmtpPassword);
  mail.recipientAddress = to;
  mail.senderAddress = Setting(kGQXCLFromMailAddress);
  mail.senderName = GLocalization::GetString(kTextProductName);
  mail.subject = GLocalization::GetString(kTextSubject);
  mail.text = body;
  mail.messageFileName = GString("QuarrixServerMail");
  // Copied out because the mail is moved into the outbox below. The report captures its texts by
  // value, since it may run after Send has returned.
  const GString subject = mail.subject;
  // On the outbox's thread: the debug stream and the central log take lines from any thread.
  auto report = [subject, to, server](bool sent, const GString& error) {
    if (sent || error.IsEmpty()) return;
    GQXCDebugStream::Get() << "GQXCLUpdateMailer: error sending mail: " << error << "\n";
    GQXCDataString message(kMsgMailFailed);
    message.AddString(subject);
    message.AddString(to);
    // A missing recipient is named before a missing server, and either one takes the place of the
    // error text, which is logged only when both are set.
    if (to.IsEmpty()) {
      message.AddStringID(kTextNoRecipient);
    } else if (!server.IsEmpty()) {
      message.AddString(error);
    } else {
      message.AddStringID(kTextNoServer);
    }
    message.AddStringID(kTextComponent);
    GQXCLogSupport::Log(message);
  };
  mail.done = report;
  try {
    // The outbox is made with the first mail; until then GetPendingMails answers 0.
    if (mOutbox == nullptr) mOutbox.reset(new GMailOutbox(kMailQueueCapacity));
    if (mOutbox->Post(std::move(mail))) return;
    // A mail that Post refuses is reported from the calling thread, with the text for a full
    // queue.
    report(false, GMailOutbox::GetFullText(kMailQueueCapacity));
  } catch (const GException& exception) {
    GString error;
    exception.GetDescription(error);
    report(false, error);
  }
}
