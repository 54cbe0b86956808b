#pragma once

#include <cstdint>
#include <memory>

#include "base/signal/GReceiver.h"
#include "common/job/GQXCLogHistory.h"
#include "common/job/GQXCLogMessage.h"

class GBuffer;
class GDateTime;
class GPathName;
class GQXCDumpStream;
class GQXCSmtpSettings;
class GQXLogToFile;
class GQXLogToHistory;
class GQXLogToMail;
class GString;
template <class T>
class GTable;

// The hub of the logger process: takes in the special events (signal 19) and the history
// entries (signal 20), hands them to its three sinks (the event file, the job history, the
// mailer), tells every running monitor that events arrived, and passes the settings of the
// service's Change operations on. A sink that cannot be made is left out for the life of the
// process. Main thread only (the service's Subscribe and count under the process lock).
class GQXLogReceiver : public GReceiver<GQXCLogMessage>,
                       public GReceiver<GQXCLogHistory>,
                       public GReceiver<GEmptyMessage> {
 public:
  GQXLogReceiver();
  ~GQXLogReceiver() override;

  // The special-event intake.
  void NewEventsAvailable(int number, GQXCLogMessage& event);
  // The history intake.
  void ReceiveHistory(int number, GQXCLogHistory& entry);
  void Receive(int number, GQXCLogMessage& event) override { NewEventsAvailable(number, event); }
  void Receive(int number, GQXCLogHistory& entry) override { ReceiveHistory(number, entry); }
  // The main loop's second: records that waited for room are written once there is room, also
  // while no further event comes.
  void Receive(int number, GEmptyMessage& message) override;
  void LogHistories(const GTable<GQXCLogHistory>& entries);

  // The intakes in two halves, for the service, which answers its caller only once an entry or
  // an event is safe on disk and leaves what takes longer (the monitors, the mail) to the main
  // thread. StoreHistory: the id of the new row, 0 when an identical one is stored already (or
  // there is no job history), -1 when it could not be stored. StoreEvent: false when the event could not be kept yet (the
  // event file does not know its folder or its age yet), so that the sender keeps it.
  int64_t StoreHistory(const GQXCLogHistory& entry);
  void PushHistory(int64_t id);
  bool StoreEvent(const GQXCLogMessage& event);
  void SpreadEvent(const GQXCLogMessage& event);

  // 0 subscribed, 2 no history.
  int Subscribe(const GBuffer& instanceID);
  int GetHistoryCount();
  GDateTime GetLastEventDate() const;
  void SendEventHistory(const GBuffer& instanceID, const GDateTime& since);
  void Unsubscribe(const GBuffer& instanceID);
  void RemoveLogs(const GTable<int64_t>& ids);
  void ChangeFolder(const GPathName& folder);
  void ChangeCleaningParameters(int eventDays, int historyDays);
  void ChangeUnits(int unit);
  void ChangeLogLanguage(const GString& language);
  void ChangeLogEmail(const GString& address);
  void ChangeUserInformation(const GString& address);
  void ChangeLogMailSettings(const GQXCSmtpSettings& settings);

  void PrintStatus(GQXCDumpStream& out) const;

  GQXLogToFile* GetEventLog() const { return mEventLog.get(); }
  GQXLogToHistory* GetHistoryLog() const { return mHistoryLog.get(); }
  GQXLogToMail* GetMailLog() const { return mMailLog.get(); }
  bool GetMustMail() const { return mMustMail; }

 private:
  void WriteHeldEvents(bool wasReady);

  std::unique_ptr<GQXLogToFile> mEventLog;
  std::unique_ptr<GQXLogToHistory> mHistoryLog;
  std::unique_ptr<GQXLogToMail> mMailLog;
  bool mMustMail;
};

// The process's receiver (owned; the setter deletes the previous one).
GQXLogReceiver* GetLogReceiver();
void SetLogReceiver(GQXLogReceiver* receiver);
