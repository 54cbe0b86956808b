/*
 * Gathers events in a counted cache and turns them into a single mail when the repeater signal
 * comes and the waiting period is over. Receive drives the sending: it settles the outcome of the
 * previous mail, checks the period, the cache and the settings, then lets SendCache compose and
 * post. Posted events move from mErrorCache to mSending, and TakeBackFailedMail later drops them
 * or merges them back. The outbox's callback changes nothing in the object but the atomic
 * mMailState, so the two event lists need no lock.
 */
#include "logger/GQXLogToMail.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "base/container/GTable.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/locale/GLocalization.h"
#include "base/net/GMailOutbox.h"
#include "base/path/GPathName.h"
#include "base/signal/GLibrarySignals.h"
#include "base/string/GBuffer.h"
#include "base/system/GSystem.h"
#include "common/job/GQXCLogMessage.h"
#include "common/variables/GQXCEmailVariableMgr.h"
#include "logger/GQXLogClock.h"
#include "server/GQXCDumpStream.h"

namespace {

GString PointerText(const void* pointer) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", pointer);
  return GString(text);
}

// Makes a language current for the life of the scope.
class LanguageScope {
 public:
  explicit LanguageScope(const GString& language) {
    // The old language has to be read before SetLanguage replaces it, because the destructor puts
    // it back.
    GLocalization::GetCurrentLanguageCode(mPrevious);
    GLocalization::SetLanguage(language);
  }
  ~LanguageScope() { GLocalization::SetLanguage(mPrevious); }
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;

 private:
  GString mPrevious;
};

}  // namespace

// The start value of mLastTryMailTime lies far in the past, so the first tick passes the period
// check. The Init flags stay false until their setters run; an address or language set to an empty
// string therefore still counts as received.
GQXLogToMail::GQXLogToMail()
    : mUnit(0),
      mFromAddressInit(false),
      mToAddressInit(false),
      mSettingsInit(false),
      mLanguageInit(false),
      mLastTryMailTime(31, 12, 1979, 12, 0, 0, true) {
  Subscribe(kRepeaterSignal);
}

GQXLogToMail::~GQXLogToMail() { UnsubscribeAll(); }

// Equality covers the message alone and leaves out the event's date: the same message at three
// different times is one entry with the count 3.
void GQXLogToMail::AddToErrorCache(const GQXCLogMessage& event) {
  for (auto& entry : mErrorCache) {
    if (entry.first.Equals(event.mMessage)) {
      ++entry.second;
      return;
    }
  }
  mErrorCache.emplace_back(event.mMessage, 1);
}

bool GQXLogToMail::IsMailing() const { return mMailState.load() == kMailPending; }

// Settles a mail that has ended. While one is pending it must return, since the outcome is open
// and mSending holds the events a failure would bring back. After success they are dropped, after
// failure they are merged into the cache first.
void GQXLogToMail::TakeBackFailedMail() {
  const int state = mMailState.load();
  if (state == kNoMail || state == kMailPending) return;
  if (state == kMailFailed) {
    // The older events first, with their counts added to those seen since.
    std::vector<std::pair<GQXCDataString, int>> merged;
    merged.swap(mSending);
    // With A 2 and B 1 in the failed mail, and B 3 and C 1 seen since, the cache becomes A 2, B 4,
    // C 1.
    for (const auto& entry : mErrorCache) {
      bool counted = false;
      for (auto& old : merged) {
        if (!old.first.Equals(entry.first)) continue;
        old.second += entry.second;
        counted = true;
        break;
      }
      if (!counted) merged.push_back(entry);
    }
    mErrorCache.swap(merged);
  }
  mSending.clear();
  mMailState = kNoMail;
}

void GQXLogToMail::SetLanguage(const GString& language) {
  mLanguage = language;
  mLanguageInit = true;
}

void GQXLogToMail::SetToAddress(const GString& address) {
  mToAddress = address;
  mToAddressInit = true;
}

void GQXLogToMail::SetFromAddress(const GString& address) {
  mFromAddress = address;
  mFromAddressInit = true;
}

void GQXLogToMail::SetSettings(const GQXCSmtpSettings& settings) {
  mSettings = settings;
  mSettingsInit = true;
}

void GQXLogToMail::Receive(int number, GEmptyMessage&) {
  if (number != kRepeaterSignal) return;
  // Comes before the check for an empty cache, so that the events of a failed mail are enough for
  // a new attempt even when nothing new has happened.
  TakeBackFailedMail();
  const GDateTime now = GQXLogClock::GetNow();
  // The absolute value lets a clock that was set far back end the wait too, instead of blocking
  // mails until it catches up. A gap of exactly 900 seconds still waits.
  if (std::fabs(now.SecondsBetween(mLastTryMailTime)) <= kSecondsBetweenMails) return;
  // Set before the remaining checks, so a tick that finds no events, missing settings or a mail
  // under way also uses up the period. An event that arrives 10 seconds after an empty check waits
  // for the rest of the 900 seconds.
  mLastTryMailTime = now;
  if (mErrorCache.empty()) return;
  if (!(mFromAddressInit && mToAddressInit && mSettingsInit && mLanguageInit)) {
    GQXCDebugStream::Get() << now
                           << " - GQXLogToMail::Log(): Couldn't send a mail because we haven't received all the "
                              "preferences yet! \n";
    return;
  }
  // One mail at a time: while one is on its way the events wait for the next period.
  if (IsMailing()) return;
  SendCache();
}

// Writes one line per entry, the readable text followed by its count, such as " (3x)". It selects
// no language itself; SendCache calls it inside a LanguageScope.
GString GQXLogToMail::ComposeBody() const {
  GString body;
  for (const auto& entry : mErrorCache) {
    GString text;
    entry.first.GetReadableString(text);
    body += text;
    body += GString(" (");
    body += GString(entry.second);
    body += GString("x)\n");
  }
  return body;
}

GString GQXLogToMail::ComposeSubject() const {
  GString computer;
  GSystem::GetComputerName(computer);
  GQXCEmailVariableMgr variables;
  variables.SetVariableValue(GQXCEmailVariableMgr::kServerName, computer);
  GString subject;
  // If the substitution fails, the mail goes out with the raw subject text rather than not at all.
  if (!variables.Substitute(GGetString(kMsgSubject), subject)) subject = GGetString(kMsgSubject);
  return subject;
}

// The mail is composed completely before the cache is emptied, because ComposeBody reads
// mErrorCache.
void GQXLogToMail::SendCache() {
  GOutgoingMail mail;
  {
    LanguageScope language(mLanguage);
    mail.server = mSettings.GetSmtpServerName().ToUTF8();
    mail.port = mSettings.GetSmtpServerPort();
    mail.userName = mSettings.GetSmtpUserName();
    mail.password = mSettings.GetSmtpPassword();
    mail.recipientAddress = mToAddress;
    mail.recipientName = GGetString(kMsgRecipientName);
    mail.senderAddress = mFromAddress;
    mail.senderName = GGetString(kMsgSenderName);
    mail.subject = ComposeSubject();
    mail.text = ComposeBody();
    mail.messageFileName = GString("QuarrixServerMail");
  }
  // Leaves the event lists alone, since they belong to the main thread; it records the outcome for
  // TakeBackFailedMail to act on.
  mail.done = [this](bool sent, const GString& error) {
    if (!sent) {
      GQXCDebugStream::Get() << GQXLogClock::GetNow() << " - GQXLogToMail::Log(): Didn't succeed sending mail! ("
                             << error << ")\n";
    }
    mMailState = sent ? kMailSent : kMailFailed;
  };
  try {
    // Created with the first mail and kept for later ones. If this throws, mSending is still empty
    // and the merge below leaves the cache as it was.
    if (mOutbox == nullptr) mOutbox.reset(new GMailOutbox(1));
    mSending.swap(mErrorCache);
    mErrorCache.clear();
    // Must be set before Post: the callback may run before Post returns, and a later assignment
    // would overwrite its outcome with pending.
    mMailState = kMailPending;
    if (mOutbox->Post(std::move(mail))) return;
    mMailState = kMailFailed;
  } catch (const GException& exception) {
    mMailState = kMailFailed;
    GQXCDebugStream::Get() << GQXLogClock::GetNow() << " - GQXLogToMail::Log(): Didn't succeed sending mail! ("
                           << exception << ")\n";
  }
  // Reached only when Post refused the mail or something threw. The events return to the cache at
  // once, but the next attempt waits for a new period.
  TakeBackFailedMail();
}

// Prints the server, port and user name but leaves out the password.
void GQXLogToMail::PrintStatus(GQXCDumpStream& out) const {
  auto flag = [](bool value) { return value ? "true" : "false"; };
  out << "--------------- GQXLogToMail --------------- \n";
  out << "Address = " << PointerText(this) << "\n";
  out << "mSettings = \n\t - Server Name: " << mSettings.GetSmtpServerName()
      << "\n\t - Server Port: " << mSettings.GetSmtpServerPort() << "\n\t - User Name: " << mSettings.GetSmtpUserName()
      << "\n";
  out << "mFromAddress = " << mFromAddress << "\n";
  out << "mToAddress = " << mToAddress << "\n";
  out << "mLanguage = " << mLanguage << "\n";
  out << "mFromAddressInit = " << flag(mFromAddressInit) << "\n";
  out << "mToAddressInit = " << flag(mToAddressInit) << "\n";
  out << "mSettingsInit = " << flag(mSettingsInit) << "\n";
  out << "mLanguageInit = " << flag(mLanguageInit) << "\n";
  out << "mSecondsBetweenMails = " << kSecondsBetweenMails << "\n";
  out << "mErrorCache = \n";
  for (const auto& entry : mErrorCache) out << "\t" << entry.first.ToString() << " - " << entry.second << "\n";
  GString last;
  mLastTryMailTime.ToPdfDateString(last);
  out << "mLastTryMailTime = " << last << "\n";
  out << "--------------- end GQXLogToMail --------------- \n";
}
