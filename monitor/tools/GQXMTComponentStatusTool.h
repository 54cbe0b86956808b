#pragma once

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/signal/GReceiver.h"
#include "monitor/tools/GQXMTToolBase.h"

class GBuffer;
class GString;

// Which server components run, counted from the running-services table the watchdog pushes, and
// what the watchdog reports of itself. Events: 10 a status push, 11 + component when the first
// instance of a component appears, 21 + component when its last one goes. While the logger runs,
// the back-up files of the central log are sent to it, one per tick.
class GQXMTComponentStatusTool : public GQXMTToolBase, public GReceiver<GEmptyMessage> {
 public:
  enum Component : int {
    eWatchDog = 0,
    eEngine = 1,
    eCleaner = 2,
    eFolderInputMonitor = 3,
    eJobManager = 4,
    eLibProcessManager = 5,
    eLibProcessScheduler = 6,
    eMonitor = 7,
    eLibProcessor = 8,
    eLogger = 9,
    eComponentCount = 10
  };
  enum Status : int { eOK = 0, eInternalError = 1, eRecovering = 2, eStarting = 3, eWaiting = 4, eWatchdogGone = 5 };
  enum Event : int { eStatusEvent = 10, eComponentUpEvent = 11, eComponentDownEvent = 21 };

  GQXMTComponentStatusTool();
  ~GQXMTComponentStatusTool() override;

  // -1 for a name that is no component.
  static int ComponentOf(const GBuffer& serviceName);
  // The string id of the component's display name.
  static int DisplayNameID(int component);

  bool IsComponentRunning(int component) const { return mRunning.Contains(component); }
  int GetRunningCount(int component) const;
  bool IsWatchdogOK() const { return mStatus == eOK; }
  // The display names of the reported processes, in order; answers the status code.
  int GetWatchdogStatus(GTable<GString>& names) const;
  // The line the views show for codes 0 to 4 (code 5 each view shows its own way).
  void GetStatusText(GString& text) const;

  virtual void ServiceAdded(const GBuffer& serviceName, const GBuffer& instanceID);
  virtual void ServiceRemoved(const GBuffer& serviceName, const GBuffer& instanceID);
  // The status as the callback maps it (Starting 0, Running 1, Quitting 2, QuittingBeforeRestart 3,
  // Quit 4); waitingFor tells that the processes are waited for rather than in error.
  void WatchdogStatusChanged(int status, bool waitingFor, const GTable<int>& processNameIDs);

  // The log drain.
  void Receive(int number, GEmptyMessage& message) override;

 private:
  void SetDraining(bool on);

  GHashTable<int, int> mRunning;
  int mStatus;
  GTable<int> mReported;
  bool mDraining;
};
