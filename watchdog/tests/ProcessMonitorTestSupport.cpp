/*
 * Sets up the global state a process monitor needs, then lets a test drive that monitor by hand
 * inside its own process. The constructor prepares folders, preference levels, the services table
 * and the fake locator; a test then writes row settings, and the first call of Monitor() creates
 * the monitor. PassUntil alternates Sync, which moves locator reports into the global services
 * table, with a check pass, so state changes only when the test asks for it. The destructor takes
 * the globals down again, after the monitor that works with them.
 */
#include "ProcessMonitorTestSupport.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/file/GSpecialFolders.h"
#include "base/locale/GLocalization.h"
#include "base/prefs/GMemoryPrefsStore.h"
#include "base/prefs/GPrefs.h"
#include "base/prefs/GPrefsStore.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/init/GQXCStringTableInit.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "testing/FreePort.h"
#include "watchdog/GQXWPreferences.h"
#include "watchdog/GQXWProcessMonitor.h"
#include "watchdog/GQXWWatchedProcess.h"

namespace {
std::string Utf8(const GString& text) {
  GBuffer bytes = text.ToUTF8();
  // The length is passed explicitly, so zero bytes inside the text survive; an empty buffer's
  // Data() is never used.
  return std::string(bytes.Length() == 0 ? "" : bytes.Data(), static_cast<size_t>(bytes.Length()));
}
}  // namespace

void WriteTextFile(const std::string& path, const std::string& text, bool executable) {
  // The temporary stream closes the file at the end of this statement. A script must not still be
  // open for writing when it is executed, or Linux refuses to run it.
  std::ofstream(path, std::ios::binary) << text;
  if (executable) chmod(path.c_str(), 0755);
}

std::string ReadTextFile(const std::string& path) {
  // A file that is missing or can't be opened gives the same empty string as an empty file, so
  // callers can poll for content without checking for existence first.
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

ProcessMonitorFixture::ProcessMonitorFixture() : mRootFolder("qxwd"), mRoot(mRootFolder.Path()) {
  // The process services (process list, application path) and the line ends of the quoted texts
  // come with the library's start; the texts of the log messages and the folder of the log's
  // back-up files with the common layer's, which registers them only once per program.
  EXPECT_TRUE(GLibraryStartup());
  setenv("QX_ROOT", mRoot.c_str(), 1);
  // Inter-process objects of its own, so that tests running side by side never meet there.
  setenv("QX_IPC_DIR", (mRoot + "/ipc").c_str(), 1);
  // Stands between the change of QX_ROOT and the registration of the server folders, so that paths
  // are worked out from this test's root.
  GClearSpecialFolderPaths();
  GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", GQXCStringTableInit,
                                     GQXCStringTableInitCount, false);
  GQXCRegisterServerFolders(kQXCCreateServerFolders);
  // Both levels must be registered before the SetMonitoring calls below, which write to the system
  // level.
  GPrefs::RegisterLevel(GPrefs::kSystemLevel, new GMemoryPrefsStore, true);
  GPrefs::RegisterLevel(GQXWPreferences::kSessionLevel, new GMemoryPrefsStore, true);
  SetRunningServices(new GQXCRunningServices);
  CreateProxyManager();
  GetProxyManager()->SetTimeout(2);
  for (const char* service : {"Cleaner", "Engine", "FolderInputMonitor", "LibProcessManager", "Logger"}) {
    const int first = FreePort();
    // With free ports 41000 and 41007 the location is port 41000 and the range text is
    // "41000,41007".
    const std::string range = std::to_string(first) + "," + std::to_string(FreePort());
    mLocator.SetLocation(service, "", "127.0.0.1", first, range);
  }
  for (const char* instance : {"VC", "p1", "p2"}) {
    const int first = FreePort();
    mLocator.SetLocation("LibProcessor", instance, "127.0.0.1", first, std::to_string(first));
  }
  // Defaults for every test; they are written before the test body runs, so a test can overwrite
  // them.
  SetMonitoring("PingInterval", "0");
  SetMonitoring("MaxNumberOfRestarts", "10");
  SetMonitoring("ResetRestartCountPeriod", "60");
  SetMonitoring("NumberOfLibProcessors", "2");
}

ProcessMonitorFixture::~ProcessMonitorFixture() {
  // No check pass here: it would start again every row whose process was not running. What the
  // monitor cannot end, the guard of the children does.
  if (mMonitor) {
    mMonitor->TerminateWatchedProcesses();
    // Destroyed here rather than with the members, which would be after this body has already
    // removed the proxy manager, the services table and the preferences.
    mMonitor.reset();
  }
  DestroyProxyManager();
  SetRunningServices(nullptr);
  GPrefs::Shutdown();
  GClearSpecialFolderPaths();
  GLibraryShutdown();
  unsetenv("QX_ROOT");
  unsetenv("QX_IPC_DIR");
}

void ProcessMonitorFixture::SetStartup(const std::string& key, const std::string& value) {
  GPrefs::SetString(GPrefs::kSystemLevel, GBuffer(GQXWPreferences::kGroupStartup), GBuffer(key.c_str()),
                    GString::FromUTF8(value.c_str()));
}

void ProcessMonitorFixture::SetMonitoring(const std::string& key, const std::string& value) {
  GPrefs::SetString(GPrefs::kSystemLevel, GBuffer(GQXWPreferences::kGroupProcessMonitoring), GBuffer(key.c_str()),
                    GString::FromUTF8(value.c_str()));
}

std::string ProcessMonitorFixture::GetStartup(const std::string& key) {
  return Utf8(GPrefs::GetValueAt(GPrefs::kSystemLevel, GBuffer(GQXWPreferences::kGroupStartup), GBuffer(key.c_str())));
}

void ProcessMonitorFixture::SetSession(const std::string& key, const std::string& value) {
  // Goes straight to the session level's store, under the monitor's own group, so a test can plant
  // or inspect what the monitor keeps there.
  GPrefs::GetLevel(GQXWPreferences::kSessionLevel)
      ->SetValue(GBuffer(GQXWProcessMonitor::kSessionGroup), GBuffer(key.c_str()), GString::FromUTF8(value.c_str()));
}

std::string ProcessMonitorFixture::GetSession(const std::string& key) {
  return Utf8(GPrefs::GetLevel(GQXWPreferences::kSessionLevel)
                  ->GetValue(GBuffer(GQXWProcessMonitor::kSessionGroup), GBuffer(key.c_str())));
}

// Writes an explicit "true" or "false" for each listed row, so nothing remains of an earlier call.
// A name outside the list has no effect.
void ProcessMonitorFixture::OnlyRows(const std::vector<std::string>& rows) {
  SetMonitoring("NumberOfLibProcessors", "1");
  for (const char* row : {"QuarrixServerCustomInit", "QuarrixServerEngine", "QuarrixServerCleaner",
                          "QuarrixServerFolderInputMonitor", "QuarrixServerLibProcessMgr", "QuarrixServerLogger",
                          "QuarrixServerLibProcessor VC", "QuarrixServerLibProcessor p1"}) {
    bool wanted = false;
    for (const std::string& name : rows) wanted = wanted || name == row;
    std::string key(row);
    const size_t blank = key.find(' ');
    // The suffix goes between name and instance: "QuarrixServerLibProcessor p1" becomes
    // "QuarrixServerLibProcessor Start p1", and "QuarrixServerLogger" becomes "QuarrixServerLogger
    // Start".
    key = blank == std::string::npos ? key + " Start" : key.substr(0, blank) + " Start" + key.substr(blank);
    SetStartup(key, wanted ? "true" : "false");
  }
}

// Sets only the program and its arguments; whether the row starts is left to its "Start" setting.
void ProcessMonitorFixture::RunFake(const std::string& row, const std::string& service, const std::string& more) {
  std::string name = row;
  std::string instance;
  const size_t blank = row.find(' ');
  if (blank != std::string::npos) {
    name = row.substr(0, blank);
    // Keeps the leading blank, so the instance can be appended to a key as it is, and a row
    // without an instance adds nothing.
    instance = row.substr(blank);
  }
  SetStartup(name + " ApplicationPath" + instance, QX_FAKE_COMPONENT);
  std::string arguments = "-n " + service + " -w " + std::to_string(mLocator.GetPort());
  if (!more.empty()) arguments += " " + more;
  SetStartup(name + " ExtraArguments" + instance, arguments);
}

GQXWProcessMonitor& ProcessMonitorFixture::Monitor() {
  // Created on first use, so settings made earlier in the test are in place when the monitor is
  // constructed.
  if (!mMonitor) mMonitor.reset(new GQXWProcessMonitor);
  return *mMonitor;
}

void ProcessMonitorFixture::Sync() {
  GQXCRunningServices* table = GetRunningServices();
  // The reports are walked again on every call, old ones included. If a logger with id 100 was
  // replaced by one with id 200, the first report is dropped once process 100 is gone and the
  // second sets the entry. A zombie still counts as existing until it is reaped.
  for (const GQXCFakeWatchdog::Report& report : mLocator.GetReports()) {
    const GBuffer name(report.serviceName.c_str());
    const GBuffer instance(report.instanceID.c_str());
    if (report.operation != "SetListenLocation") continue;
    GQXCRunningService known;
    // An entry with the same process id stays untouched; a different id means a new process, whose
    // port replaces the old one.
    if (table->Find(name, instance, known) && known.mProcessID == report.processID) continue;
    // A report of a process that has ended since must not come back after its clean-up.
    if (kill(report.processID, 0) != 0) continue;
    GQXCRunningService service;
    service.mProcessID = report.processID;
    service.mCurrentPort = report.port;
    service.mIPAddress = GString("127.0.0.1");
    table->Set(name, instance, service);
  }
}

bool ProcessMonitorFixture::PassUntil(const std::function<bool()>& condition, int timeoutMilliseconds) {
  // Counts only the sleeps, not the time the passes take, so the default allows up to 1000 passes
  // and may last longer than 20 seconds.
  for (int waited = 0; waited < timeoutMilliseconds; waited += 20) {
    // Copied first, so that the pass already sees components that have registered since the last
    // one.
    Sync();
    Monitor().CheckProcesses();
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

int ProcessMonitorFixture::RowPID(const std::string& processName, const std::string& instance) const {
  // Doesn't create the monitor; 0 stands for no monitor as well as for no matching row.
  if (!mMonitor) return 0;
  for (const GQXWWatchedProcess* process : mMonitor->GetWatchedProcesses())
    if (GBufferEqual(process->GetProcessName(), GBuffer(processName.c_str())) &&
        GBufferEqual(process->GetInstanceID(), GBuffer(instance.c_str())))
      return process->GetProcessID();
  return 0;
}
