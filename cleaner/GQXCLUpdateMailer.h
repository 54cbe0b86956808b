#pragma once

#include <memory>

#include "common/update/GLUpdateCheck.h"

class GMailOutbox;
class GString;

// Mails the update check's results to the administrator through the SMTP settings of the group
// "UpdateMailSettings". Installed as the update check's notifier; it holds no data. A mail that
// cannot be sent is traced and reported to the central log (40700012) when the mail sender
// gives a reason; it is not retried. The mails go out on an outbox thread, so that a mail server
// that does not answer holds up neither the cleaner's main loop nor its process lock.
class GQXCLUpdateMailer : public GLUpdateCheckNotifier {
 public:
  static constexpr int kMsgMailFailed = 40700012;
  static constexpr int kTextProductName = 40330001;
  static constexpr int kTextSubject = 40600000;
  static constexpr int kTextNoRecipient = 41003453;
  static constexpr int kTextNoServer = 41003452;
  static constexpr int kTextComponent = 40720402;
  // The update mails that may wait for the mail server besides the one being sent.
  static constexpr size_t kMailQueueCapacity = 8;

  // The body is the text with "%1" replaced by the argument.
  virtual void SendUpdateMail(const GString& text, const GString& argument);
  virtual void SendUpdateFailedMail(const GString& text);
  GQXCLUpdateMailer();
  ~GQXCLUpdateMailer() override;
  // Mails waiting or being sent.
  size_t GetPendingMails() const;

  void UpdateFound(const GString& message, const GString& link) override { SendUpdateMail(message, link); }
  void UpdateCheckFailed(const GString& error) override { SendUpdateFailedMail(error); }

 private:
  void Send(const GString& body);

  std::unique_ptr<GMailOutbox> mOutbox;
};
