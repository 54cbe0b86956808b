/*
 * Keeps a table of server processes alive: it starts them, pings them, restarts those that end or
 * stop answering, and takes them down on a quit. The constructor builds the rows and adopts
 * processes whose id and start time the session file holds. From then on repeated calls of
 * CheckProcesses drive the work and move the status from starting to running and through the
 * quitting states. Ping results come back from the outbox's workers through a locked list that the
 * main thread empties. Observers of the running-services table save its changes to the session
 * file and inform monitors that come up.
 */
#include "watchdog/GQXWProcessMonitor.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "base/container/GHashTable.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/holder/GAutoPtr.h"
#include "base/path/GPathName.h"
#include "base/prefs/GDictionary.h"
#include "base/prefs/GDictionaryText.h"
#include "base/prefs/GPrefs.h"
#include "base/prefs/GPrefsStore.h"
#include "base/process/GExternalProcess.h"
#include "base/process/GProcess.h"
#include "base/process/GProcessServices.h"
#include "base/stream/GByteSource.h"
#include "base/stream/GStringInputStream.h"
#include "base/text/GStringUtilities.h"
#include "base/text/GTextEscaping.h"
#include "base/text/GTextReader.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/frame/GQXFIMProxy.h"
#include "soap/frame/GQXJMProxy.h"
#include "soap/frame/GQXLPMProxy.h"
#include "soap/frame/GQXLPProxy.h"
#include "soap/frame/GQXLPSProxy.h"
#include "soap/frame/GQXLogProxy.h"
#include "soap/frame/GQXMUProxy.h"
#include "watchdog/GQXWPreferences.h"
#include "watchdog/GQXWServiceLocator.h"
#include "watchdog/GQXWSoapCalls.h"
#include "watchdog/GQXWWatchedProcess.h"

namespace {
constexpr int32_t kEventCannotAddProcess = 40700009;

constexpr int32_t kEngineStringID = 40720401;
constexpr int32_t kCleanerStringID = 40720402;
constexpr int32_t kFolderInputMonitorStringID = 40720403;
constexpr int32_t kLibProcessMgrStringID = 40720405;
// Shared by all processor rows, so an id in a status list stands for a kind of process and not for
// one row.
constexpr int32_t kLibProcessorStringID = 40720408;
constexpr int32_t kLoggerStringID = 40720409;

// The first four suffixes name settings in the start-up group of the preferences, the last two
// name values in the session file.
const char kStartSuffix[] = " Start";
const char kPathSuffix[] = " ApplicationPath";
const char kArgumentsSuffix[] = " ExtraArguments";
const char kOptionsSuffix[] = " WatchdogOptions";
const char kPIDSuffix[] = " PID";
const char kStartTimeSuffix[] = " PIDStartTime";

GBuffer Concat(const GBuffer& a, const char* b) {
  GBuffer out(a);
  out.Append(b, static_cast<int>(std::char_traits<char>::length(b)));
  return out;
}

// process name + suffix (+ " " + instance id).
GBuffer MakeKey(const GBuffer& processName, const char* suffix, const GBuffer& instanceID) {
  GBuffer key = Concat(processName, suffix);
  if (!instanceID.IsEmpty()) {
    key.Append(" ", 1);
    key.Append(instanceID.Data(), instanceID.Length());
  }
  return key;
}

GString Ascii(const GBuffer& bytes) { return GString(bytes, GEncoding::GetASCII()); }

// Parts separated by single blanks; a value that is one empty part gives none.
void SplitAtBlanks(const GString& value, GTable<GString>& parts) {
  parts.RemoveAll();
  GSplitString(value, GString(" "), parts, true);
  // Without this an empty arguments setting would start the process with one empty argument.
  if (parts.Count() == 1 && parts[0].IsEmpty()) parts.RemoveAll();
}

// The order counts: the same ids in another order are a different list, and SetStatus then sends
// an update.
bool SameList(const GTable<int32_t>& a, const GTable<int32_t>& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

void Trace(const GString& text) { GQXCDebugOutput::Write(text); }

GString Quoted(const GString& text) {
  // GQuoteString changes its argument in place, hence the copy.
  GString quoted(text);
  GQuoteString(quoted);
  return quoted;
}

// A text of the session file read back through the dictionary reader.
class TextSource {
 public:
  explicit TextSource(const GString& text)
      : mBytes(text.ToUTF8()), mInput(mBytes), mSource(&mInput, GByteSource::kTextChunkSize),
        mReader(&mSource, GEncoding::GetUTF8()) {}
  GTextReader& Reader() { return mReader; }

 private:
  // Each member is built over the one before it, and C++ initialises members in the order of
  // declaration, so this order must stay.
  GBuffer mBytes;
  GStringInputStream mInput;
  GByteSource mSource;
  GTextReader mReader;
};

// Carries the table to fill and the damage mark through the untyped pointer that the dictionary
// reader hands to its callback.
struct LoadTarget {
  GQXCRunningServicesMap* services;
  bool damaged;
};

GBuffer AsciiBytes(const GString& text) {
  GBuffer bytes;
  text.ConvertTo(bytes, GEncoding::GetASCII());
  return bytes;
}

// Takes one outer entry apart in the reverse order of SaveRunningServices: the key holds two
// quoted names with one character between them, the value is a dictionary block of its own. A key
// that cannot be parsed marks the load as damaged and adds nothing, while entries stored before it
// stay.
void StoreLoadedEntry(void* target, const GString& key, const GString& value) {
  LoadTarget& load = *static_cast<LoadTarget*>(target);
  TextSource keySource(key);
  GString serviceName;
  GString instanceID;
  GTextReader& keyReader = keySource.Reader();
  GBuffer separator;
  // The reads depend on each other's position in the text, and the || operators stop at the first
  // that fails. The separator is only skipped, not compared.
  if (!keyReader.ReadQuotedToken(serviceName) || keyReader.Read(separator, 1) != 1 ||
      !keyReader.ReadQuotedToken(instanceID)) {
    load.damaged = true;
    return;
  }
  GDictionary fields;
  TextSource valueSource(value);
  fields.ReadText(valueSource.Reader());
  GQXCRunningService service;
  // A field that is absent leaves its member as GQXCRunningService sets it up.
  if (const GString* pid = fields.Find(GBuffer("ProcessID"))) service.mProcessID = pid->ToInt();
  if (const GString* port = fields.Find(GBuffer("CurrentPort"))) service.mCurrentPort = port->ToInt();
  if (const GString* address = fields.Find(GBuffer("IPAddress"))) service.mIPAddress = *address;
  if (const GString* user = fields.Find(GBuffer("UserID")))
    service.mUserID = std::strtol(user->ToUTF8().CStr(), nullptr, 10);
  load.services->Insert(GQXCServiceKey(AsciiBytes(serviceName), AsciiBytes(instanceID)), service);
}

GPrefsStore* SessionStore() { return GPrefs::GetLevel(GQXWPreferences::kSessionLevel); }

// The session file only lets a watchdog that starts again adopt the processes of this one: a
// disk too full to take it must not end the watchdog, and with it every process it watches.
void SaveSessionStore() {
  GPrefsStore* store = SessionStore();
  // Without a registered session level nothing is kept across a restart, and the watchdog works
  // on.
  if (store == nullptr) return;
  try {
    // A failed save is only traced; the next change of a process id or of the services table tries
    // again.
    store->Flush();
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXWProcessMonitor: the session file could not be saved: " << exception << std::endl;
  }
}
}  // namespace

// Keeps the session file's copy of the running-services table current.
class GQXWProcessMonitor::ServicesSaver : public GQXCRunningServicesObserver {
 public:
  explicit ServicesSaver(GQXWProcessMonitor& monitor) : mMonitor(monitor) {}
  void ServiceIsRunning(const GBuffer&, const GBuffer&) override {}
  void ServiceIsNotRunning(const GBuffer&, const GBuffer&) override {}
  // Each change writes the whole table anew, so the saved text needs no patching of single
  // entries.
  void RunningServicesChanged(const GQXCRunningServicesMap&) override { mMonitor.SaveRunningServices(); }

 private:
  GQXWProcessMonitor& mMonitor;
};

// A monitor that comes up learns the watchdog's status and the number of concurrent files.
class GQXWProcessMonitor::MonitorGreeter : public GQXCRunningServicesObserver {
 public:
  explicit MonitorGreeter(GQXWProcessMonitor& monitor) : mMonitor(monitor) {}
  void ServiceIsRunning(const GBuffer& serviceName, const GBuffer& instanceID) override {
    if (!GBufferEqual(serviceName, GBuffer(GQXCServiceNames::kMonitor))) return;
    // An exception that left this method would pass into the table while it is notifying its
    // observers.
    try {
      SendWatchdogStatusUpdatesToMonitor(instanceID, mMonitor.mStatus, mMonitor.mTypeProcessesUI,
                                         mMonitor.mProcessesNameStringIDsUI);
      // Reads the preference again instead of using mNumberOfLibProcessors, which stays at the
      // value from the start even after SetWatchdogPreferences has stored another.
      SendConcurrentFilesToMonitor(instanceID, ::GetNumberOfLibProcessors());
    } catch (const GException&) {
      // A monitor that cannot be told now asks again when it registers anew.
    }
  }
  void ServiceIsNotRunning(const GBuffer&, const GBuffer&) override {}
  void RunningServicesChanged(const GQXCRunningServicesMap&) override {}

 private:
  GQXWProcessMonitor& mMonitor;
};

// The order of the steps matters: the settings come first, then the fixed rows and the processor
// rows, and only then the saved services. RemoveStaleServices compares those with the process ids
// of the rows, so each adopted process must have its row by then.
GQXWProcessMonitor::GQXWProcessMonitor()
    : mStatus(kStarting),
      mTypeProcessesUI(kProcessesWaitingFor),
      mPingInterval(30),
      mPingFailureWindow(GQXWPreferences::kDefaultPingFailureWindow),
      mNumberOfLibProcessors(2),
      mServicesSaver(nullptr),
      mMonitorGreeter(nullptr) {
  mPingInterval = ::GetPingInterval();
  mPingFailureWindow = ::GetPingFailureWindow();
  mNumberOfLibProcessors = ::GetNumberOfLibProcessors();

  struct Row {
    const char* name;
    int32_t stringID;
    const char* instance;
    // Slots left out in the table below are null and are skipped when the services are added.
    const char* services[3];
    const char* argument;
  };
  static const Row kRows[] = {
      {kCustomInit, 0, "", {}, nullptr},
      {kEngine,
       kEngineStringID,
       "",
       {GQXCServiceNames::kEngine, GQXCServiceNames::kJobManager, GQXCServiceNames::kLibProcessScheduler},
       nullptr},
      {kCleaner, kCleanerStringID, "", {GQXCServiceNames::kCleaner}, nullptr},
      {kFolderInputMonitor, kFolderInputMonitorStringID, "", {GQXCServiceNames::kFolderInputMonitor}, nullptr},
      {kLibProcessMgr, kLibProcessMgrStringID, "", {GQXCServiceNames::kLibProcessManager}, nullptr},
      {kLogger, kLoggerStringID, "", {GQXCServiceNames::kLogger}, nullptr},
      {kLibProcessor, kLibProcessorStringID, "VC", {GQXCServiceNames::kLibProcessor}, "-v"},
  };
  for (const Row& row : kRows) {
    GQXWWatchedProcess* process = CreateWatchedProcess(GBuffer(row.name), row.stringID, GBuffer(row.instance));
    // A null row is a component that is switched off or could not be set up; the others still get
    // their rows.
    if (process == nullptr) continue;
    for (const char* service : row.services)
      if (service != nullptr) process->AddService(GBuffer(service));
    if (row.argument != nullptr) process->AddArgument(GString(row.argument));
    AppendRow(process);
  }

  if (GQXWServiceLocator* locator = GetWatchdogServiceLocator()) locator->AddLibProcessorLocations(mNumberOfLibProcessors);
  // Has to come before the loop: GetComponentLaunchSettings writes an empty options value where
  // the key is absent, and the row would then be made without "LowPriority".
  RegisterLibProcessorDefaults(mNumberOfLibProcessors);
  for (int k = 1; k <= mNumberOfLibProcessors; ++k) {
    GBuffer instance("p");
    GBuffer number(k);
    instance.Append(number.Data(), number.Length());
    GQXWWatchedProcess* process = CreateWatchedProcess(GBuffer(kLibProcessor), kLibProcessorStringID, instance);
    if (process == nullptr) continue;
    process->AddService(GBuffer(GQXCServiceNames::kLibProcessor));
    // For k = 1 the processor gets the arguments "-i" and "p1", behind those from the preferences.
    process->AddArgument(GString("-i"));
    process->AddArgument(Ascii(instance));
    AppendRow(process);
  }

  if (GQXCRunningServices* table = GetRunningServices()) {
    GQXCRunningServicesMap loaded;
    // The result is not needed: after a damaged text the entries that could be read are still
    // used, and RemoveStaleServices drops those without a process.
    LoadRunningServices(loaded);
    // Applied before the observers are attached, so that loading neither writes the same entries
    // back nor greets monitors that may have ended long ago.
    table->Apply(loaded);
    mServicesSaver = new ServicesSaver(*this);
    mMonitorGreeter = new MonitorGreeter(*this);
    table->AddObserver(mServicesSaver);
    table->AddObserver(mMonitorGreeter);
    RemoveStaleServices();
  }
  // The first round of Pings thus comes one full interval after construction, not on the first
  // pass.
  mPingStopwatch.Start();
}

GQXWProcessMonitor::~GQXWProcessMonitor() {
  if (GQXCRunningServices* table = GetRunningServices()) {
    // The observers refer to this object, so they leave the table before they are deleted.
    table->RemoveObserver(mServicesSaver);
    table->RemoveObserver(mMonitorGreeter);
  }
  delete mServicesSaver;
  delete mMonitorGreeter;
  for (GQXWWatchedProcess* process : mWatchedProcesses) delete process;
}

// Takes ownership of the row, which is deleted when it leaves the table or by the destructor. The
// port argument comes last because the search for an existing "-w" must see all the other
// arguments.
void GQXWProcessMonitor::AppendRow(GQXWWatchedProcess* process) {
  AddWatchdogPortArgument(*process);
  mWatchedProcesses.Append(process);
}

void GQXWProcessMonitor::AddWatchdogPortArgument(GQXWWatchedProcess& process) {
  const GQXWServiceLocator* locator = GetWatchdogServiceLocator();
  // On the default port the processes need no argument to find the watchdog, so their command line
  // stays as configured.
  if (locator == nullptr || locator->GetWatchdogPort() == GQXWServiceLocator::kWatchdogPort) return;
  // The site script is no server and is left as the site wrote it.
  if (GBufferEqual(process.GetProcessName(), GBuffer(kCustomInit))) return;
  // An administrator's own "-w" stands.
  for (const GString& argument : process.GetArguments())
    if (argument == GString("-w")) return;
  process.AddArgument(GString("-w"));
  process.AddArgument(GString(locator->GetWatchdogPort()));
}

// Drops table entries whose process is neither a row nor a monitor that still runs. The ids are
// collected first and removed afterwards, because removing entries while the iterator walks the
// table would disturb it.
void GQXWProcessMonitor::RemoveStaleServices() {
  GQXCRunningServices* table = GetRunningServices();
  GTable<int> stale;
  {
    GHashTableIterator<GQXCServiceKey, GQXCRunningService> it(table->GetServices());
    while (it.Next()) {
      const int pid = it.Value().mProcessID;
      if (IsWatchedProcessID(pid)) continue;
      // Monitors are not started by the watchdog and have no row, so the process system has to
      // tell whether one still runs.
      if (GBufferEqual(it.Key().GetServiceName(), GBuffer(GQXCServiceNames::kMonitor)) && pid > 0) {
        GProcessServices* services = GGetProcessServices();
        if (services != nullptr && services->IsProcessRunning(pid)) continue;
      }
      // One process can serve several entries, as the engine does with three, and its id is wanted
      // only once.
      if (stale.Find(pid) < 0) stale.Append(pid);
    }
  }
  bool removed = false;
  // The call stands to the left of ||; the other way round the first success would skip the
  // removal for all later ids.
  for (int pid : stale) removed = table->RemoveServicesOfProcess(pid) || removed;
  if (removed) GQXWServiceLocator::SendServiceStatusUpdates();
}

// Makes a row from the preferences, either around a process that still runs or as one that
// CheckProcesses has yet to start. Returns null when the component is switched off or the set-up
// throws, and the caller then leaves the row out. The caller owns the result.
GQXWWatchedProcess* GQXWProcessMonitor::CreateWatchedProcess(const GBuffer& processName, int stringID,
                                                             const GBuffer& instanceID) {
  // Declared outside the try block so that the event in the handler can name the arguments read so
  // far.
  GTable<GString> arguments;
  try {
    if (!IsComponentEnabled(processName, instanceID)) return nullptr;
    GPathName path;
    GTable<GString> options;
    GetComponentLaunchSettings(processName, instanceID, path, arguments, options);
    // The session file holds -1 for a process that had ended, and that fails the test below just
    // as a missing id does.
    const int pid = ReadComponentPID(processName, instanceID);
    const uint64_t startTime = ReadComponentStartTime(processName, instanceID);
    if (pid > 0 && CanAdoptProcess(pid, path, startTime)) {
      try {
        return new GQXWWatchedProcess(processName, stringID, instanceID, path, arguments, options, pid, startTime);
      } catch (const GException&) {
        // It ended since the check: the row starts afresh.
      }
    }
    // No process is started here; the row goes through Start on the first check pass, in the order
    // that CheckProcesses keeps.
    return new GQXWWatchedProcess(processName, stringID, instanceID, path, arguments, options);
  } catch (const GException&) {
    GString joined;
    GJoinStrings(arguments, GString(" "), joined);
    GQXCDataString event(kEventCannotAddProcess);
    event.AddString(Ascii(processName));
    event.AddString(Ascii(instanceID));
    event.AddString(joined);
    GQXCLogSupport::Log(event);
    return nullptr;
  }
}

// Reads the path, arguments and options of one component and writes what it assumes for missing
// keys to the system level, so that the file shows each setting in force. The site script is the
// exception: a missing arguments key is not written for it.
void GQXWProcessMonitor::GetComponentLaunchSettings(const GBuffer& processName, const GBuffer& instanceID,
                                                    GPathName& path, GTable<GString>& arguments,
                                                    GTable<GString>& options) {
  const GBuffer group(GQXWPreferences::kGroupStartup);
  const bool customInit = GBufferEqual(processName, GBuffer(kCustomInit));
  GPathName base;
  GGetApplicationPath(base);
  // Relative paths count from the directory of the watchdog's own program, whatever the current
  // directory is.
  base = base.GetParent();

  const GBuffer pathKey = MakeKey(processName, kPathSuffix, instanceID);
  const GString stored = GPrefs::GetString(group, pathKey);
  if (stored.IsEmpty()) {
    // Programs carry no extension here; the site script is a shell script.
    GString file = Ascii(processName);
    if (customInit) file += GString(".sh");
    path = base;
    path.AppendString(file);
    // Stores the bare file name, not the full path, so that the entry still fits when the whole
    // directory is moved.
    GPrefs::SetString(GPrefs::kSystemLevel, group, pathKey, file);
  } else {
    GPathName given(stored);
    if (given.IsRelative()) {
      path = base;
      path.Append(given);
    } else {
      path = given;
    }
  }

  const GBuffer argumentsKey = MakeKey(processName, kArgumentsSuffix, instanceID);
  // Asks whether the key exists, not whether it is empty: an administrator who cleared the
  // arguments keeps them cleared and does not get "-s" back.
  if (!customInit && !GPrefs::Contains(group, argumentsKey)) {
    const bool processor = GBufferEqual(processName, GBuffer(kLibProcessor));
    GPrefs::SetString(GPrefs::kSystemLevel, group, argumentsKey, GString(processor ? "-s" : ""));
  }
  SplitAtBlanks(GPrefs::GetString(group, argumentsKey), arguments);

  const GBuffer optionsKey = MakeKey(processName, kOptionsSuffix, instanceID);
  if (!GPrefs::Contains(group, optionsKey)) GPrefs::SetString(GPrefs::kSystemLevel, group, optionsKey, GString());
  SplitAtBlanks(GPrefs::GetString(group, optionsKey), options);
  // One save covers the keys written above.
  GPrefs::FlushAll();
}

// A component without a key counts as enabled, and no default is written for it; only a key that
// is present and false keeps the row out.
bool GQXWProcessMonitor::IsComponentEnabled(const GBuffer& processName, const GBuffer& instanceID) {
  const GBuffer group(GQXWPreferences::kGroupStartup);
  const GBuffer key = MakeKey(processName, kStartSuffix, instanceID);
  return !GPrefs::Contains(group, key) || GPrefs::GetBoolean(group, key);
}

int GQXWProcessMonitor::ReadComponentPID(const GBuffer& processName, const GBuffer& instanceID) {
  GPrefsStore* store = SessionStore();
  // 0 stands for no known process, and CreateWatchedProcess then makes a fresh row.
  if (store == nullptr) return 0;
  return store->GetValue(GBuffer(kSessionGroup), MakeKey(processName, kPIDSuffix, instanceID)).ToInt();
}

uint64_t GQXWProcessMonitor::ReadComponentStartTime(const GBuffer& processName, const GBuffer& instanceID) {
  GPrefsStore* store = SessionStore();
  // 0 stands for an unknown start time, with which CanAdoptProcess refuses the process.
  if (store == nullptr) return 0;
  const GBuffer text =
      store->GetValue(GBuffer(kSessionGroup), MakeKey(processName, kStartTimeSuffix, instanceID)).ToUTF8();
  // The start time is an unsigned 64-bit number, wider than the ToInt used for the process id.
  return text.IsEmpty() ? 0 : std::strtoull(text.CStr(), nullptr, 10);
}

// The id and the start time are written as a pair, since an id can be given to another process
// later and only the two together name one process.
void GQXWProcessMonitor::WriteComponentPID(const GBuffer& processName, const GBuffer& instanceID, int pid,
                                           uint64_t startTime) {
  GPrefsStore* store = SessionStore();
  if (store == nullptr) return;
  const GBuffer group(kSessionGroup);
  const GBuffer key = MakeKey(processName, kPIDSuffix, instanceID);
  const GBuffer startKey = MakeKey(processName, kStartTimeSuffix, instanceID);
  const GString value(pid);
  const GString start(std::to_string(startTime).c_str());
  // A process refused by its start limit is written on every pass; the file changes only when
  // the id does.
  if (store->Contains(group, key) && store->GetValue(group, key) == value && store->Contains(group, startKey) &&
      store->GetValue(group, startKey) == start)
    return;
  store->SetValue(group, key, value);
  store->SetValue(group, startKey, start);
  SaveSessionStore();
}

// Tells whether a process from the session file may become a row. The search among the existing
// rows keeps two rows from claiming the same process.
bool GQXWProcessMonitor::CanAdoptProcess(int pid, const GPathName& executablePath, uint64_t startTime) const {
  // A session file of an older watchdog names no start time. Its id alone could by now name any
  // later process of the same program (one a user started by hand), which the watchdog would then
  // ping, kill and restart as its own; such a row starts afresh instead.
  if (pid <= 0 || startTime == 0 || IsWatchedProcessID(pid)) return false;
  try {
    // The expected program and start time go in with the id, and an exception here counts as no
    // match.
    GExternalProcess candidate(pid, executablePath, startTime);
    return candidate.IsRunning();
  } catch (const GException&) {
    return false;
  }
}

bool GQXWProcessMonitor::IsWatchedProcessID(int pid) const {
  for (const GQXWWatchedProcess* process : mWatchedProcesses)
    if (process->GetProcessID() == pid) return true;
  return false;
}

// Writes the table as a dictionary block in text form, one line for each service: the quoted key,
// a blank and a quoted inner block with the fields. The inner block is quoted twice, field by
// field and then as a whole, and LoadRunningServices undoes the layers from the outside in.
void GQXWProcessMonitor::SaveRunningServices() {
  GPrefsStore* store = SessionStore();
  GQXCRunningServices* table = GetRunningServices();
  if (store == nullptr || table == nullptr) return;
  const GString lineEnd("\r\n");
  GString text("#BEGINDICT");
  text += lineEnd;
  GHashTableIterator<GQXCServiceKey, GQXCRunningService> it(table->GetServices());
  while (it.Next()) {
    // Each half is quoted before they are joined, so a comma within a name does not end the first
    // half. The joined key is quoted once more when it is added to the text.
    GString key = Quoted(Ascii(it.Key().GetServiceName()));
    key += GString(",");
    key += Quoted(Ascii(it.Key().GetInstanceID()));
    const GQXCRunningService& service = it.Value();
    GString entry("#BEGINDICT");
    entry += lineEnd;
    // "UserID" keeps who registered the entry across a restart of the watchdog; a reader that
    // does not know the field passes it over.
    const GString fields[4][2] = {{GString("ProcessID"), GString(service.mProcessID)},
                                  {GString("CurrentPort"), GString(service.mCurrentPort)},
                                  {GString("IPAddress"), service.mIPAddress},
                                  {GString("UserID"), GString(static_cast<long long>(service.mUserID))}};
    for (const auto& field : fields) {
      // For the process 4711 the first line of the inner block reads "ProcessID" "4711", quotes
      // included.
      entry += Quoted(field[0]);
      entry += GString(" ");
      entry += Quoted(field[1]);
      entry += lineEnd;
    }
    entry += GString("#ENDDICT");
    entry += lineEnd;
    text += Quoted(key);
    text += GString(" ");
    text += Quoted(entry);
    text += lineEnd;
  }
  text += GString("#ENDDICT");
  text += lineEnd;
  store->SetValue(GBuffer(kSessionGroup), GBuffer(kRunningServicesKey), text);
  SaveSessionStore();
}

// Empties the given table and fills it from the session file. True means that the block had its
// end mark and each key could be read; on false the table can still hold the entries that were
// read.
bool GQXWProcessMonitor::LoadRunningServices(GQXCRunningServicesMap& services) {
  services.RemoveAll();
  GPrefsStore* store = SessionStore();
  if (store == nullptr) return false;
  const GString& text = store->GetValue(GBuffer(kSessionGroup), GBuffer(kRunningServicesKey));
  if (text.IsEmpty()) return false;
  TextSource source(text);
  LoadTarget target{&services, false};
  const bool ended = GReadDictionaryBlock(source.Reader(), &StoreLoadedEntry, &target);
  return ended && !target.damaged;
}

// Records the status and the list shown with it, and sends both to the monitors. While the status
// is running, processes in error take the place of the given list, so a failure is not hidden
// behind a process that is merely starting.
void GQXWProcessMonitor::SetStatus(int status, const GTable<int32_t>& list) {
  int type = kProcessesWaitingFor;
  const GTable<int32_t>* shown = &list;
  if (status == kRunning && mStringIDsProcessesInError.Count() > 0) {
    shown = &mStringIDsProcessesInError;
    type = kProcessesInError;
  }
  // CheckProcesses comes here on nearly every pass; this test keeps an unchanged state from being
  // sent again and again.
  if (status == mStatus && type == mTypeProcessesUI && SameList(*shown, mProcessesNameStringIDsUI)) return;
  // The extra copy lets a caller pass mProcessesNameStringIDsUI itself as the list.
  GTable<int32_t> copy;
  copy.CopyFrom(*shown);
  mStatus = status;
  mTypeProcessesUI = type;
  mProcessesNameStringIDsUI.CopyFrom(copy);
  SendWatchdogStatusUpdatesToMonitors(mStatus, mTypeProcessesUI, mProcessesNameStringIDsUI);
}

// Takes one id for each row, repeats included: with p1, p2 and the VC row in the table the
// processor id appears three times.
void GQXWProcessMonitor::SetStatusForAll(int status) {
  GTable<int32_t> all;
  for (const GQXWWatchedProcess* process : mWatchedProcesses) all.Append(process->GetProcessNameStringID());
  SetStatus(status, all);
}

void GQXWProcessMonitor::Quit() {
  // EndProcessesLateToQuit measures the time allowed for quitting from here.
  mQuitStopwatch.Restart();
  // The status changes before the messages go out: from then on CheckProcesses removes a row whose
  // process has ended instead of starting it again.
  SetStatusForAll(kQuitting);
  SendQuitMessagesToAllComponents();
}

// Ends the processes but keeps their rows. When the last one has gone, CheckProcesses sets the
// status back to starting, and the pass after that starts them again.
void GQXWProcessMonitor::RestartWatchedProcesses() {
  mQuitStopwatch.Restart();
  SetStatusForAll(kQuittingBeforeRestart);
  SendQuitMessagesToAllComponents();
  // Errors and start counts are wiped, so a process that had reached its start limit gets a new
  // chance too.
  mStringIDsProcessesInError.RemoveAll();
  for (GQXWWatchedProcess* process : mWatchedProcesses) process->ResetStartCount();
}

// The rows stay in the table, and a process that cannot be ended is only traced, so the loop
// reaches the remaining ones.
void GQXWProcessMonitor::TerminateWatchedProcesses() {
  for (GQXWWatchedProcess* process : mWatchedProcesses) {
    if (!process->Terminate()) {
      GString line("GQXWProcessMonitor::TerminateWatchedProcesses: could not end ");
      line += Ascii(process->GetProcessName());
      line += GString(" ");
      line += Ascii(process->GetInstanceID());
      line += GString("\n");
      Trace(line);
    }
  }
}

bool GQXWProcessMonitor::IsQuitting() const { return mStatus == kQuitting || mStatus == kQuittingBeforeRestart; }

// True only for a final quit. A restart also waits for the processes to end, but it keeps its rows
// and goes back to starting.
bool GQXWProcessMonitor::IsFinished() const { return mStatus == kQuitting && mWatchedProcesses.Count() == 0; }

// The process monitor's periodic check pass and the ping pass at its beginning.
namespace {
constexpr int32_t kEventRestarted = 40700031;
constexpr int32_t kEventGivenUp = 40700065;
constexpr int32_t kEventNoRestartAllowed = 40700066;

// A call that fails for any reason (refused, timed out, a fault) is no answer.
// One Ping of a service, made later on the outbox's worker: true when it was answered.
using Pinger = std::function<bool()>;

// Wraps one proxy in a call that can be made later. A proxy that could not be made becomes a Ping
// that fails, so a service that cannot be reached counts as not answering.
template <class Proxy>
void AddPinger(std::vector<Pinger>& pingers, GAutoPtr<Proxy> made, int timeoutSeconds) {
  if (made.Get() == nullptr) {
    pingers.emplace_back([] { return false; });
    return;
  }
  // A limit of 0 or less leaves the proxy's own time limits in force.
  if (timeoutSeconds > 0) GQXWLimitCallTime(*made, timeoutSeconds);
  // std::function needs a callable that can be copied, and the list of Pings is copied into the
  // outbox's job, so the copies share one proxy.
  std::shared_ptr<Proxy> proxy(made.Release());
  pingers.emplace_back([proxy] {
    // Starts as no answer, so a call that succeeds without filling in the reply is not taken for a
    // pong.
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
  // Without a manager nothing can be asked, and that counts as a failure, not as a process with
  // nothing to ask.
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

// Stops at the first Ping that fails. An empty list gives true, so the site script, which serves
// nothing, never counts as silent. The calls run one after another: with a limit of t seconds
// each, the engine can take up to about three times t.
bool PingAll(const std::vector<Pinger>& pingers) {
  for (const Pinger& ping : pingers)
    if (!ping()) return false;
  return true;
}

// How the Pings of one process went, from the outbox's worker to the main thread.
struct PingResult {
  std::string peer;
  // The id at the time of asking; TakePingResults compares it with the row's present id.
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

// Names both the outbox worker and the entry in mPingsOut; the prefix keeps it apart from the
// plain peer name of the same process.
std::string PingPeer(const GQXWWatchedProcess& process) {
  return "Ping " + GQXWPeerName(process.GetProcessName(), process.GetInstanceID());
}

// The processor rows share one id, and several of them in error must show as one entry, which a
// single Remove can take out again.
void AppendUnique(GTable<int32_t>& list, int32_t id) {
  if (list.Find(id) < 0) list.Append(id);
}

// The process reached its start limit: the record says so and how it is started again.
void LogGivenUp(const GQXWWatchedProcess& process) {
  // A negative value means that no waiting will allow another start, and the record then names
  // only the process. Otherwise it also carries the limit, the period and the minutes left, such
  // as 10, 60 and 42 with the registered defaults.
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

// Makes the Pings on the calling thread and waits for them. As the proxies are made here too, it
// belongs on the main thread.
bool PingComponent(const GBuffer& processName, const GBuffer& instanceID, int timeoutSeconds) {
  return PingAll(PingersOf(processName, instanceID, timeoutSeconds));
}

// Enters the outcome of one round of Pings for a row. It only kills a silent process; the row
// check in CheckProcesses then finds it ended and starts it again.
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
  // Both the number of failures and the time they span must be reached. With a window of 30
  // seconds, enough failures within 25 seconds still spare the process, and the next one at 35
  // seconds ends it.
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

// Hands the finished Pings to their rows. The swap empties the shared list under the lock, and the
// rest runs without it, so a worker with a new result need not wait while a process is being
// killed.
void GQXWProcessMonitor::TakePingResults() {
  std::vector<PingResult> results;
  {
    PingResults& pending = Results();
    std::lock_guard<std::mutex> hold(pending.lock);
    results.swap(pending.results);
  }
  for (const PingResult& result : results) {
    // Done for every outcome, even those skipped below; an entry left behind would keep the
    // process from being pinged again.
    mPingsOut.erase(result.peer);
    // A Ping that was not made (the outbox ended) or whose process has been replaced since
    // says nothing of the process the row has now.
    if (result.outcome != GQXCOutbox::kTaken && result.outcome != GQXCOutbox::kFailed) continue;
    for (GQXWWatchedProcess* process : mWatchedProcesses)
      if (PingPeer(*process) == result.peer && process->GetProcessID() == result.processID)
        PingAnswered(*process, result.outcome == GQXCOutbox::kTaken);
  }
}

// Takes in results on each pass but sends new Pings only once the interval has passed. An interval
// of 0 or less switches the sending off.
void GQXWProcessMonitor::PingProcesses() {
  TakePingResults();
  // While quitting, the quit's own time limit deals with a process that does not answer; a Ping
  // would only hold up the quit.
  if (mPingInterval <= 0 || mPingStopwatch.GetSeconds() <= mPingInterval || IsQuitting()) return;
  GQXCOutbox* outbox = GetWatchdogOutbox();
  for (GQXWWatchedProcess* process : mWatchedProcesses) {
    // A process that is still coming up has nothing to answer with, and its silence must not count
    // against it.
    if (!process->AreServicesRegistered()) continue;
    std::vector<Pinger> pingers = PingersOf(process->GetProcessName(), process->GetInstanceID(), kPingTimeoutSeconds);
    // Without an outbox the Pings are made right here, and the pass waits for them.
    if (outbox == nullptr) {
      PingAnswered(*process, PingAll(pingers));
      continue;
    }
    // The Pings go on a worker of the process's own, so a hung process holds up neither the main
    // thread nor the Pings of the others; a process whose Ping is still out is not asked again.
    const std::string peer = PingPeer(*process);
    // insert reports false for a peer already in the set, whose earlier Ping is still out.
    if (!mPingsOut.insert(peer).second) continue;
    const int processID = process->GetProcessID();
    // The first function runs on the worker, and the second only files the result. Both hold
    // copies and no pointer to the row, because the row may be deleted before the answer arrives.
    outbox->Post(
        peer, "Ping", [pingers] { return PingAll(pingers); },
        [peer, processID](GQXCOutbox::Outcome outcome) {
          PingResults& pending = Results();
          {
            std::lock_guard<std::mutex> hold(pending.lock);
            pending.results.push_back(PingResult{peer, processID, outcome});
          }
          // Lets the main thread fetch the result without waiting for its next regular turn.
          GQXCScheduler::WakeMainThread();
        });
  }
  mPingStopwatch.Restart();
}

// Works in two stages, counted from the start of the quit: after kQuitGraceSeconds a process that
// still runs is killed, and kKillLimitSeconds later a final quit drops its row. The walk goes
// backwards so that RemoveAt does not shift rows still to be visited.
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
    // Before a restart such a row is kept, and the restart waits for the process to go. On a final
    // quit the row goes without touching its id in the session file, which is what a later
    // adoption relies on.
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
    // Repeated on each pass until the process has ended or the second limit is reached.
    process->Kill();
  }
}

// One periodic pass. Pings and overdue quits come first, so a process killed there can be found
// ended by the row check of the same pass. Next each row is kept, started, given up or removed,
// then the status follows from what is still waiting, and last come the update of the services
// table and the log records.
void GQXWProcessMonitor::CheckProcesses() {
  PingProcesses();
  EndProcessesLateToQuit();

  // Rows that hold up the next status: those not yet registered or just started, and during a quit
  // all that still run.
  GTable<int32_t> waiting;
  // Ids of rows whose ended process still had entries in the services table, so it went down
  // without signing off.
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
    // Removes the services of the ended process and is true only if there were some. It must come
    // before Start, which gives the row a new process id.
    const bool ended =
        !quitting && mStatus != kQuit && table != nullptr && table->RemoveServicesOfProcess(process->GetProcessID());
    servicesRemoved = servicesRemoved || ended;
    // Read before Start, which can change it.
    const bool wasGivenUp = process->IsGivenUp();
    if (process->IsFinished() || quitting) {
      if (ended) crashed.Append(id);
      // Clears the id, so that a later watchdog does not try to adopt a process that has ended.
      WriteComponentPID(name, instance, -1);
      // A finished row leaves the table in any status. During a restart the other rows stay,
      // because they are started again afterwards.
      if (mStatus == kQuitting || process->IsFinished()) {
        mWatchedProcesses.RemoveAt(i);
        delete process;
      }
    } else if (process->Start()) {
      if (ended) crashed.Append(id);
      // Saved at once, so a watchdog that ends right after this can still find the process on its
      // next start.
      WriteComponentPID(name, instance, process->GetProcessID(), process->GetStartTime());
      waiting.Append(id);
      // Its start count fell back: it runs again, and the monitors no longer show it in error.
      if (wasGivenUp && !IsAnotherRowGivenUp(*process)) mStringIDsProcessesInError.Remove(id);
    } else {
      // Start refused, so the row stays without a process, is tried again on each pass and shows
      // as in error.
      WriteComponentPID(name, instance, -1);
      AppendUnique(mStringIDsProcessesInError, id);
      // The "restarted" record would not be true: the record of the give-up stands in its place,
      // once, and names how to start the process again.
      if (!wasGivenUp) givenUp.Append(process);
    }
  }

  // Rows that were given up are not in the waiting list, so they do not hold up the change to
  // running; they appear in the error list instead.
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
    // The last old process has ended. The rows are still there, and with the status at starting
    // the next pass starts them.
    SetStatusForAll(kStarting);
  } else {
    SetStatus(mStatus, waiting);
  }

  // Entries of processes the watchdog does not watch (the monitors') go as soon as their process
  // ends, or once they have not answered for a minute; pushing the table drops them from every
  // component's copy.
  const bool silentRemoved = RemoveSilentMonitors() && !quitting;
  // DropEndedEntries runs on each pass, and a true result makes the push below unnecessary.
  if (!GQXWServiceLocator::DropEndedEntries() && (servicesRemoved || silentRemoved))
    GQXWServiceLocator::SendServiceStatusUpdates();
  if (servicesRemoved) {
    // Ids can repeat here: two processors that went down in one pass give two records.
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

// Guards the shared string id: if p1 and p2 were both given up and p1 runs again, the processor id
// stays in the error list until p2 runs too.
bool GQXWProcessMonitor::IsAnotherRowGivenUp(const GQXWWatchedProcess& row) const {
  for (const GQXWWatchedProcess* process : mWatchedProcesses) {
    if (process != &row && process->IsGivenUp() &&
        process->GetProcessNameStringID() == row.GetProcessNameStringID())
      return true;
  }
  return false;
}
