#include "testing/road/QXServerRoadTest.h"

#include <dirent.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "GQXCSoapH.h"
#include "base/encoding/GEncoding.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefs.h"
#include "base/prefs/GPrefsFile.h"
#include "base/prefs/GPrefsFileAccess.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "engine/tools/QXDemoHotFolder.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/frame/GQXJMProxy.h"
#include "soap/frame/GQXLogProxy.h"
#include "soap/frame/GQXLPMProxy.h"
#include "soap/frame/GQXWProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/FreePort.h"

namespace qxroad {

namespace {

std::string Text(const GString& text) { return reinterpret_cast<const char*>(text.ToUTF8().CStr()); }
GPathName Path(const std::string& utf8) { return GPathName(GString::FromUTF8(utf8.c_str())); }
// One reserved port as the monitor's listen range.
GString MonitorPortRange() {
  const std::string port = std::to_string(FreePort());
  return GString((port + "," + port).c_str());
}

template <class Proxy>
void Aim(Proxy& proxy, int port) {
  proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
  proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string ResourcePath(const std::string& relative) { return std::string(QX_RESOURCES_DIR) + "/" + relative; }

bool SampleProcess(pid_t pid, long long& ticks, long long& rssKiB) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::vector<std::string> fields;
  std::string field;
  for (size_t i = close + 2; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field += text[i];
    }
  }
  // Fields after the name, from state (3): utime is 14, stime 15.
  if (fields.size() < 13) return false;
  ticks = std::stoll(fields[11]) + std::stoll(fields[12]);
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  rssKiB = 0;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) rssKiB = std::stoll(line.substr(6));
  return true;
}

bool Server::Open(int processors) {
  if (!GLibraryStartup()) return false;
  mOpen = true;
  mRoot = mFolder.Path();
  setenv("QX_ROOT", mRoot.c_str(), 1);
  setenv("QX_IPC_DIR", (mRoot + "/ipc").c_str(), 1);
  // The engine's temporary processing folder lies below TMPDIR: a server of its own each time.
  if (const char* previous = getenv("TMPDIR")) mSavedTemp = previous;
  std::filesystem::create_directories(mRoot + "/tmp");
  setenv("TMPDIR", (mRoot + "/tmp").c_str(), 1);
  GClearSpecialFolderPaths();
  // Components whose watchdog ended become this program's children, so the guard ends them.
  if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return false;
  mWatchdogPort = FreePort();
  WritePreferences(processors);
  return true;
}

void Server::Close() {
  if (!mOpen) return;
  mOpen = false;
  StopServer();
  ChildProcessGuard::EndAllChildren();
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  GClearSpecialFolderPaths();
  unsetenv("QX_IPC_DIR");
  if (mSavedTemp.empty()) {
    unsetenv("TMPDIR");
  } else {
    setenv("TMPDIR", mSavedTemp.c_str(), 1);
  }
  unsetenv("QX_ROOT");
  GLibraryShutdown();
}

// One free port for every service and processor ("p1" to "p<n>"), and a site script that does
// nothing.
void Server::WritePreferences(int processors) {
  const std::string folder = Text(GGetSpecialFolderPath(33).GetInternalString()) + "/Quarrix Server";
  std::filesystem::create_directories(folder);
  GPrefsFile prefs(Path(folder + "/QuarrixServerWatchdog.sprefs"), GEncoding::GetUnicode());
  std::vector<std::pair<std::string, std::string>> services = {
      {"Engine", ""},  {"JobManager", ""}, {"LibProcessScheduler", ""}, {"FolderInputMonitor", ""},
      {"Cleaner", ""}, {"Logger", ""},     {"LibProcessManager", ""},   {"LibProcessor", "VC"}};
  for (int i = 1; i <= processors; ++i) services.emplace_back("LibProcessor", "p" + std::to_string(i));
  for (const auto& service : services) {
    std::string key = service.first + " PortRange";
    if (!service.second.empty()) key += " " + service.second;
    const int port = FreePort();
    if (service.first == "LibProcessManager") mManagerPort = port;
    if (service.first == "Engine") mEnginePort = port;
    if (service.first == "Logger") mLoggerPort = port;
    if (service.first == "Cleaner") mCleanerPort = port;
    if (service.first == "JobManager") mJobManagerPort = port;
    if (service.first == "LibProcessor" && service.second == "p1") mProcessorPort = port;
    const std::string range = std::to_string(port) + "," + std::to_string(port);
    prefs.SetValue(GBuffer("ServiceLocations"), GBuffer(key.c_str()), GString(range.c_str()));
  }
  prefs.SetValue(GBuffer("ProcessMonitoring"), GBuffer("NumberOfLibProcessors"), GString(std::to_string(processors).c_str()));
  const std::string site = mRoot + "/QuarrixServerCustomInit.sh";
  std::ofstream(site) << "#!/bin/sh\nexit 0\n";
  chmod(site.c_str(), 0700);
  prefs.SetValue(GBuffer("StartupPreferences"), GBuffer("QuarrixServerCustomInit ApplicationPath"),
                 GString::FromUTF8(site.c_str()));
  prefs.Save();

  // A monitor program started for the test takes its callback port from its user preferences,
  // by default the first free one of a range every monitor of the machine shares. A monitor of a
  // test beside this one, ending, is still listed with its watchdog at the port it had; that
  // watchdog's last status calls ("quitting", "quit") would reach a monitor that took the port
  // over. The test's monitor gets a port of its own.
  const std::string monitorFolder =
      Text(GGetSpecialFolderPath(GPrefsFileAccess::kUserPrefsFolder).GetInternalString()) + "/Quarrix Server";
  std::filesystem::create_directories(monitorFolder);
  GPrefsFile monitorPrefs(Path(monitorFolder + "/QuarrixServerMonitor.uprefs"), GEncoding::GetUnicode(), true);
  monitorPrefs.SetValue(GBuffer("ServiceLocations"), GBuffer("Monitor PortRange"), MonitorPortRange());
  monitorPrefs.Save();
}

void Server::SetEngineSetting(const std::string& group, const std::string& key, const std::string& value) {
  const std::string folder = Text(GGetSpecialFolderPath(33).GetInternalString()) + "/Quarrix Server";
  std::filesystem::create_directories(folder);
  GPrefsFile prefs(Path(folder + "/QuarrixServerEngine8.sprefs"), GEncoding::GetUnicode());
  prefs.SetValue(GBuffer(group.c_str()), GBuffer(key.c_str()), GString::FromUTF8(value.c_str()));
  prefs.Save();
}

void Server::ReserveMonitorPort() {
  GPrefs::SetString(GPrefs::kUserLevel, GBuffer("ServiceLocations"), GBuffer("Monitor PortRange"), MonitorPortRange());
}

// The watchdog's port was free when it was chosen, but another test running beside this one can
// take it before the watchdog binds it; the watchdog then ends at once, and is started again on
// another port. It is up once it answers on its port.
bool Server::StartServer() {
  for (int attempt = 0; attempt < 5; ++attempt) {
    mWatchdog.reset(new ChildProgram({QX_WATCHDOG_PROGRAM, "-w", std::to_string(mWatchdogPort)}));
    if (!mWatchdog->IsStarted()) return false;
    bool answered = false;
    WaitFor([&] {
      GQXWProxy proxy;
      Aim(proxy, mWatchdogPort);
      GQXCSoap::GQXWgSoapGetConnectLocation connect;
      answered = proxy.GetConnectLocation("Engine", "", connect) == SOAP_OK;
      return answered || !mWatchdog->IsRunning();
    }, 60);
    if (answered || mWatchdog->IsRunning()) return true;
    mWatchdogPort = FreePort();
  }
  return false;
}

bool Server::WaitUntilReady(int seconds) {
  return WaitFor([&] { return !FreeProcessors().empty(); }, seconds);
}

void Server::StopServer() {
  if (!mWatchdog) return;
  GQXWProxy proxy;
  Aim(proxy, mWatchdogPort);
  int unused = 0;
  proxy.Quit(false, unused);
  mWatchdog->WaitForExit(30000);
  mWatchdog.reset();
}

std::vector<std::string> Server::FreeProcessors() {
  GQXLPMProxy proxy;
  Aim(proxy, mManagerPort);
  std::vector<std::string> free;
  if (proxy.GetFreeProcessorIDs(free) != SOAP_OK) free.clear();
  return free;
}

// The manager's own account of its table, for a failure's message.
// A program writes its dump on its main loop after the call has returned: the text is taken once
// it is there and has stopped growing, which a busy machine (or a sanitized build) can delay by
// seconds.
static std::string ReadWrittenDump(const std::string& file) {
  std::string last;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string now = ReadAll(file);
    if (!now.empty() && now == last) return now;
    last = now;
  } while (std::chrono::steady_clock::now() < until);
  return last;
}

// The status dump of the component the proxy calls, as the file it writes into the folder. The
// component appends to that file, so it is removed first: a dump taken again tells only of now.
template <class Proxy>
static std::string ComponentDump(const std::string& folder, int port, const char* component) {
  std::filesystem::create_directories(folder);
  std::error_code ignored;
  std::filesystem::remove(folder + "/" + component + "StatusInfo.log", ignored);
  Proxy proxy;
  Aim(proxy, port);
  int unused = 0;
  if (proxy.DumpDebugInfo(folder, GQXCSoap::eGQXCTriState_Off, unused) != SOAP_OK)
    return std::string("no ") + component + " dump\n";
  return ReadWrittenDump(folder + "/" + component + "StatusInfo.log");
}

std::string Server::ManagerDump() {
  return ComponentDump<GQXLPMProxy>(mRoot + "/dump", mManagerPort, "LibProcessManager");
}

std::string Server::JobManagerDump() {
  return ComponentDump<GQXJMProxy>(mRoot + "/dump", mJobManagerPort, "JobManager");
}

std::string Server::LoggerDump() { return ComponentDump<GQXLogProxy>(mRoot + "/dump", mLoggerPort, "Logger"); }

std::string Server::ManagerTrace(int seconds) {
  const std::string folder = mRoot + "/trace";
  std::filesystem::create_directories(folder);
  GQXLPMProxy proxy;
  Aim(proxy, mManagerPort);
  int unused = 0;
  if (proxy.DumpDebugInfo(folder, GQXCSoap::eGQXCTriState_On, unused) != SOAP_OK) return "no manager trace\n";
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  (void)proxy.DumpDebugInfo(folder, GQXCSoap::eGQXCTriState_Off, unused);
  return ReadAll(folder + "/LibProcessManagerDebugInfo.log");
}

std::string Server::EngineDump(const std::string& into) {
  return ComponentDump<GQXEProxy>(into.empty() ? mRoot + "/enginedump" : into, mEnginePort, "Engine");
}

bool Server::WaitFor(const std::function<bool()>& condition, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return condition();
}

bool Server::AddHotFolder(const std::string& name, const std::function<void(GQXCDataExtended&)>& hook,
                          std::string& error) {
  GQXCDataExtended d = QXDemoHotFolder(name, mRoot + "/hf/" + name, QX_RESOURCES_DIR);
  if (hook) hook(d);
  return QXAddHotFolderThroughEngine(mEnginePort, d, error);
}

void Server::DropFile(const std::string& hotFolder, const std::string& leaf, const std::string& bytes) {
  std::ofstream out(InputFolder(hotFolder) + "/" + leaf, std::ios::binary);
  const size_t step = bytes.size() / 3 + 1;
  for (size_t at = 0; at < bytes.size(); at += step) {
    out.write(bytes.data() + at, static_cast<std::streamsize>(std::min(step, bytes.size() - at)));
    out.flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
}

std::vector<std::string> Server::Outcomes(const std::string& hotFolder) {
  std::vector<std::string> found;
  const std::string base = mRoot + "/hf/" + hotFolder;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(base, ignored)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = entry.path().string().substr(base.size() + 1);
    if (relative.rfind("in/", 0) != 0) found.push_back(relative);
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string Server::Listing(const std::vector<std::string>& files) {
  std::string listing;
  for (const std::string& each : files) listing += each + "\n";
  return listing;
}

std::vector<pid_t> Server::ProgramPids(const std::string& program) {
  std::vector<pid_t> pids;
  const std::string marker = "QX_ROOT=" + mRoot;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return pids;
  while (dirent* entry = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(atoi(entry->d_name));
    if (pid <= 0) continue;
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/" + std::string(entry->d_name) + "/exe", error);
    if (error || (!program.empty() && exe.filename() != program)) continue;
    // Only this test's server: its programs carry the test's root in their environment.
    const std::string environment = ReadAll("/proc/" + std::string(entry->d_name) + "/environ");
    size_t at = 0;
    bool ours = false;
    while (at < environment.size()) {
      const size_t end = environment.find('\0', at);
      const std::string variable = environment.substr(at, end == std::string::npos ? std::string::npos : end - at);
      if (variable == marker) ours = true;
      if (end == std::string::npos) break;
      at = end + 1;
    }
    if (ours) pids.push_back(pid);
  }
  closedir(proc);
  return pids;
}

std::string OnePagePdf(int width) {
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " 842] >>"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 4\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    pdf += line;
  }
  return pdf + "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

std::string CentralLog(const std::string& root) {
  std::string text;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored))
    if (entry.path().filename().string().rfind("error.log", 0) == 0) text += ReadAll(entry.path().string());
  return text;
}

std::map<std::string, int> HistoryRowsPerFile(const std::string& root) {
  std::map<std::string, int> rows;
  ForEachHistoryRow(root, "SELECT InputJobName, COUNT(*) FROM History_Log GROUP BY InputJobName;",
                    [&](sqlite3_stmt* query) { rows[TextColumn(query, 0)] = sqlite3_column_int(query, 1); });
  return rows;
}

}  // namespace qxroad
