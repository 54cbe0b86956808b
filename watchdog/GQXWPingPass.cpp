// The process monitor's periodic check pass and the ping pass at its beginning.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "base/encoding/GEncoding.h"
#include "base/holder/GAutoPtr.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/frame/GQXFIMProxy.h"
#include "soap/frame/GQXJMProxy.h"
#include "soap/frame/GQXLPMProxy.h"
#include "soap/frame/GQXLPProxy.h"
#include "soap/frame/GQXLPSProxy.h"
#include "soap/frame/GQXLogProxy.h"
#include "watchdog/GQXWProcessMonitor.h"
#include "watchdog/GQXWServiceLocator.h"
#include "watchdog/GQXWSoapCalls.h"
#include "watchdog/GQXWWatchedProcess.h"

namespace {
constexpr int32_t kEventRestarted = 40700031;
constexpr int32_t kEventGivenUp = 40700065;
constexpr int32_t kEventNoRestartAllowed = 40700066;

// A call that fails for any reason (refused, timed out, a fault) is no answer.
// One Ping of a service, made later on the outbox's worker: true when it was answered.
using Pinger = std::function<bool()>;

template <class Proxy>
void AddPinger(std::vector<Pinger>& pingers, GAutoPtr<Proxy> made, int timeoutSeconds) {
  if (made.Get() == nullptr) {
    pingers.emplace_back([] { return false; });
    return;
  }
  if (timeoutSeconds > 0) GQXWLimitCallTime(*made, timeoutSeconds);
  std::shared_ptr<Proxy> proxy(made.Release());
  pingers.emplace_back([proxy] {
    GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
    return proxy->Ping(pong) == SOAP_OK && pong == GQXCSoap::eGQXCgSoapControl_Pong;
  });
}

bool Is(const GBuffer& name, const char* wanted) { return GBufferEqual(name, GBuffer(wanted)); }

// The Pings of every service of the process, with proxies made now (on the main thread, which
// owns the running-services table); none for a process that serves nothing to ask.
std::vector<Pinger> PingersOf(const GBuffer& processName, const GBuffer& instanceID, int t) {
  std::vector<Pinger> pingers;
  GQXCProxyManager* manager = GetProxyManager();
  if (manager == nullptr) {
    pingers.emplace_back([] { return false; });
    return pingers;
  }
  if (Is(processName, GQXWProcessMonitor::kCleaner)) {
    AddPinger(pingers, manager->GetCleanerProxy(), t);
  } else if (Is(processName, GQXWProcessMonitor::kEngine)) {
    AddPinger(pingers, manager->GetEngineProxy(), t);
    AddPinger(pingers, manager->GetJobManagerProxy(), t);
    AddPinger(pingers, manager->GetLibProcessSchedulerProxy(), t);
  } else if (Is(processName, GQXWProcessMonitor::kFolderInputMonitor)) {
    AddPinger(pingers, manager->GetFolderInputMonitorProxy(), t);
  } else if (Is(processName, GQXWProcessMonitor::kLibProcessMgr)) {
    AddPinger(pingers, manager->GetLibProcessManagerProxy(), t);
  } else if (Is(processName, GQXWProcessMonitor::kLibProcessor)) {
    AddPinger(pingers, manager->GetLibProcessorProxy(instanceID), t);
  } else if (Is(processName, GQXWProcessMonitor::kLogger)) {
    AddPinger(pingers, manager->GetLoggerProxy(), t);
  }
  return pingers;
}

bool PingAll(const std::vector<Pinger>& pingers) {
  for (const Pinger& ping : pingers)
    if (!ping()) return false;
  return true;
}

// How the Pings of one process went, from the outbox's worker to the main thread.
struct PingResult {
  std::string peer;
  int processID;
  GQXCOutbox::Outcome outcome;
};
struct PingResults {
  std::mutex lock;
  std::vector<PingResult> results;
};
// Never freed: a worker left to end by itself after the outbox's end may still report.
PingResults& Results() {
  static PingResults* results = new PingResults;
  return *results;
}

std::string PingPeer(const GQXWWatchedProcess& process) {
  return "Ping " + GQXWPeerName(process.GetProcessName(), process.GetInstanceID());
}

GString Ascii(const GBuffer& bytes) { return GString(bytes, GEncoding::GetASCII()); }

void AppendUnique(GTable<int32_t>& list, int32_t id) {
  if (list.Find(id) < 0) list.Append(id);
}

// The process reached its start limit: the record says so and how it is started again.
void LogGivenUp(const GQXWWatchedProcess& process) {
  const int minutes = process.GetMinutesUntilStartAllowed();
  GQXCDataString event(minutes < 0 ? kEventNoRestartAllowed : kEventGivenUp);
  event.AddStringID(process.GetProcessNameStringID());
  if (minutes >= 0) {
    event.AddInt32(process.GetMaxNumberOfRestarts());
    event.AddInt32(process.GetResetRestartCountPeriod());
    event.AddInt32(minutes);
  }
  GQXCLogSupport::Log(event);
}
}  // namespace

bool PingComponent(const GBuffer& processName, const GBuffer& instanceID, int timeoutSeconds) {
  return PingAll(PingersOf(processName, instanceID, timeoutSeconds));
}

void GQXWProcessMonitor::PingAnswered(GQXWWatchedProcess& process, bool answered) {
  if (answered) {
    process.PingAnswered();
    return;
  }
  const int failed = process.CountFailedPing();
  {
    GString line("GQXWProcessMonitor::PingProcesses: ");
    line += Ascii(process.GetProcessName());
    line += GString(" ");
    line += Ascii(process.GetInstanceID());
    line += GString(" did not pong (");
    line += GString(failed);
    line += GString(" in a row)\n");
    GQXCDebugOutput::Write(line);
  }
  if (failed < kFailedPingsBeforeRestart || process.GetSecondsSinceFirstFailedPing() < mPingFailureWindow) return;
  if (!process.Kill()) {
    GString line("GQXWProcessMonitor::PingProcesses: could not end ");
    line += Ascii(process.GetProcessName());
    line += GString(" ");
    line += Ascii(process.GetInstanceID());
    line += GString(" although it doesn't pong\n");
    GQXCDebugOutput::Write(line);
  }
}

void GQXWProcessMonitor::TakePingResults() {
  std::vector<PingResult> results;
  {
    PingResults& pending = Results();
    std::lock_guard<std::mutex> hold(pending.lock);
    results.swap(pending.results);
  }
  for (const PingResult& result : results) {
    mPingsOut.erase(result.peer);
    // A Ping that was not made (the outbox ended) or whose process has been replaced since
    // says nothing of the process the row has now.
    if (result.outcome != GQXCOutbox::kTaken && result.outcome != GQXCOutbox::kFailed) continue;
    for (GQXWWatchedProcess* process : mWatchedProcesses)
      if (PingPeer(*process) == result.peer && process->GetProcessID() == result.processID)
        PingAnswered(*process, result.outcome == GQXCOutbox::kTaken);
  }
}

void GQXWProcessMonitor::PingProcesses() {
  TakePingResults();
  // While quitting, the quit's own time limit deals with a process that does not answer; a Ping
  // would only hold up the quit.
  if (mPingInterval <= 0 || mPingStopwatch.GetSeconds() <= mPingInterval || IsQuitting()) return;
  GQXCOutbox* outbox = GetWatchdogOutbox();
  for (GQXWWatchedProcess* process : mWatchedProcesses) {
    if (!process->AreServicesRegistered()) continue;
    std::vector<Pinger> pingers = PingersOf(process->GetProcessName(), process->GetInstanceID(), kPingTimeoutSeconds);
    if (outbox == nullptr) {
      PingAnswered(*process, PingAll(pingers));
      continue;
    }
    // The Pings go on a worker of the process's own, so a hung process holds up neither the main
    // thread nor the Pings of the others; a process whose Ping is still out is not asked again.
    const std::string peer = PingPeer(*process);
    if (!mPingsOut.insert(peer).second) continue;
    const int processID = process->GetProcessID();
    outbox->Post(
        peer, "Ping", [pingers] { return PingAll(pingers); },
        [peer, processID](GQXCOutbox::Outcome outcome) {
          PingResults& pending = Results();
          {
            std::lock_guard<std::mutex> hold(pending.lock);
            pending.results.push_back(PingResult{peer, processID, outcome});
          }
          GQXCScheduler::WakeMainThread();
        });
  }
  mPingStopwatch.Restart();
}

void GQXWProcessMonitor::EndProcessesLateToQuit() {
  const double seconds = mQuitStopwatch.GetSeconds();
  if (!IsQuitting() || seconds < kQuitGraceSeconds) return;
  for (int i = mWatchedProcesses.Count() - 1; i >= 0; --i) {
    GQXWWatchedProcess* process = mWatchedProcesses[i];
    if (!process->IsProcessRunning()) continue;
    GString line("GQXWProcessMonitor: ");
    line += Ascii(process->GetProcessName());
    line += GString(" ");
    line += Ascii(process->GetInstanceID());
    if (seconds >= kQuitGraceSeconds + kKillLimitSeconds) {
      // Not even SIGKILL ended it (a wait in the kernel): the watchdog ends without it, and a
      // later start adopts it if it still runs.
      if (mStatus != kQuitting) continue;
      line += GString(" could not be ended and is left behind\n");
      GQXCDebugOutput::Write(line);
      mWatchedProcesses.RemoveAt(i);
      delete process;
      continue;
    }
    line += GString(" did not quit in ");
    line += GString(static_cast<int>(seconds));
    line += GString(" seconds and is ended\n");
    GQXCDebugOutput::Write(line);
    process->Kill();
  }
}

void GQXWProcessMonitor::CheckProcesses() {
  PingProcesses();
  EndProcessesLateToQuit();

  GTable<int32_t> waiting;
  GTable<int32_t> crashed;
  GTable<GQXWWatchedProcess*> givenUp;
  bool servicesRemoved = false;
  const bool quitting = mStatus == kQuitting || mStatus == kQuittingBeforeRestart;
  GQXCRunningServices* table = GetRunningServices();
  // From the last row to the first: the processors start first and the site script last.
  for (int i = mWatchedProcesses.Count() - 1; i >= 0; --i) {
    GQXWWatchedProcess* process = mWatchedProcesses[i];
    const GBuffer& name = process->GetProcessName();
    const GBuffer& instance = process->GetInstanceID();
    if (process->IsRunning()) {
      if (quitting || !process->AreServicesRegistered()) waiting.Append(process->GetProcessNameStringID());
      continue;
    }
    const int id = process->GetProcessNameStringID();
    const bool ended =
        !quitting && mStatus != kQuit && table != nullptr && table->RemoveServicesOfProcess(process->GetProcessID());
    servicesRemoved = servicesRemoved || ended;
    const bool wasGivenUp = process->IsGivenUp();
    if (process->IsFinished() || quitting) {
      if (ended) crashed.Append(id);
      WriteComponentPID(name, instance, -1);
      if (mStatus == kQuitting || process->IsFinished()) {
        mWatchedProcesses.RemoveAt(i);
        delete process;
      }
    } else if (process->Start()) {
      if (ended) crashed.Append(id);
      WriteComponentPID(name, instance, process->GetProcessID(), process->GetStartTime());
      waiting.Append(id);
      // Its start count fell back: it runs again, and the monitors no longer show it in error.
      if (wasGivenUp && !IsAnotherRowGivenUp(*process)) mStringIDsProcessesInError.Remove(id);
    } else {
      WriteComponentPID(name, instance, -1);
      AppendUnique(mStringIDsProcessesInError, id);
      // The "restarted" record would not be true: the record of the give-up stands in its place,
      // once, and names how to start the process again.
      if (!wasGivenUp) givenUp.Append(process);
    }
  }

  if (mStatus == kStarting && waiting.Count() == 0) {
    mStatus = kRunning;
    if (mStringIDsProcessesInError.Count() > 0) {
      mTypeProcessesUI = kProcessesInError;
      mProcessesNameStringIDsUI.CopyFrom(mStringIDsProcessesInError);
    } else {
      mTypeProcessesUI = kProcessesWaitingFor;
      mProcessesNameStringIDsUI.RemoveAll();
    }
    SendWatchdogStatusUpdatesToMonitors(mStatus, mTypeProcessesUI, mProcessesNameStringIDsUI);
  } else if (mStatus == kQuittingBeforeRestart && waiting.Count() == 0) {
    SetStatusForAll(kStarting);
  } else {
    SetStatus(mStatus, waiting);
  }

  // Entries of processes the watchdog does not watch (the monitors') go as soon as their process
  // ends, or once they have not answered for a minute; pushing the table drops them from every
  // component's copy.
  const bool silentRemoved = RemoveSilentMonitors() && !quitting;
  if (!GQXWServiceLocator::DropEndedEntries() && (servicesRemoved || silentRemoved))
    GQXWServiceLocator::SendServiceStatusUpdates();
  if (servicesRemoved) {
    for (int32_t id : crashed) {
      GQXCDataString event(kEventRestarted);
      event.AddStringID(id);
      GQXCLogSupport::Log(event);
    }
  }
  // When the logger itself is given up on, the record waits in a back-up file, which the next
  // logger replays.
  for (const GQXWWatchedProcess* process : givenUp) LogGivenUp(*process);
}

bool GQXWProcessMonitor::IsAnotherRowGivenUp(const GQXWWatchedProcess& row) const {
  for (const GQXWWatchedProcess* process : mWatchedProcesses) {
    if (process != &row && process->IsGivenUp() &&
        process->GetProcessNameStringID() == row.GetProcessNameStringID())
      return true;
  }
  return false;
}
