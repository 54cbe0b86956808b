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
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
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

}  // namespace
