#pragma once

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "base/signal/GReceiver.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/message/GQXCDataString.h"
#include "common/settings/GQXCSmtpSettings.h"

class GMailOutbox;
class GQXCDumpStream;
class GQXCLogMessage;

// Mails the administrator the special events of the last period, each distinct message once with
// its count, at most once every 900 seconds and only once the language, both addresses and the
// SMTP settings have arrived. Main thread only; the mail itself goes out on an outbox thread, so
// that a mail server that does not answer holds up neither the main loop nor the process lock.
// Events of a mail that failed are counted into the next one.
class GQXLogToMail : public GReceiver<GEmptyMessage> {
 public:
  static constexpr int kSecondsBetweenMails = 900;
  static constexpr int kMsgSubject = 40330000;
  static constexpr int kMsgSenderName = 40330001;
  static constexpr int kMsgRecipientName = 40330002;

  GQXLogToMail();
  ~GQXLogToMail() override;

  void AddToErrorCache(const GQXCLogMessage& event);
  void SetLanguage(const GString& language);
  void SetToAddress(const GString& address);
  void SetFromAddress(const GString& address);
  void SetSettings(const GQXCSmtpSettings& settings);
  void SetUnit(int unit) { mUnit = unit; }

  // Signal 101: the check for a mail.
  void Receive(int number, GEmptyMessage& message) override;
  void PrintStatus(GQXCDumpStream& out) const;

  // The counted messages, in the order they were first seen.
  const std::vector<std::pair<GQXCDataString, int>>& GetErrorCache() const { return mErrorCache; }
  // A mail is on its way to the mail server.
  bool IsMailing() const;
  // The body and subject the next mail would carry.
  GString ComposeBody() const;
  GString ComposeSubject() const;

 private:
  // Posts the counted events; they leave the cache until the mail's outcome is known.
  void SendCache();
  // On the main thread: the events of a mail that failed go back into the cache.
  void TakeBackFailedMail();

  GQXCSmtpSettings mSettings;
  GString mFromAddress;
  GString mToAddress;
  GString mLanguage;
  int mUnit;
  bool mFromAddressInit;
  bool mToAddressInit;
  bool mSettingsInit;
  bool mLanguageInit;
  std::vector<std::pair<GQXCDataString, int>> mErrorCache;
  GDateTime mLastTryMailTime;
  // The events of the mail on its way, and its outcome as the outbox's thread tells it.
  std::vector<std::pair<GQXCDataString, int>> mSending;
  enum { kNoMail, kMailPending, kMailSent, kMailFailed };
  std::atomic<int> mMailState{kNoMail};
  // Last: destroyed first, while the state its mail reports to still stands.
  std::unique_ptr<GMailOutbox> mOutbox;
};
