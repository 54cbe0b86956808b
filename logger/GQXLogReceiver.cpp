/*
 * Feeds the logger's three sinks from two sides: signals dispatched in the process arrive through
 * the Receive overloads, while the SOAP service calls the Store methods under the process lock and
 * queues the Push and Spread halves for the main thread. Each sink pointer can be null for good
 * after a failed construction, so the methods test it before use and fall back to a harmless
 * answer. The Change methods pass settings to the sinks, and the two that can make the event file
 * ready also start the replay of events held back until then. One process-wide pointer owns the
 * receiver.
 */
#include "logger/GQXLogReceiver.h"

#include <cstdio>
#include <exception>

#include "base/container/GTable.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/signal/GLibrarySignals.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "logger/GQXLogLocalTransport.h"
#include "logger/GQXLogMonitorCalls.h"
#include "logger/GQXLogSignals.h"
#include "logger/GQXLogToFile.h"
#include "logger/GQXLogToHistory.h"
#include "logger/GQXLogToMail.h"
#include "server/GQXCDumpStream.h"

namespace {

// Null until SetLogReceiver is first called and again after it is given null, so callers of
// GetLogReceiver have to test the result.
GQXLogReceiver* gReceiver = nullptr;

GString PointerText(const void* pointer) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", pointer);
  return GString(text);
}

// 40700007 or 40700008: the exception's code as a message id and its context.
void ReportSinkFailure(int messageID, const GException& exception) {
  GQXCDataString message(messageID);
  message.AddStringID(exception.GetCode());
  message.AddString(exception.GetContext());
  GQXCLogSupport::Log(message);
}

void CreateDataFolders() {
  const GPathName server = GGetSpecialFolderPath(kQXCFolderServer);
  // A relative path would create the folders under whatever directory the process was started in,
  // so nothing is made then.
  if (server.IsRelative()) return;
  // The parent comes first, as LogFolder is created inside it.
  GCreateFolder(server);
  GCreateFolder(GPathName(server, GString("LogFolder")));
}

}  // namespace

GQXLogReceiver::GQXLogReceiver() : mMustMail(false) {
  try {
    CreateDataFolders();
  } catch (const GException& exception) {
    // The sinks take their folders from their preferences; a missing default folder only
    // matters to a sink that is never told another one.
    GQXCDebugStream::Get() << "GQXLogReceiver: the server data folder could not be made: " << exception << "\n";
  }
  try {
    // If the constructor throws, reset is not reached and the pointer stays null, which is how the
    // rest of the class knows that a sink is missing.
    mEventLog.reset(new GQXLogToFile(GQXLogToFile::kDefaultMaxSize));
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXLogReceiver: Couldn't make GQXLogToFile, no event logging will be possible!\n\t"
                           << exception << "\n";
  }
  try {
    mHistoryLog.reset(new GQXLogToHistory());
  } catch (const GException& exception) {
    GQXCDebugStream::Get()
        << "GQXLogReceiver: Couldn't make GQXLogToHistory, no history logging will be possible!\n\t" << exception
        << "\n";
    // The report is itself a log message, so it is made only when there is an event file to take
    // it; otherwise the debug stream has the only trace.
    if (mEventLog) ReportSinkFailure(40700007, exception);
  }
  try {
    mMailLog.reset(new GQXLogToMail());
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXLogReceiver: Couldn't make GQXLogToMail, no logging to mail will be possible!\n\t"
                           << exception << "\n";
    if (mEventLog) ReportSinkFailure(40700008, exception);
  }
  // Subscribing comes last, so that no signal finds the sinks half made. The base has to be named,
  // because the three GReceiver bases each have a Subscribe and a plain call would be ambiguous.
  GReceiver<GQXCLogMessage>::Subscribe(kGQXLogEventSignal);
  GReceiver<GQXCLogHistory>::Subscribe(kGQXLogHistorySignal);
  GReceiver<GEmptyMessage>::Subscribe(kRepeaterSignal);
}

GQXLogReceiver::~GQXLogReceiver() {
  // Signals are cut off before the sinks go, so that none is delivered to a sink already deleted.
  GReceiver<GQXCLogMessage>::UnsubscribeAll();
  GReceiver<GQXCLogHistory>::UnsubscribeAll();
  GReceiver<GEmptyMessage>::UnsubscribeAll();
  mEventLog.reset();
  mHistoryLog.reset();
  mMailLog.reset();
}

// Does storing, mail and notices in one go for callers on the main thread. Another signal number
// stores nothing, but the monitors are still notified.
void GQXLogReceiver::NewEventsAvailable(int number, GQXCLogMessage& event) {
  if (number == kGQXLogEventSignal) {
    GQXCDebugStream::Get() << "GQXCLogReceiver received LogMessage\n";
    if (mEventLog) mEventLog->Log(event);
    if (mMailLog && mMustMail) mMailLog->AddToErrorCache(event);
  }
  GTable<GBuffer> monitors;
  GQXLogMonitorCalls::GetRunningMonitors(monitors);
  for (int i = 0; i < monitors.Count(); ++i) GQXLogMonitorCalls::NewEventsAvailable(monitors[i]);
}

void GQXLogReceiver::Receive(int number, GEmptyMessage&) {
  // The count is tested first, so a tick with nothing waiting costs no write attempt.
  if (number == kRepeaterSignal && mEventLog && mEventLog->GetUnwrittenCount() > 0) mEventLog->WriteUnwritten();
}

bool GQXLogReceiver::StoreEvent(const GQXCLogMessage& event) {
  GQXCDebugStream::Get() << "GQXCLogReceiver received LogMessage\n";
  // Without an event file nothing could ever keep it: the sender need not hold it back.
  if (!mEventLog) return true;
  // Returns before anything is logged: the sender's copy stays the only one, and sending it again
  // later does not enter the event twice.
  if (!mEventLog->IsReady()) return false;
  mEventLog->Log(event);
  return true;
}

// Runs after StoreEvent has returned true. mMustMail is read here and not at storing, so a change
// of address handled in between decides whether this event is mailed.
void GQXLogReceiver::SpreadEvent(const GQXCLogMessage& event) {
  if (mMailLog && mMustMail) mMailLog->AddToErrorCache(event);
  GTable<GBuffer> monitors;
  GQXLogMonitorCalls::GetRunningMonitors(monitors);
  for (int i = 0; i < monitors.Count(); ++i) GQXLogMonitorCalls::NewEventsAvailable(monitors[i]);
}

void GQXLogReceiver::ReceiveHistory(int number, GQXCLogHistory& entry) {
  if (number != kGQXLogHistorySignal) return;
  GQXCDebugStream::Get() << "GQXCLogReceiver received LogHistory\n";
  if (mHistoryLog) mHistoryLog->Log(entry);
}

int64_t GQXLogReceiver::StoreHistory(const GQXCLogHistory& entry) {
  GQXCDebugStream::Get() << "GQXCLogReceiver received LogHistory\n";
  // Without a job history (it could not be made) entries are taken and dropped, as no later
  // call to this process could store them either.
  return mHistoryLog ? mHistoryLog->Store(entry) : 0;
}

void GQXLogReceiver::PushHistory(int64_t id) {
  // Only a new row has a positive id: after a duplicate (0) or a failed store (-1) there is
  // nothing to push.
  if (mHistoryLog && id > 0) mHistoryLog->Push(id);
}

void GQXLogReceiver::LogHistories(const GTable<GQXCLogHistory>& entries) {
  if (!mHistoryLog) return;
  for (int i = 0; i < entries.Count(); ++i) mHistoryLog->Log(entries[i]);
}

int GQXLogReceiver::Subscribe(const GBuffer& instanceID) {
  // The service casts this number straight to its wire enum, so 0 and 2 have to stay in step with
  // that enum's values.
  if (!mHistoryLog) return 2;
  mHistoryLog->Subscribe(instanceID);
  return 0;
}

int GQXLogReceiver::GetHistoryCount() { return mHistoryLog ? mHistoryLog->CountEntries() : 0; }

GDateTime GQXLogReceiver::GetLastEventDate() const {
  if (mEventLog) return mEventLog->GetLastEventDate();
  // Without an event file the answer is a fixed early date, one day before the one
  // SetDateToJanuary1980 sets.
  GDateTime date;
  GQXCLogHistory::SetDateToJanuary1980(date);
  date.AddDays(-1);
  return date;
}

void GQXLogReceiver::SendEventHistory(const GBuffer& instanceID, const GDateTime& since) {
  if (mEventLog) mEventLog->SendEventHistory(instanceID, since);
}

void GQXLogReceiver::Unsubscribe(const GBuffer& instanceID) {
  if (mHistoryLog) mHistoryLog->Unsubscribe(instanceID);
}

void GQXLogReceiver::RemoveLogs(const GTable<int64_t>& ids) {
  if (mHistoryLog) mHistoryLog->RemoveLogs(ids);
}

void GQXLogReceiver::ChangeFolder(const GPathName& folder) {
  // Readiness is read before the change, as WriteHeldEvents acts only on the step from not ready
  // to ready. With the age already known, the first folder gives false before and true after, and
  // the replay runs; a second folder finds true before, and it does not.
  const bool wasReady = mEventLog && mEventLog->IsReady();
  if (mHistoryLog) mHistoryLog->ChangeFolder(folder);
  if (mEventLog) mEventLog->ChangeFolder(folder);
  WriteHeldEvents(wasReady);
}

void GQXLogReceiver::ChangeCleaningParameters(int eventDays, int historyDays) {
  const bool wasReady = mEventLog && mEventLog->IsReady();
  if (mHistoryLog) mHistoryLog->ChangeMaxDays(historyDays);
  if (mEventLog) mEventLog->ChangeCleaningParameters(eventDays);
  WriteHeldEvents(wasReady);
}

// The events that came before the event file knew its folder and age wait in back-up files (the
// senders' and the service's own): once it knows both they are written at once, not only at the
// logger's next start.
void GQXLogReceiver::WriteHeldEvents(bool wasReady) {
  // wasReady is also false when there is no event file, so the pointer is tested again before it
  // is used.
  if (wasReady || !mEventLog || !mEventLog->IsReady()) return;
  GQXLogLocalTransport::ReplayBackupFiles();
}

void GQXLogReceiver::ChangeUnits(int unit) {
  if (mMailLog) mMailLog->SetUnit(unit);
}

void GQXLogReceiver::ChangeLogLanguage(const GString& language) {
  if (mMailLog) mMailLog->SetLanguage(language);
}

void GQXLogReceiver::ChangeLogEmail(const GString& address) {
  // An empty address switches mailing off. The flag is set even without a mailer, which is why the
  // intakes test both.
  mMustMail = !address.IsEmpty();
  if (mMailLog) mMailLog->SetToAddress(address);
}

void GQXLogReceiver::ChangeUserInformation(const GString& address) {
  if (mMailLog) mMailLog->SetFromAddress(address);
}

void GQXLogReceiver::ChangeLogMailSettings(const GQXCSmtpSettings& settings) {
  if (mMailLog) mMailLog->SetSettings(settings);
}

void GQXLogReceiver::PrintStatus(GQXCDumpStream& out) const {
  out << "\nGQXLogReceiver\n--------------\n";
  out << "Address = " << PointerText(this) << "\n";
  // The pointer is printed even when null, so the dump shows which sink could not be made.
  out << "mEventLog = " << PointerText(mEventLog.get()) << "\n";
  if (mEventLog) mEventLog->PrintStatus(out);
  out << "mHistoryLog = " << PointerText(mHistoryLog.get()) << "\n";
  if (mHistoryLog) mHistoryLog->PrintStatus(out);
  out << "mMailLog = " << PointerText(mMailLog.get()) << "\n";
  if (mMailLog) mMailLog->PrintStatus(out);
  out << "mMustMail = " << (mMustMail ? "true" : "false") << "\n";
}

GQXLogReceiver* GetLogReceiver() { return gReceiver; }

void SetLogReceiver(GQXLogReceiver* receiver) {
  GQXLogReceiver* previous = gReceiver;
  // The new pointer is in place before the old receiver is deleted, so GetLogReceiver does not
  // hand out one that is being destroyed. Setting the same receiver again deletes nothing.
  gReceiver = receiver;
  if (previous != nullptr && previous != receiver) delete previous;
}
