// The watchdog program run as a child process: its command words against a unit folder under the
// test's root and a fake systemctl, and its service and desktop forms ended by their signals.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapH.h"
#include "WatchdogTestSupport.h"
#include "base/container/GTable.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/log/GQXCLogSupport.h"
#include "soap/frame/GQXWProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"

extern char** environ;

namespace {

std::string WatchdogProgram() { return QX_WATCHDOG_PROGRAM; }

// Starts the program with the arguments and the test's environment, its output discarded (its
// standard error into the file when one is named).
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& errorFile = "") {
  std::vector<std::string> items{WatchdogProgram()};
  items.insert(items.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& item : items) argv.push_back(&item[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (errorFile.empty())
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  else
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return err == 0 ? pid : -1;
}

// The exit code; -1 when it did not end in time (it is killed then), 128 + signal when a signal
// ended it.
int WaitForExit(pid_t pid, int timeoutMs = 30000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunProgram(const std::vector<std::string>& arguments) { return WaitForExit(Spawn(arguments)); }

bool Accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

// The processes whose parent is the given one, with their command lines (arguments joined by
// blanks).
std::vector<std::pair<pid_t, std::string>> ChildrenOf(pid_t parent) {
  std::vector<std::pair<pid_t, std::string>> children;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry.path().filename().c_str()));
    if (pid <= 0) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos || std::atoi(text.c_str() + close + 4) != parent) continue;
    std::ifstream in(entry.path() / "cmdline");
    std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (char& c : line)
      if (c == '\0') c = ' ';
    children.emplace_back(pid, line);
  }
  return children;
}

// Ended: no such process, or only its exit status is left.
bool IsGone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  return close == std::string::npos || text[close + 2] == 'Z' || text[close + 2] == 'X';
}

bool WaitUntilServing(int port, int timeoutMs = 20000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    if (Accepts(port)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

class WatchdogProgramTest : public WatchdogTest {
 protected:
  void SetUp() override {
    WatchdogTest::SetUp();
    mUnitFolder = mRoot->Path() + "/etc/systemd/system";
    std::error_code error;
    std::filesystem::create_directories(mUnitFolder, error);
    ASSERT_FALSE(error) << mUnitFolder;
    const std::string systemctl = mRoot->File("systemctl");
    WriteFile(systemctl, "#!/bin/sh\necho \"$*\" >> '" + mRoot->File("calls") + "'\n");
    ASSERT_EQ(0, chmod(systemctl.c_str(), 0755));
    setenv("QX_SYSTEMCTL", systemctl.c_str(), 1);
    unsetenv("INVOCATION_ID");
  }
  void TearDown() override {
    unsetenv("QX_SYSTEMCTL");
    unsetenv("INVOCATION_ID");
    WatchdogTest::TearDown();
  }
  // Switches every component row off in the preference file the program reads, so that it
  // starts nothing of its own folder.
  void SwitchOffComponents() {
    ASSERT_TRUE(Start());
    const GBuffer startup("StartupPreferences");
    GPrefs::SetString(GPrefs::kSystemLevel, GBuffer("ProcessMonitoring"), GBuffer("NumberOfLibProcessors"),
                      GString("1"));
    for (const char* key :
         {"QuarrixServerCustomInit Start", "QuarrixServerEngine Start", "QuarrixServerCleaner Start",
          "QuarrixServerFolderInputMonitor Start", "QuarrixServerLibProcessMgr Start", "QuarrixServerLogger Start",
          "QuarrixServerLibProcessor Start VC", "QuarrixServerLibProcessor Start p1"})
      GPrefs::SetString(GPrefs::kSystemLevel, startup, GBuffer(key), GString("false"));
    GPrefs::FlushAll();
    End();
  }
  std::unique_ptr<GQXWProxy> Watchdog() {
    auto proxy = std::make_unique<GQXWProxy>();
    proxy->SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mPort));
    return proxy;
  }
  bool Pongs() {
    GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
    return Watchdog()->Ping(pong) == SOAP_OK && pong == GQXCSoap::eGQXCgSoapControl_Pong;
  }
  std::string UnitPath() const { return mUnitFolder + "/corvane-quarrix-server-watchdog.service"; }
  bool UnitExists() const { return access(UnitPath().c_str(), F_OK) == 0; }

  std::string mUnitFolder;
};

TEST_F(WatchdogProgramTest, CommandWordsInstallStartAndRemoveTheService) {
  struct Step {
    const char* word;
    int exitCode;
    bool unitAfter;
  };
  const Step steps[] = {
      {"startservice", 1, false}, {"uninstall", 1, false}, {"install", 0, true},   {"install", 1, true},
      {"startservice", 0, true},  {"uninstall", 0, false}, {"uninstall", 1, false},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(step.exitCode, RunProgram({step.word})) << step.word;
    EXPECT_EQ(step.unitAfter, UnitExists()) << step.word;
  }
  EXPECT_EQ("daemon-reload\nstart corvane-quarrix-server-watchdog.service\ndaemon-reload\n",
            ReadFile(mRoot->File("calls")));
}

// A command word that fails says so on standard error, naming the unit and why: a root without
// the unit folder, or a unit that is not there.
TEST_F(WatchdogProgramTest, AFailedCommandWordTellsWhyOnStandardError) {
  struct Case {
    const char* word;
    bool unitFolder;
    const char* why;
  };
  const Case cases[] = {{"install", false, " does not exist ("},
                        {"uninstall", true, "the service is not installed"},
                        {"startservice", true, "the service is not installed"}};
  for (const Case& c : cases) {
    std::error_code ignored;
    if (c.unitFolder)
      std::filesystem::create_directories(mUnitFolder, ignored);
    else
      std::filesystem::remove_all(mUnitFolder, ignored);
    const std::string errors = mRoot->File(std::string(c.word) + ".err");
    EXPECT_EQ(1, WaitForExit(Spawn({c.word}, errors))) << c.word;
    const std::string text = ReadFile(errors);
    EXPECT_NE(text.find(std::string("Watchdog error: \"") + c.word + "\" failed for the service unit " + UnitPath() +
                        ": "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(c.why), std::string::npos) << text;
    EXPECT_FALSE(UnitExists()) << c.word;
  }
}

TEST_F(WatchdogProgramTest, TheUnitStartsTheProgramItWasInstalledFrom) {
  ASSERT_EQ(0, RunProgram({"install"}));
  EXPECT_NE(std::string::npos, ReadFile(UnitPath()).find("ExecStart=\"" + WatchdogProgram() + "\"\n"));
}

TEST_F(WatchdogProgramTest, HelpEndsTheDesktopFormAtOnce) { EXPECT_EQ(0, RunProgram({"-h"})); }

// A port another program holds ends both forms at once, with the port and its holder on standard
// error and exit status 2, before anything else is started.
TEST_F(WatchdogProgramTest, ATakenPortEndsTheWatchdogWithAMessageNamingItAndItsHolder) {
  SwitchOffComponents();
  const int squatter = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(mPort));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(0, bind(squatter, reinterpret_cast<sockaddr*>(&address), sizeof address));
  ASSERT_EQ(0, listen(squatter, 1));
  for (const bool service : {false, true}) {
    if (service) setenv("INVOCATION_ID", "0123456789abcdef", 1);
    const std::string errors = mRoot->File(service ? "service.err" : "desktop.err");
    EXPECT_EQ(2, WaitForExit(Spawn({"-w", std::to_string(mPort)}, errors))) << service;
    std::ifstream in(errors);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("port " + std::to_string(mPort) + " of 127.0.0.1 is taken by process " +
                        std::to_string(getpid())),
              std::string::npos)
        << text;
  }
  close(squatter);
  // The central log says the same: with no logger running, its records wait in back-up files.
  int naming = 0;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(mRoot->Path(), ignored)) {
    if (entry.path().parent_path().filename() != "Logs In Progress") continue;
    naming += ReadFile(entry.path().string()).find("is taken by process " + std::to_string(getpid())) !=
              std::string::npos;
  }
  EXPECT_EQ(2, naming);
}

// A command word with a further argument is no command: the watchdog runs and ignores the word.
TEST_F(WatchdogProgramTest, TheServiceFormQuitsOnTheStopSignal) {
  setenv("INVOCATION_ID", "0123456789abcdef", 1);
  const pid_t pid = Spawn({"install", "-w", std::to_string(mPort)});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitUntilServing(mPort));
  EXPECT_FALSE(UnitExists());
  kill(pid, SIGTERM);
  EXPECT_EQ(0, WaitForExit(pid));
}

TEST_F(WatchdogProgramTest, TheDesktopFormQuitsOnInterrupt) {
  const pid_t pid = Spawn({"-w", std::to_string(mPort)});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitUntilServing(mPort));
  kill(pid, SIGINT);
  EXPECT_EQ(0, WaitForExit(pid));
}

// A stop ends the server within its time even when the engine hangs: stopped by SIGSTOP, or with a
// main loop that answers but never quits. The watchdog ends what has not quit in time and itself.
TEST_F(WatchdogProgramTest, AStopEndsEveryProcessInTimeWhenTheEngineHangs) {
  const struct {
    const char* hang;
    const char* extra;
    bool stop;
  } cases[] = {{"stopped", "", true}, {"never quits", " -ignorequit", false}};
  for (const auto& item : cases) {
    SwitchOffComponents();
    ASSERT_TRUE(Start());
    const GBuffer startup("StartupPreferences");
    const std::string watchdog = " -w " + std::to_string(mPort);
    const struct {
      const char* row;
      std::string arguments;
    } rows[] = {{"QuarrixServerEngine", "-n Engine -also JobManager -also LibProcessScheduler" + watchdog + item.extra},
                {"QuarrixServerLogger", "-n Logger" + watchdog}};
    for (const auto& row : rows) {
      for (const auto& value : {std::make_pair(" Start", std::string("true")),
                                std::make_pair(" ApplicationPath", std::string(QX_FAKE_COMPONENT)),
                                std::make_pair(" ExtraArguments", row.arguments)})
        GPrefs::SetString(GPrefs::kSystemLevel, startup, GBuffer((std::string(row.row) + value.first).c_str()),
                          GString(value.second.c_str()));
    }
    for (const char* service : {"Engine", "JobManager", "LibProcessScheduler", "Logger"}) UseFreePorts(service);
    GPrefs::FlushAll();
    End();

    const pid_t pid = Spawn({"-w", std::to_string(mPort)});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitUntilServing(mPort));
    bool registered = false;
    for (int i = 0; i < 400 && !registered; ++i) {
      GQXCSoap::GQXWgSoapGetConnectLocation engine;
      GQXCSoap::GQXWgSoapGetConnectLocation logger;
      registered = Watchdog()->GetConnectLocation("LibProcessScheduler", "", engine) == SOAP_OK &&
                   engine.mPortNumber > 0 && Watchdog()->GetConnectLocation("Logger", "", logger) == SOAP_OK &&
                   logger.mPortNumber > 0;
      if (!registered) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(registered) << item.hang;
    const auto children = ChildrenOf(pid);
    pid_t engine = -1;
    for (const auto& child : children)
      if (child.second.find("-n Engine") != std::string::npos) engine = child.first;
    ASSERT_GT(engine, 0) << item.hang;
    if (item.stop) {
      ASSERT_EQ(0, kill(engine, SIGSTOP));
    }

    const auto stopped = std::chrono::steady_clock::now();
    ASSERT_EQ(0, kill(pid, SIGTERM));
    const int exitCode = WaitForExit(pid, 60000);
    bool allGone = false;
    while (!allGone && std::chrono::steady_clock::now() - stopped < std::chrono::seconds(60)) {
      allGone = true;
      for (const auto& child : children) allGone = allGone && IsGone(child.first);
      if (!allGone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count();
    for (const auto& child : children) kill(child.first, SIGKILL);
    std::printf("engine %s: the watchdog and %zu components ended %.1f s after SIGTERM\n", item.hang, children.size(),
                seconds);
    EXPECT_EQ(0, exitCode) << item.hang;
    EXPECT_TRUE(allGone) << item.hang;
    // The stop ends what hangs after its grace time (15 s) and the main thread's calls to the
    // stopped engine wait 5 s each; before, a stopped engine held the stop for good.
    EXPECT_LT(seconds, 30.0) << item.hang;
  }
}

// Any peer the watchdog serves may name a log folder: one the system cannot even examine gets a
// fault like a missing one, and supervision goes on.
TEST_F(WatchdogProgramTest, ALogFolderTheSystemCannotExamineGetsAFaultAndTheWatchdogGoesOn) {
  SwitchOffComponents();
  const pid_t pid = Spawn({"-w", std::to_string(mPort)});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitUntilServing(mPort));
  TempFolder folder;
  ASSERT_EQ(0, symlink(folder.File("b").c_str(), folder.File("a").c_str()));
  ASSERT_EQ(0, symlink(folder.File("a").c_str(), folder.File("b").c_str()));
  const std::string tooLong = "/" + std::string(5000, 'x');
  for (const std::string& path : {tooLong, folder.File("a"), folder.File("a") + "/logs", folder.File("missing")}) {
    int unused = 0;
    EXPECT_NE(SOAP_OK, Watchdog()->DumpDebugInfo(path, GQXCSoap::eGQXCTriState_On, unused)) << path.substr(0, 60);
    EXPECT_TRUE(Pongs()) << path.substr(0, 60);
  }
  EXPECT_EQ(0, waitpid(pid, nullptr, WNOHANG));
  kill(pid, SIGINT);
  EXPECT_EQ(0, WaitForExit(pid));
}

// A program that keeps ending is given up on once it has used its restarts: the monitors are told
// it is in error, and the central log says so once, with how it is started again. The logger is
// the program here, so the record waits in a back-up file for the next logger to replay.
TEST_F(WatchdogProgramTest, AProgramThatKeepsEndingIsGivenUpOnWithARecordAndAStatusInError) {
  SwitchOffComponents();
  ASSERT_TRUE(Start());
  const GBuffer startup("StartupPreferences");
  for (const auto& value : {std::make_pair(" Start", std::string("true")),
                            std::make_pair(" ApplicationPath", std::string(QX_FAKE_COMPONENT)),
                            std::make_pair(" ExtraArguments", "-n Logger -w " + std::to_string(mPort) + " -dieafter 300")})
    GPrefs::SetString(GPrefs::kSystemLevel, startup, GBuffer((std::string("QuarrixServerLogger") + value.first).c_str()),
                      GString(value.second.c_str()));
  GPrefs::SetString(GPrefs::kSystemLevel, GBuffer("ProcessMonitoring"), GBuffer("MaxNumberOfRestarts"), GString("2"));
  UseFreePorts("Logger");
  GPrefs::FlushAll();
  RecordingPeers monitor;
  const int monitorPort = monitor.Add("Monitor", "m1");
  ASSERT_GT(monitorPort, 0);
  End();

  const pid_t pid = Spawn({"-w", std::to_string(mPort)});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitUntilServing(mPort));
  int unused = 0;
  ASSERT_EQ(SOAP_OK, Watchdog()->SetListenLocation("Monitor", "m1", "127.0.0.1", monitorPort,
                                                   static_cast<int>(getpid()), unused));
  const std::vector<int> inError{1, 0, 40720409};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (monitor.LastStatus() != inError && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(inError, monitor.LastStatus());
  // A few more check passes, which keep refusing the start and say nothing more.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  kill(pid, SIGINT);
  EXPECT_EQ(0, WaitForExit(pid));

  GTable<GString> events;
  GQXCLogSupport::GetBackupEvents(events);
  std::vector<std::string> givenUp;
  for (const GString& event : events) {
    const GBuffer text = event.ToUTF8();
    const std::string line(text.Length() > 0 ? text.Data() : "", static_cast<size_t>(text.Length()));
    if (line.find("no longer restarts") != std::string::npos) givenUp.push_back(line);
  }
  ASSERT_EQ(1u, givenUp.size());
  EXPECT_EQ(0u, givenUp[0].find("Quarrix Server Watchdog no longer restarts Quarrix Server Logger: it ended again "
                                "after 2 restarts within 60 minutes. It is started again in 60 minutes, or at once "
                                "when the server is restarted"))
      << givenUp[0];
}

}  // namespace
