// What the monitor knows and does of the watchdog program: its state word against a fake watchdog,
// starting the program that lies beside the monitor, and installing its service unit under the
// test's root with a recording systemctl. The program beside the monitor needs the monitor in a
// folder of its own: a link to this test program is run there as a child.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FakePeers.h"
#include "MonitorTestSupport.h"
#include "base/error/GException.h"
#include "base/error/PWin32SystemException.h"
#include "base/path/GPathName.h"
#include "base/system/GSystem.h"
#include "monitor/tools/GQXMTWatchdogAccount.h"
#include "server/GQXCWatchdogService.h"
#include "testing/ChildProgram.h"

namespace {

// Set in the child: the run beside a watchdog program.
constexpr char kChildVariable[] = "QX_MONITOR_WATCHDOG_CHILD";

// A file that is missing or cannot be opened gives an empty string, so the caller's comparison
// fails instead of an exception ending the test.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteProgram(const std::string& path, const std::string& text) {
  // The temporary stream closes at the end of this statement. The file is thus complete and no
  // longer open for writing when it is run, which Linux would otherwise refuse.
  std::ofstream(path, std::ios::binary) << text;
  ASSERT_EQ(0, chmod(path.c_str(), 0755)) << path;
}

// The link names the file this process was started from, so in the child it leads to the folder
// under the test's root.
std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

class WatchdogAccountTest : public MonitorToolsTest {
 protected:
  std::string CurrentUser() {
    GString user;
    GSystem::GetUserName(user);
    return Utf8(user);
  }
  // Reads the state word while a fake watchdog answers, or with none there. The peer lives just
  // for this call and the word is read before it goes, so each case starts with the port free
  // again.
  int StateWith(bool answers, const std::string& user, bool loginItem) {
    PeerCalls calls;
    std::unique_ptr<FakePeer<FakeWatchdog>> watchdog;
    if (answers) {
      watchdog = std::make_unique<FakePeer<FakeWatchdog>>(std::make_shared<FakeWatchdog>(&calls, user, loginItem),
                                                          mWatchdogPort);
      EXPECT_EQ(mWatchdogPort, watchdog->Port());
    }
    return GetWatchdogState();
  }
  // The word for each kind of watchdog; present is bit 1, the program beside the monitor.
  void ExpectStates(int present) {
    struct Case {
      const char* name;
      bool answers;
      std::string user;
      bool loginItem;
      int word;
    };
    // An answering watchdog adds 1, a login item 4, and a login item of the current user another
    // 8: 1 + 4 + 8 = 13 for one's own and 1 + 4 = 5 for someone else's.
    const Case cases[] = {{"none", false, "", false, 0},
                          {"service", true, "", false, 1},
                          {"login item of this user", true, CurrentUser(), true, 13},
                          {"login item of another user", true, "someone-else", true, 5}};
    // With present at 2 the same four cases give 2, 3, 15 and 7.
    for (const Case& c : cases) EXPECT_EQ(c.word | present, StateWith(c.answers, c.user, c.loginItem)) << c.name;
  }
};

TEST_F(WatchdogAccountTest, WithoutAProgramBesideTheMonitorNothingStarts) {
  const std::string expected = std::filesystem::path(SelfPath()).parent_path().string() + "/QuarrixServerWatchdog";
  EXPECT_EQ(expected, Utf8(GetWatchdogPath().GetInternalString()));
  // The test rests on there being no such program beside the test binary; with one there, the call
  // below would really start it.
  ASSERT_FALSE(std::filesystem::exists(expected));
  ExpectStates(0);
  EXPECT_TRUE(mLines.Contains("theWatchdogRunning = true theLogInItem = true theLogInItemUser = " + CurrentUser() +
                              " theCurrentUser = " + CurrentUser()));
  try {
    StartWatchdogProgram();
    FAIL() << "a missing program started";
  } catch (const GException& e) {
    EXPECT_EQ(40053, e.GetCode());
  }
}

TEST_F(WatchdogAccountTest, TheProgramBesideTheMonitorCountsAndStartsWithoutArguments) {
  const std::string folder = mRoot->File("app");
  std::filesystem::create_directories(folder);
  const std::string monitor = folder + "/monitor_tools_tests";
  std::error_code error;
  // A hard link and not a symbolic one, because /proc/self/exe resolves symbolic links and would
  // lead the child back to the original folder. Hard links cannot cross file systems, so copying
  // is the fallback.
  std::filesystem::create_hard_link(SelfPath(), monitor, error);
  if (error) std::filesystem::copy_file(SelfPath(), monitor, error);
  ASSERT_FALSE(error) << error.message();
  const std::string started = mRoot->File("started");
  // The script writes its argument count to a side file and then renames it, so the file waited
  // for below appears with its content complete.
  WriteProgram(folder + "/QuarrixServerWatchdog",
               "#!/bin/sh\necho \"$#\" > '" + started + ".part'\nmv '" + started + ".part' '" + started + "'\n");

  // The child inherits the variable when it starts. It is removed right after, so that the child's
  // test is skipped when this process comes to it.
  setenv(kChildVariable, "1", 1);
  ChildProgram child({monitor, "--gtest_filter=WatchdogAccountChild.*"});
  unsetenv(kChildVariable);
  ASSERT_TRUE(child.IsStarted());
  std::string output;
  std::string line;
  while (child.WaitForLine("", line, 60000)) output += line + "\n";
  EXPECT_EQ(0, child.WaitForExit(60000)) << output;
  // A skipped test also exits with 0, so the exit code alone does not show that the child's test
  // ran; the count of passed tests does.
  EXPECT_NE(std::string::npos, output.find("[  PASSED  ] 1 test")) << output;

  // The started program runs on its own and may write after the child has exited, hence the wait
  // of up to 20 seconds. If it runs out, ReadText gives an empty string and the comparison fails.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(started) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ("0\n", ReadText(started)) << "the watchdog program starts with no arguments";
}

// Runs only as the child of the test above, from the folder that holds the watchdog program.
class WatchdogAccountChild : public WatchdogAccountTest {};

TEST_F(WatchdogAccountChild, BesideTheWatchdogProgram) {
  if (std::getenv(kChildVariable) == nullptr) GTEST_SKIP() << "run by TheProgramBesideTheMonitorCounts...";
  ExpectStates(2);
  StartWatchdogProgram();
}

TEST_F(WatchdogAccountTest, TheServiceUnitNamesTheProgramBesideTheMonitor) {
  const std::string units = mRoot->File("etc/systemd/system");
  std::filesystem::create_directories(units);
  const std::string systemctl = mRoot->File("systemctl");
  // Each run appends its arguments as one line, so the file shows how often systemctl was called
  // and with what.
  WriteProgram(systemctl, "#!/bin/sh\necho \"$*\" >> '" + mRoot->File("calls") + "'\n");
  setenv("QX_SYSTEMCTL", systemctl.c_str(), 1);
  // Sudo sets these to the calling user. They are cleared because the unit is expected to name the
  // current user.
  unsetenv("SUDO_UID");
  unsetenv("SUDO_USER");

  InstallWatchdogService();
  const std::string unit = ReadText(units + "/" + kGQXCWatchdogUnitName);
  EXPECT_NE(std::string::npos, unit.find("ExecStart=\"" + Utf8(GetWatchdogPath().GetInternalString()) + "\"\n"))
      << unit;
  EXPECT_NE(std::string::npos, unit.find("User=" + CurrentUser() + "\n")) << unit;
  // Comparing the whole file shows that the install made this one call and neither enabled nor
  // started the unit.
  EXPECT_EQ("daemon-reload\n", ReadText(mRoot->File("calls")));
  try {
    InstallWatchdogService();
    ADD_FAILURE() << "a second install replaced the unit";
  } catch (const PWin32SystemException& e) {
    EXPECT_EQ(1073, e.GetWin32Error());
  }
  // The refused second install must leave the first unit exactly as it was.
  EXPECT_EQ(unit, ReadText(units + "/" + kGQXCWatchdogUnitName));
  unsetenv("QX_SYSTEMCTL");
}

}  // namespace
