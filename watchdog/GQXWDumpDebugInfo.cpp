/*
 * Produces the watchdog's own debug report and then asks the other running services for theirs.
 * GQXWDumpDebugInfo runs in two phases: under the process lock, Dump has the status written and
 * WriteExtraFiles collects one Relay per running service, each owning a ready-made proxy; after
 * the lock is released, the relays are called one after the other. The relays live in the
 * WatchdogDump object, which therefore has to outlast the calls. Failed calls are gathered in one
 * text and appended to the status file last. The writers in GQXWDumpWriters only read the objects
 * handed to them and rely on their caller for locking.
 */
#include "watchdog/GQXWDumpDebugInfo.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/holder/GAutoPtr.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/thread/GCriticalSectionLock.h"
#include "base/time/GDateTime.h"
#include "server/GQXCDebugDump.h"
#include "server/GQXCDumpFile.h"
#include "server/GQXCDumpPrinters.h"
#include "server/GQXCDumpStream.h"
#include "server/GQXCMainLoop.h"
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

// Has to name the file the status report goes to, so that the failure lines land behind that
// report.
const char kStatusFileName[] = "WatchdogStatusInfo.log";

// Pads to sixteen upper-case digits: 0x1A2B becomes 0000000000001A2B and null becomes sixteen
// zeros. A 64-bit address needs 17 bytes with its end mark, so the buffer has room to spare.
GString Hex(const void* address) {
  char text[32];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
  return GString(text);
}

GString Text(const GBuffer& bytes) { return GQXCSoapText::ToString(GQXCSoapText::FromBuffer(bytes)); }

// Puts each value on a tabbed line of its own, below the label the caller has written. An empty
// table adds just the line end, so the next label still starts on a new line.
void WriteIntTable(GQXCDumpStream& out, const GTable<int32_t>& values) {
  for (int i = 0; i < values.Count(); ++i) out << "\n\t" << static_cast<int>(values[i]);
  out << "\n";
}

void WriteStringTable(GQXCDumpStream& out, const GTable<GString>& texts) {
  for (int i = 0; i < texts.Count(); ++i) out << "\n\t" << texts[i];
  out << "\n";
}

// The caller gives the length of the underline, which is not derived from the name: 18 for
// GQXWProcessMonitor, 19 for GQXCRunningServices. It must not be negative, since it is cast to
// size_t.
void WriteBlockHead(GQXCDumpStream& out, const char* name, int dashes, const void* address) {
  out << "\n" << name << "\n" << GString(std::string(static_cast<size_t>(dashes), '-').c_str()) << "\n";
  out << "Address = " << Hex(address) << "\n";
}

// The relay of the request to one service, prepared under the process lock with the proxy made
// from the running-services table, and made without it.
class Relay {
 public:
  // Relays are deleted through this base type, so the destructor must be virtual for a ProxyRelay
  // to release its proxy.
  virtual ~Relay() = default;
  // A call that fails adds its line to the failures.
  virtual void Call(const std::string& folder, GQXCSoap::GQXCTriState triState, GQXCDumpStream& failures) = 0;
};

// Lets proxies of different types stand in one list. A proxy type needs just DumpDebugInfo and
// GetContext to fit.
template <class Proxy>
class ProxyRelay : public Relay {
 public:
  ProxyRelay(GAutoPtr<Proxy> proxy, const GString& failureText) : mProxy(std::move(proxy)), mFailureText(failureText) {}
  void Call(const std::string& folder, GQXCSoap::GQXCTriState triState, GQXCDumpStream& failures) override {
    int result = 0;
    // Without a proxy there is nothing to call, and no failure line is added.
    if (mProxy.Get() == nullptr) return;
    // The return code alone decides, with 0 for success; the result value is not looked at. The
    // fault text comes from the context of the same proxy, so it is read before that proxy is used
    // again.
    if (mProxy->DumpDebugInfo(folder, triState, result) != 0)
      failures << mFailureText << GQXCSoapText::FaultText(mProxy->GetContext()) << "\n";
  }

 private:
  GAutoPtr<Proxy> mProxy;
  GString mFailureText;
};

using Relays = std::vector<std::unique_ptr<Relay>>;

// Deduces the proxy type from the argument and takes over the proxy. Relays are called in the
// order they are added here.
template <class Proxy>
void AddRelay(Relays& relays, GAutoPtr<Proxy> proxy, const GString& failureText) {
  relays.push_back(std::make_unique<ProxyRelay<Proxy>>(std::move(proxy), failureText));
}

// Supplies the watchdog's parts of the dump to the base class, and keeps the relays for the caller
// to run afterwards.
class WatchdogDump : public GQXCDebugDump {
 public:
  WatchdogDump() : GQXCDebugDump("Watchdog", "GQXW") {}

  // The relays the last dump prepared, in their fixed order.
  Relays& GetRelays() { return mRelays; }

 protected:
  // Either object may still be null; its writer then stops after the address line.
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

  // Runs once the status report is in the file: a relay for every running service the request
  // goes on to.
  void WriteExtraFiles(const GString&) override {
    GQXCRunningServices* services = GetRunningServices();
    GQXCProxyManager* proxies = GetProxyManager();
    // Without the table or the proxy manager no relay is made, and the request ends with the
    // watchdog's own report.
    if (services == nullptr || proxies == nullptr) return;
    const GBuffer none;
    // Looks for the entry with an empty instance id, which suits services that run once. The lib
    // processors are told apart by their instance ids and are listed separately below.
    auto running = [&](const char* name) { return services->Contains(GBuffer(name), none); };

    if (running(GQXCServiceNames::kFolderInputMonitor)) {
      AddRelay(mRelays, proxies->GetFolderInputMonitorProxy(),
               GString("error while sending DumpDebugInfo to input monitor: "));
    }
    if (running(GQXCServiceNames::kEngine))
      AddRelay(mRelays, proxies->GetEngineProxy(), GString("error while sending DumpDebugInfo to engine: "));
    if (running(GQXCServiceNames::kJobManager))
      AddRelay(mRelays, proxies->GetJobManagerProxy(), GString("error while sending DumpDebugInfo to JobManager: "));
    GTable<GBuffer> processors;
    services->GetInstanceIDs(GBuffer(GQXCServiceNames::kLibProcessor), processors);
    // One relay for each registered instance. The id goes into the failure text, so instance 2 is
    // reported as "Librprocessor 2: " followed by the fault.
    for (int i = 0; i < processors.Count(); ++i) {
      GString text("error while sending DumpDebugInfo to Librprocessor ");
      text += Text(processors[i]);
      text += GString(": ");
      AddRelay(mRelays, proxies->GetLibProcessorProxy(processors[i]), text);
    }
    if (running(GQXCServiceNames::kLibProcessManager)) {
      AddRelay(mRelays, proxies->GetLibProcessManagerProxy(),
               GString("error while sending DumpDebugInfo to LibProcessManager: "));
    }
    if (running(GQXCServiceNames::kLibProcessScheduler)) {
      AddRelay(mRelays, proxies->GetLibProcessSchedulerProxy(),
               GString("error while sending DumpDebugInfo to LibProcessScheduler: "));
    }
    if (running(GQXCServiceNames::kCleaner))
      AddRelay(mRelays, proxies->GetCleanerProxy(), GString("error while sending DumpDebugInfo to Cleaner: "));
    if (running(GQXCServiceNames::kLogger))
      AddRelay(mRelays, proxies->GetLoggerProxy(), GString("error while sending DumpDebugInfo to Logger: "));
  }

 private:
  Relays mRelays;
};

}  // namespace

namespace GQXWDumpWriters {

// Reads the live monitor and its process list, so the caller must keep both from changing
// meanwhile, as GQXWDumpDebugInfo does with the process lock.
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
    // Writes a complete block with its own heading for each row, and a null row still shows its
    // heading and address.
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
  // The cast cuts off any fraction, so 12.7 would be written as 12.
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
  // The entries come in the hash table's order, so their lines should not be expected in a fixed
  // sequence. Next has to be called before the first Key or Value.
  GHashTableIterator<GQXCServiceKey, GQXCRunningService> it(services->GetServices());
  while (it.Next()) {
    out << "\n\tServiceName: " << Text(it.Key().GetServiceName()) << " - InstanceID: " << Text(it.Key().GetInstanceID())
        << " - ProcessID: " << it.Value().mProcessID << " - Port: " << it.Value().mCurrentPort;
  }
  out << "\n";
}

}  // namespace GQXWDumpWriters

void GQXWDumpDebugInfo(const GString& logFolder, int triState) {
  // Any value but latent or on becomes off, so 7 and -1 both count as 0. The watchdog and its
  // peers get this same value and so agree on the state.
  const int known = triState == GQXCDebugDump::eLatent || triState == GQXCDebugDump::eOn ? triState : GQXCDebugDump::eOff;
  WatchdogDump dump;
  {
    // Covers the reading of the monitor and the table and the making of the proxies. The dump
    // object is declared outside this block so that its relays survive the release of the lock.
    GCriticalSectionLock hold(GetProcessCriticalSection());
    dump.Dump(logFolder, known);
  }
  // The peers are called without the process lock: one that hangs until its time-out must not
  // hold up the main loop's pings and restarts meanwhile.
  Relays& relays = dump.GetRelays();
  if (relays.empty()) return;
  // One try spans the loop and the append: a call that returns an error code lets the next relay
  // run, while an exception ends the relaying.
  try {
    const std::string wireFolder = GQXCSoapText::FromString(logFolder);
    // The value is cast, not mapped, so the SOAP enum must number its states as the dump's
    // constants do.
    const auto wireState = static_cast<GQXCSoap::GQXCTriState>(known);
    GQXCDumpStream failures;
    for (const std::unique_ptr<Relay>& relay : relays) relay->Call(wireFolder, wireState, failures);
    // The status file is touched again only if a call failed, and then with all failure lines in a
    // single append.
    if (!failures.GetText().IsEmpty()) GQXCDumpFile::Append(logFolder, kStatusFileName, failures.GetText());
  } catch (const GException&) {
    // A dump never raises: what cannot be relayed or written is left out.
  } catch (const std::exception&) {
  }
}
