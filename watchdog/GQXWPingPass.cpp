// The process monitor's periodic check pass and the ping pass at its beginning.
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

// A call that fails for any reason (refused, timed out, a fault) is no answer.
template <class Proxy>
bool Answers(GAutoPtr<Proxy> proxy, int timeoutSeconds) {
  if (proxy.Get() == nullptr) return false;
  if (timeoutSeconds > 0) GQXWLimitCallTime(*proxy, timeoutSeconds);
  GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
  return proxy->Ping(pong) == SOAP_OK && pong == GQXCSoap::eGQXCgSoapControl_Pong;
}

bool Is(const GBuffer& name, const char* wanted) { return GBufferEqual(name, GBuffer(wanted)); }

GString Ascii(const GBuffer& bytes) { return GString(bytes, GEncoding::GetASCII()); }

void AppendUnique(GTable<int32_t>& list, int32_t id) {
  if (list.Find(id) < 0) list.Append(id);
}
}  // namespace

bool PingComponent(const GBuffer& processName, const GBuffer& instanceID, int timeoutSeconds) {
  GQXCProxyManager* manager = GetProxyManager();
  const int t = timeoutSeconds;
  if (Is(processName, GQXWProcessMonitor::kCleaner)) return manager && Answers(manager->GetCleanerProxy(), t);
  if (Is(processName, GQXWProcessMonitor::kEngine))
    return manager && Answers(manager->GetEngineProxy(), t) && Answers(manager->GetJobManagerProxy(), t) &&
           Answers(manager->GetLibProcessSchedulerProxy(), t);
  if (Is(processName, GQXWProcessMonitor::kFolderInputMonitor))
    return manager && Answers(manager->GetFolderInputMonitorProxy(), t);
  if (Is(processName, GQXWProcessMonitor::kLibProcessMgr))
    return manager && Answers(manager->GetLibProcessManagerProxy(), t);
  if (Is(processName, GQXWProcessMonitor::kLibProcessor))
    return manager && Answers(manager->GetLibProcessorProxy(instanceID), t);
  if (Is(processName, GQXWProcessMonitor::kLogger)) return manager && Answers(manager->GetLoggerProxy(), t);
  // The site script and anything else serve nothing to ask.
  return true;
}

void GQXWProcessMonitor::PingProcesses() {
  // While quitting, the quit's own time limit deals with a process that does not answer; a Ping
  // would only hold up the quit.
  if (mPingInterval <= 0 || mPingStopwatch.GetSeconds() <= mPingInterval || IsQuitting()) return;
  for (GQXWWatchedProcess* process : mWatchedProcesses) {
    if (!process->AreServicesRegistered()) continue;
    // A hung process holds the main thread for as long as its Ping waits: the ping's time-out
    // is short, and three failures over the failure window still tell a slow process from a hung one.
    if (PingComponent(process->GetProcessName(), process->GetInstanceID(), kPingTimeoutSeconds)) {
      process->PingAnswered();
      continue;
    }
    const int failed = process->CountFailedPing();
    {
      GString line("GQXWProcessMonitor::PingProcesses: ");
      line += Ascii(process->GetProcessName());
      line += GString(" ");
      line += Ascii(process->GetInstanceID());
      line += GString(" did not pong (");
      line += GString(failed);
      line += GString(" in a row)\n");
      GQXCDebugOutput::Write(line);
    }
    if (failed < kFailedPingsBeforeRestart || process->GetSecondsSinceFirstFailedPing() < mPingFailureWindow) continue;
    if (!process->Kill()) {
      GString line("GQXWProcessMonitor::PingProcesses: could not end ");
      line += Ascii(process->GetProcessName());
      line += GString(" ");
      line += Ascii(process->GetInstanceID());
      line += GString(" although it doesn't pong\n");
      GQXCDebugOutput::Write(line);
    }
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
    if (!quitting && mStatus != kQuit && table != nullptr && table->RemoveServicesOfProcess(process->GetProcessID())) {
      servicesRemoved = true;
      crashed.Append(process->GetProcessNameStringID());
    }
    if (process->IsFinished() || quitting) {
      WriteComponentPID(name, instance, -1);
      if (mStatus == kQuitting || process->IsFinished()) {
        mWatchedProcesses.RemoveAt(i);
        delete process;
      }
    } else if (process->Start()) {
      WriteComponentPID(name, instance, process->GetProcessID(), process->GetStartTime());
      waiting.Append(process->GetProcessNameStringID());
    } else {
      WriteComponentPID(name, instance, -1);
      AppendUnique(mStringIDsProcessesInError, process->GetProcessNameStringID());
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
}
