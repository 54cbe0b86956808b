// The watchdog program with the stand-in server program installed under every component's name:
// the components outlive a crash of the watchdog and the watchdog started again adopts them, a
// component killed after the adoption is started again, and every component learns the
// watchdog's port. The run has its own root, IPC folder and ports.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapH.h"
#include "WatchdogTestSupport.h"
#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefs.h"
#include "base/prefs/GPrefsFile.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/log/GQXCLogBackupFiles.h"
#include "common/message/GQXCDataString.h"
#include "common/message/GQXCDataStringIntArg.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/frame/GQXFIMProxy.h"
#include "soap/frame/GQXJMProxy.h"
#include "soap/frame/GQXLPMProxy.h"
#include "soap/frame/GQXLPProxy.h"
#include "soap/frame/GQXLPSProxy.h"
#include "soap/frame/GQXLogProxy.h"
#include "soap/frame/GQXWProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "watchdog/GQXWPreferences.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// "Quarrix Server Watchdog has restarted %1 because of an unexpected problem."
constexpr int32_t kRestartEvent = 40700031;
constexpr int32_t kLoggerStringID = 40720409;

// A component row: its process name and instance, the stand-in's arguments that make it that
// component, and the services it registers.
struct Row {
  const char* processName;
  const char* instance;
  const char* arguments;
  std::vector<const char*> services;
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"QuarrixServerEngine",
       "",
       "-n Engine -also JobManager -also LibProcessScheduler",
       {"Engine", "JobManager", "LibProcessScheduler"}},
      {"QuarrixServerCleaner", "", "-n Cleaner", {"Cleaner"}},
      {"QuarrixServerFolderInputMonitor", "", "-n FolderInputMonitor", {"FolderInputMonitor"}},
      {"QuarrixServerLibProcessMgr", "", "-n LibProcessManager", {"LibProcessManager"}},
      {"QuarrixServerLogger", "", "-n Logger", {"Logger"}},
      {"QuarrixServerLibProcessor", "VC", "-n LibProcessor -s", {"LibProcessor"}},
      {"QuarrixServerLibProcessor", "p1", "-n LibProcessor -s", {"LibProcessor"}},
  };
  return rows;
}

std::string Key(const std::string& name, const std::string& suffix, const std::string& instance) {
  return name + suffix + (instance.empty() ? "" : " " + instance);
}

std::string Text(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  return std::string(bytes.Length() ? bytes.Data() : "", static_cast<size_t>(bytes.Length()));
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 30000) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

std::vector<std::string> CommandLineOf(int pid) {
  const std::string bytes = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
  std::vector<std::string> arguments;
  size_t start = 0;
  for (size_t end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', start)) {
    arguments.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

// The process has ended: gone from /proc, or a zombie nobody has reaped yet.
bool HasEnded(int pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close == std::string::npos || stat.compare(close, 4, ") Z ") == 0;
}

template <class Proxy>
bool Pongs(int port) {
  Proxy proxy;
  proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
  proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
  GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
  return proxy.Ping(pong) == SOAP_OK && pong == GQXCSoap::eGQXCgSoapControl_Pong;
}

bool ServicePongs(const std::string& service, int port) {
  if (service == "Engine") return Pongs<GQXEProxy>(port);
  if (service == "JobManager") return Pongs<GQXJMProxy>(port);
  if (service == "LibProcessScheduler") return Pongs<GQXLPSProxy>(port);
  if (service == "Cleaner") return Pongs<GQXCLProxy>(port);
  if (service == "FolderInputMonitor") return Pongs<GQXFIMProxy>(port);
  if (service == "LibProcessManager") return Pongs<GQXLPMProxy>(port);
  if (service == "Logger") return Pongs<GQXLogProxy>(port);
  if (service == "LibProcessor") return Pongs<GQXLPProxy>(port);
  return false;
}

// What one dump of the watchdog shows.
struct WatchdogState {
  int status = -1;
  // "<process name>[ <instance>]" -> process id and start count of the row.
  std::map<std::string, std::pair<int, int>> rows;
  // "<service>[ <instance>]" -> process id and port of the running-services entry.
  std::map<std::string, std::pair<int, int>> services;
};

WatchdogState ParseWatchdogDump(const std::string& text) {
  WatchdogState state;
  std::smatch match;
  if (std::regex_search(text, match, std::regex("mStatus = (-?\\d+)"))) state.status = std::stoi(match[1]);
  const std::regex row(
      "mProcessName = (\\S+)\\r\\nmProcessNameStringID = \\d+\\r\\nmInstanceID = (\\S*)\\r\\n[\\s\\S]*?"
      "mNumberOfStarts = (\\d+)\\r\\n[\\s\\S]*?mProcessID = (-?\\d+)\\r\\n");
  for (std::sregex_iterator it(text.begin(), text.end(), row), end; it != end; ++it) {
    const std::string instance = (*it)[2];
    state.rows[Key((*it)[1], "", instance)] = {std::stoi((*it)[4]), std::stoi((*it)[3])};
  }
  const std::regex service("ServiceName: (\\S+) - InstanceID: (\\S*) - ProcessID: (-?\\d+) - Port: (\\d+)");
  for (std::sregex_iterator it(text.begin(), text.end(), service), end; it != end; ++it) {
    state.services[Key((*it)[1], "", (*it)[2])] = {std::stoi((*it)[3]), std::stoi((*it)[4])};
  }
  return state;
}

// Run as the service systemd starts (and starts again after a crash) and as the desktop program.
class WatchdogAdoptionTest : public WatchdogTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    WatchdogTest::SetUp();
    // Components whose watchdog died become children of the test program, so that the guard of
    // the children ends them too.
    ASSERT_EQ(0, prctl(PR_SET_CHILD_SUBREAPER, 1));
    mSubreaper = true;
    setenv("QX_IPC_DIR", mRoot->File("ipc").c_str(), 1);
    // The components must outlive the watchdog that started them, yet not the test program.
    unsetenv("QX_DIE_WITH_PARENT");
    setenv("QX_DIE_WITH_TEST", std::to_string(getpid()).c_str(), 1);
    if (GetParam()) {
      setenv("INVOCATION_ID", "0123456789abcdef0123456789abcdef", 1);
    } else {
      unsetenv("INVOCATION_ID");
    }
    mSiteArguments = mRoot->File("site-arguments");
    const std::string site = mRoot->File("QuarrixServerCustomInit.sh");
    WriteFile(site, "#!/bin/sh\necho \"$#\" >> '" + mSiteArguments + "'\n");
    WritePreferences(site);
  }

  void TearDown() override {
    if (mWatchdog > 0) {
      kill(mWatchdog, SIGKILL);
      waitpid(mWatchdog, nullptr, 0);
    }
    for (const auto& component : Components()) kill(component.first, SIGKILL);
    ChildProcessGuard::EndAllChildren();
    if (mSubreaper) prctl(PR_SET_CHILD_SUBREAPER, 0);
    unsetenv("QX_DIE_WITH_TEST");
    unsetenv("QX_IPC_DIR");
    unsetenv("INVOCATION_ID");
    WatchdogTest::TearDown();
  }

  // Every component runs the stand-in with the arguments of its row, on ports that are free now.
  void WritePreferences(const std::string& site) {
    ASSERT_TRUE(Start());
    const GBuffer startup(GQXWPreferences::kGroupStartup);
    GPrefs::SetString(GPrefs::kSystemLevel, GBuffer(GQXWPreferences::kGroupProcessMonitoring),
                      GBuffer("NumberOfLibProcessors"), GString("1"));
    GPrefs::SetString(GPrefs::kSystemLevel, startup, GBuffer("QuarrixServerCustomInit ApplicationPath"),
                      GString::FromUTF8(site.c_str()));
    for (const Row& row : Rows()) {
      GPrefs::SetString(GPrefs::kSystemLevel, startup,
                        GBuffer(Key(row.processName, " ApplicationPath", row.instance).c_str()),
                        GString(QX_FAKE_COMPONENT));
      GPrefs::SetString(GPrefs::kSystemLevel, startup,
                        GBuffer(Key(row.processName, " ExtraArguments", row.instance).c_str()), GString(row.arguments));
      for (const char* service : row.services) UseFreePorts(service, row.instance);
    }
    GPrefs::FlushAll();
    End();
  }

  // The watchdog program on the test's port; it is killed when the test program ends.
  void StartWatchdog() {
    const std::string program = QX_WATCHDOG_PROGRAM;
    const std::string port = std::to_string(mPort);
    const std::string log = mRoot->File("watchdog-" + std::to_string(++mRuns) + ".log");
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("-w"), const_cast<char*>(port.c_str()),
                          nullptr};
    const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(output, 0);
    const pid_t parent = getpid();
    mWatchdog = fork();
    if (mWatchdog == 0) {
      dup2(output, STDOUT_FILENO);
      dup2(output, STDERR_FILENO);
      if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
      execve(argv[0], argv, environ);
      _exit(127);
    }
    close(output);
    ASSERT_GT(mWatchdog, 0);
  }

  int StopWatchdog(int signal) {
    kill(mWatchdog, signal);
    int status = 0;
    waitpid(mWatchdog, &status, 0);
    mWatchdog = -1;
    return status;
  }

  // A dump of the watchdog into a fresh folder; the relays also make every component dump there.
  std::string Dump(std::string* folderOut = nullptr) {
    const std::string folder = mRoot->File("dump-" + std::to_string(++mDumps));
    mkdir(folder.c_str(), 0700);
    if (folderOut != nullptr) *folderOut = folder;
    GQXWProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mPort));
    proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
    int unused = 0;
    if (proxy.DumpDebugInfo(folder, GQXCSoap::eGQXCTriState_Off, unused) != SOAP_OK) return "";
    const std::string file = folder + "/WatchdogStatusInfo.log";
    std::string text;
    // The block is written in one piece: it is all there once its last part is.
    WaitFor([&] { return CountOf(text = ReadFile(file), "Support Info") > 0; }, 10000);
    return text;
  }

  // Dumps until the watchdog reports Running with every component row registered.
  WatchdogState WaitUntilRunning(std::string* folder = nullptr) {
    WatchdogState state;
    WaitFor([&] {
      state = ParseWatchdogDump(Dump(folder));
      if (state.status != 1) return false;
      for (const Row& row : Rows()) {
        const auto found = state.rows.find(Key(row.processName, "", row.instance));
        if (found == state.rows.end() || found->second.first <= 0) return false;
        for (const char* service : row.services) {
          const auto entry = state.services.find(Key(service, "", row.instance));
          if (entry == state.services.end() || entry->second.first != found->second.first) return false;
        }
      }
      return true;
    });
    return state;
  }

  // The stand-in processes of this run (their command line names the test's watchdog port), by
  // process id, with their command lines.
  std::map<int, std::vector<std::string>> Components() const {
    std::map<int, std::vector<std::string>> found;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return found;
    while (dirent* entry = readdir(proc)) {
      const int pid = std::atoi(entry->d_name);
      if (pid <= 0 || HasEnded(pid)) continue;
      const std::vector<std::string> arguments = CommandLineOf(pid);
      if (arguments.empty() || arguments[0] != QX_FAKE_COMPONENT) continue;
      bool ours = false;
      for (size_t i = 0; i + 1 < arguments.size(); ++i)
        ours = ours || (arguments[i] == "-w" && arguments[i + 1] == std::to_string(mPort));
      if (ours) found[pid] = arguments;
    }
    closedir(proc);
    return found;
  }

  std::string SessionValue(const std::string& key) const {
    const GPathName path(GGetSpecialFolderPath(kQXCFolderServer), GString(GQXWPreferences::kSessionFileName));
    GPrefsFile session(path, GEncoding::GetUnicode());
    return Text(session.GetValue(GBuffer("WatchedProcesses"), GBuffer(key.c_str())));
  }

  // The ids of the processes named by restart events (40700031) that wait for the logger; the
  // stand-in logger takes no messages, so every event the watchdogs logged is there.
  static std::vector<int32_t> RestartEvents() {
    std::vector<int32_t> named;
    GTable<GPathName> files;
    GQXCLogBackupFiles::List(files);
    for (const GPathName& file : files) {
      GQXCDataString message;
      if (!GQXCLogBackupFiles::Read(file, message) || message.GetStringID() != kRestartEvent) continue;
      const GQXCDataStringIntArg* process = message.GetArgumentCount() == 1 ? message.GetIntArgument(0) : nullptr;
      named.push_back(process != nullptr ? process->GetValue() : 0);
    }
    return named;
  }

  pid_t mWatchdog = -1;
  bool mSubreaper = false;
  int mRuns = 0;
  int mDumps = 0;
  std::string mSiteArguments;
};

TEST_P(WatchdogAdoptionTest, ComponentsOutliveACrashOfTheWatchdogAndAreAdoptedByTheNextOne) {
  StartWatchdog();
  std::string folder;
  const WatchdogState first = WaitUntilRunning(&folder);
  ASSERT_EQ(1, first.status) << ReadFile(mRoot->File("watchdog-1.log"));

  // One process per row, each told the watchdog's port once, at the end of its command line. A
  // process the watchdog has just started may not show its own command line yet.
  std::map<int, std::vector<std::string>> started;
  WaitFor([&] { return (started = Components()).size() >= Rows().size(); });
  ASSERT_EQ(Rows().size(), started.size());
  for (const Row& row : Rows()) {
    const int pid = first.rows.at(Key(row.processName, "", row.instance)).first;
    ASSERT_EQ(1u, started.count(pid)) << row.processName << " " << row.instance;
    const std::vector<std::string>& arguments = started.at(pid);
    ASSERT_GE(arguments.size(), 2u);
    EXPECT_EQ("-w", arguments[arguments.size() - 2]) << row.processName;
    EXPECT_EQ(std::to_string(mPort), arguments.back()) << row.processName;
    EXPECT_EQ(1, std::count(arguments.begin(), arguments.end(), std::string("-w"))) << row.processName;
    EXPECT_EQ(std::to_string(pid), SessionValue(Key(row.processName, " PID", row.instance)));
  }
  // The site script got no arguments.
  ASSERT_TRUE(WaitFor([&] { return !ReadFile(mSiteArguments).empty(); }));
  EXPECT_EQ("0\n", ReadFile(mSiteArguments));

  // Every component was sent the running services.
  ASSERT_TRUE(WaitFor([&] {
    const std::string dumps = ReadFile(folder + "/FakeComponentStatusInfo.log");
    const std::regex block("Component: (\\S+) (\\S*)\\r\\nQuit calls: \\d+\\r\\nUpdateRunningServices calls: (\\d+)");
    std::set<std::string> updated;
    for (std::sregex_iterator it(dumps.begin(), dumps.end(), block), end; it != end; ++it)
      if (std::stoi((*it)[3]) > 0) updated.insert(Key((*it)[1], "", (*it)[2]));
    return updated.size() == Rows().size();
  })) << ReadFile(folder + "/FakeComponentStatusInfo.log");

  // A crash of the watchdog: the components go on serving.
  EXPECT_EQ(SIGKILL, WTERMSIG(StopWatchdog(SIGKILL)));
  for (const auto& entry : first.services) {
    const std::string service = entry.first.substr(0, entry.first.find(' '));
    if (service == "WatchDog") continue;
    EXPECT_TRUE(ServicePongs(service, entry.second.second)) << entry.first;
  }

  // The next watchdog adopts them: the same processes, none started, no crash reported.
  StartWatchdog();
  const WatchdogState second = WaitUntilRunning();
  ASSERT_EQ(1, second.status) << ReadFile(mRoot->File("watchdog-2.log"));
  for (const Row& row : Rows()) {
    const std::string name = Key(row.processName, "", row.instance);
    EXPECT_EQ(first.rows.at(name).first, second.rows.at(name).first) << name;
    EXPECT_EQ(0, second.rows.at(name).second) << name;
    EXPECT_EQ(std::to_string(first.rows.at(name).first), SessionValue(Key(row.processName, " PID", row.instance)));
    for (const char* service : row.services) {
      const std::string key = Key(service, "", row.instance);
      EXPECT_EQ(first.services.at(key), second.services.at(key)) << key;
    }
  }
  const std::map<int, std::vector<std::string>> adopted = Components();
  EXPECT_EQ(started.size(), adopted.size());
  for (const auto& component : started) EXPECT_EQ(1u, adopted.count(component.first)) << component.second[2];
  EXPECT_EQ(std::vector<int32_t>{}, RestartEvents());

  // A component that ends after the adoption is noticed, although it is no child of this
  // watchdog, and started again.
  const int logger = first.rows.at("QuarrixServerLogger").first;
  ASSERT_EQ(0, kill(logger, SIGKILL));
  waitpid(logger, nullptr, 0);
  WatchdogState restarted;
  ASSERT_TRUE(WaitFor([&] {
    restarted = WaitUntilRunning();
    const auto row = restarted.rows.find("QuarrixServerLogger");
    return row != restarted.rows.end() && row->second.first != logger;
  }));
  const int newLogger = restarted.rows.at("QuarrixServerLogger").first;
  EXPECT_EQ(newLogger, restarted.services.at("Logger").first);
  EXPECT_EQ(std::to_string(newLogger), SessionValue("QuarrixServerLogger PID"));
  std::map<int, std::vector<std::string>> now;
  WaitFor([&] { return (now = Components()).count(newLogger) == 1 && now.size() >= Rows().size(); });
  EXPECT_EQ(Rows().size(), now.size());
  ASSERT_EQ(1u, now.count(newLogger));
  EXPECT_EQ(std::to_string(mPort), now.at(newLogger).back());
  EXPECT_EQ(std::vector<int32_t>{kLoggerStringID}, RestartEvents());

  // Quit ends them all, and the watchdog after them.
  GQXWProxy proxy;
  proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mPort));
  proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
  int unused = 0;
  ASSERT_EQ(SOAP_OK, proxy.Quit(false, unused));
  int status = 0;
  ASSERT_TRUE(WaitFor([&] { return waitpid(mWatchdog, &status, WNOHANG) == mWatchdog; }));
  mWatchdog = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (const auto& component : now) EXPECT_TRUE(HasEnded(component.first)) << component.second[2];
  // The site script ran at each start of the watchdog, never with an argument.
  EXPECT_EQ("0\n0\n", ReadFile(mSiteArguments));
}

INSTANTIATE_TEST_SUITE_P(Forms, WatchdogAdoptionTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Service" : "Desktop");
                         });

}  // namespace
