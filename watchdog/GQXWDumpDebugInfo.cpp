#include "watchdog/GQXWDumpDebugInfo.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "server/GQXCDebugDump.h"
#include "server/GQXCDumpFile.h"
#include "server/GQXCDumpPrinters.h"
#include "server/GQXCDumpStream.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/frame/GQXFIMProxy.h"
#include "soap/frame/GQXJMProxy.h"
#include "soap/frame/GQXLPMProxy.h"
#include "soap/frame/GQXLPProxy.h"
#include "soap/frame/GQXLPSProxy.h"
#include "soap/frame/GQXLogProxy.h"
#include "watchdog/GQXWGlobals.h"
#include "watchdog/GQXWProcessMonitor.h"
#include "watchdog/GQXWWatchedProcess.h"

namespace {

const char kStatusFileName[] = "WatchdogStatusInfo.log";

GString Hex(const void* address) {
  char text[32];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
  return GString(text);
}

GString Text(const GBuffer& bytes) { return GQXCSoapText::ToString(GQXCSoapText::FromBuffer(bytes)); }

void WriteIntTable(GQXCDumpStream& out, const GTable<int32_t>& values) {
  for (int i = 0; i < values.Count(); ++i) out << "\n\t" << static_cast<int>(values[i]);
  out << "\n";
}

void WriteStringTable(GQXCDumpStream& out, const GTable<GString>& texts) {
  for (int i = 0; i < texts.Count(); ++i) out << "\n\t" << texts[i];
  out << "\n";
}

void WriteBlockHead(GQXCDumpStream& out, const char* name, int dashes, const void* address) {
  out << "\n" << name << "\n" << GString(std::string(static_cast<size_t>(dashes), '-').c_str()) << "\n";
  out << "Address = " << Hex(address) << "\n";
}

// The relay of the request to one service: a fresh proxy per call; a call that fails adds its
// line to the status report, and the relay goes on.
template <class Proxy>
void Relay(GAutoPtr<Proxy> proxy, const std::string& folder, GQXCSoap::GQXCTriState triState,
           const GString& failureText, GQXCDumpStream& failures) {
  int result = 0;
  if (proxy.Get() == nullptr) return;
  if (proxy->DumpDebugInfo(folder, triState, result) != 0) {
    failures << failureText << GQXCSoapText::FaultText(proxy->GetContext()) << "\n";
  }
}

class WatchdogDump : public GQXCDebugDump {
 public:
  explicit WatchdogDump(int triState) : GQXCDebugDump("Watchdog", "GQXW"), mTriState(triState) {}

 protected:
  void WriteStatus(GQXCDumpStream& out) override {
    GQXWDumpWriters::WriteProcessMonitor(out, GetProcessMonitor());
    GQXWDumpWriters::WriteRunningServices(out, GetRunningServices());
  }

  GString GetTimeText() const override {
    GString text;
    GDateTime().ToPdfDateString(text);
    return text;
  }

  bool WritesSupportInfoLog() const override { return false; }

  // Runs once the status report is in the file.
  void WriteExtraFiles(const GString& folder) override {
    GQXCRunningServices* services = GetRunningServices();
    GQXCProxyManager* proxies = GetProxyManager();
    if (services == nullptr || proxies == nullptr) return;
    const std::string wireFolder = GQXCSoapText::FromString(folder);
    const auto triState = static_cast<GQXCSoap::GQXCTriState>(mTriState);
    const GBuffer none;
    GQXCDumpStream failures;
    auto running = [&](const char* name) { return services->Contains(GBuffer(name), none); };

    if (running(GQXCServiceNames::kFolderInputMonitor)) {
      Relay(proxies->GetFolderInputMonitorProxy(), wireFolder, triState,
            GString("error while sending DumpDebugInfo to input monitor: "), failures);
    }
    if (running(GQXCServiceNames::kEngine)) {
      Relay(proxies->GetEngineProxy(), wireFolder, triState, GString("error while sending DumpDebugInfo to engine: "),
            failures);
    }
    if (running(GQXCServiceNames::kJobManager)) {
      Relay(proxies->GetJobManagerProxy(), wireFolder, triState,
            GString("error while sending DumpDebugInfo to JobManager: "), failures);
    }
    GTable<GBuffer> processors;
    services->GetInstanceIDs(GBuffer(GQXCServiceNames::kLibProcessor), processors);
    for (int i = 0; i < processors.Count(); ++i) {
      GString text("error while sending DumpDebugInfo to Librprocessor ");
      text += Text(processors[i]);
      text += GString(": ");
      Relay(proxies->GetLibProcessorProxy(processors[i]), wireFolder, triState, text, failures);
    }
    if (running(GQXCServiceNames::kLibProcessManager)) {
      Relay(proxies->GetLibProcessManagerProxy(), wireFolder, triState,
            GString("error while sending DumpDebugInfo to LibProcessManager: "), failures);
    }
    if (running(GQXCServiceNames::kLibProcessScheduler)) {
      Relay(proxies->GetLibProcessSchedulerProxy(), wireFolder, triState,
            GString("error while sending DumpDebugInfo to LibProcessScheduler: "), failures);
    }
    if (running(GQXCServiceNames::kCleaner)) {
      Relay(proxies->GetCleanerProxy(), wireFolder, triState, GString("error while sending DumpDebugInfo to Cleaner: "),
            failures);
    }
    if (running(GQXCServiceNames::kLogger)) {
      Relay(proxies->GetLoggerProxy(), wireFolder, triState, GString("error while sending DumpDebugInfo to Logger: "),
            failures);
    }
    if (!failures.GetText().IsEmpty()) GQXCDumpFile::Append(folder, kStatusFileName, failures.GetText());
  }

 private:
  int mTriState;
};

}  // namespace

namespace GQXWDumpWriters {

void WriteProcessMonitor(GQXCDumpStream& out, const GQXWProcessMonitor* monitor) {
  WriteBlockHead(out, "GQXWProcessMonitor", 18, monitor);
  if (monitor == nullptr) return;
  out << "mStatus = " << monitor->GetStatus() << "\n";
  out << "mProcessesNameStringIDsUI = ";
  WriteIntTable(out, monitor->GetProcessesNameStringIDsUI());
  out << "mTypeProcessesUI = " << monitor->GetTypeProcessesUI() << "\n";
  out << "mWatchedProcesses = ";
  const GTable<GQXWWatchedProcess*>& processes = monitor->GetWatchedProcesses();
  for (int i = 0; i < processes.Count(); ++i) {
    out << "\n\t";
    WriteWatchedProcess(out, processes[i]);
  }
  out << "\n";
  out << "mStringIDsProcessesInError = ";
  WriteIntTable(out, monitor->GetStringIDsProcessesInError());
  out << "mPingInterval = " << monitor->GetPingInterval() << "\n";
  out << "mNumberOfLibProcessors = " << monitor->GetNumberOfLibProcessors() << "\n";
}

void WriteWatchedProcess(GQXCDumpStream& out, GQXWWatchedProcess* process) {
  WriteBlockHead(out, "GQXWWatchedProcess", 18, process);
  if (process == nullptr) return;
  out << "mProcessName = " << Text(process->GetProcessName()) << "\n";
  out << "mProcessNameStringID = " << process->GetProcessNameStringID() << "\n";
  out << "mInstanceID = " << Text(process->GetInstanceID()) << "\n";
  out << "mExecutablePath = " << process->GetExecutablePath().GetNativePath() << "\n";
  out << "mArgs = ";
  WriteStringTable(out, process->GetArguments());
  out << "mServices = ";
  GQXCDumpPrinters::WriteBufferTable(out, process->GetServices());
  out << "mNumberOfStarts = " << process->GetNumberOfStarts() << "\n";
  out << "mMaxNumberOfRestarts = " << process->GetMaxNumberOfRestarts() << "\n";
  out << "mTimeSinceFirstRestart = " << static_cast<int>(process->GetTimeSinceFirstRestart()) << "\n";
  out << "mResetRestartCountPeriod = " << process->GetResetRestartCountPeriod() << "\n";
  out << "mOptional = " << process->IsOptional() << "\n";
  out << "mNeedsWatch = " << process->NeedsWatch() << "\n";
  out << "mFinished = " << process->IsFinished() << "\n";
  out << "mProcessID = " << process->GetProcessID() << "\n";
  out << "mExternalProcess.IsRunning() = " << process->IsProcessRunning() << "\n";
  out << "mPriority = " << process->GetPriority() << "\n";
}

void WriteRunningServices(GQXCDumpStream& out, const GQXCRunningServices* services) {
  WriteBlockHead(out, "GQXCRunningServices", 19, services);
  if (services == nullptr) return;
  out << "mListeners.GetCount() = " << services->GetObserverCount() << "\n";
  out << "mRunningServices = ";
  GHashTableIterator<GQXCServiceKey, GQXCRunningService> it(services->GetServices());
  while (it.Next()) {
    out << "\n\tServiceName: " << Text(it.Key().GetServiceName()) << " - InstanceID: " << Text(it.Key().GetInstanceID())
        << " - ProcessID: " << it.Value().mProcessID << " - Port: " << it.Value().mCurrentPort;
  }
  out << "\n";
}

}  // namespace GQXWDumpWriters

void GQXWDumpDebugInfo(const GString& logFolder, int triState) {
  const int known = triState == GQXCDebugDump::eLatent || triState == GQXCDebugDump::eOn ? triState : GQXCDebugDump::eOff;
  WatchdogDump(known).Dump(logFolder, known);
}
