// The library process manager killed (SIGKILL) after a processor took a job from it but before its
// answer reached the engine: the engine's send of the job fails, yet the processor runs the job.
// The job runs once, whatever the engine heard: its file is filed once, in the folders of its one
// outcome, with one history row that tells that outcome, and the library opens it once.
//
// The moment is made, not waited for: the processor is stopped (SIGSTOP) so that the manager's
// call with the job waits in its socket; the manager is stopped in turn, the processor goes on and
// takes the job (its caller still waits), and the manager is killed once the processor's answer
// lies unread in the manager's socket.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapH.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "processing/testing/LibraryTestSupport.h"
#include "soap/frame/GQXJMProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "libprocessmgr/tests/ServerLoadSupport.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

using qxroad::ServerRoadTest;

using loadroad::ReadAll;

// One IPv4 connection of the kernel's table, with the bytes waiting to be read at its end.
struct Connection {
  unsigned localPort = 0;
  unsigned remotePort = 0;
  unsigned long unread = 0;
  unsigned long inode = 0;
};

std::vector<Connection> EstablishedConnections() {
  std::vector<Connection> found;
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
    unsigned long inode = 0;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
    if (state != "01" || local.size() < 6 || remote.size() < 6 || queues.find(':') == std::string::npos) continue;
    Connection each;
    each.localPort = std::stoul(local.substr(local.find(':') + 1), nullptr, 16);
    each.remotePort = std::stoul(remote.substr(remote.find(':') + 1), nullptr, 16);
    each.unread = std::stoul(queues.substr(queues.find(':') + 1), nullptr, 16);
    each.inode = inode;
    found.push_back(each);
  }
  return found;
}

std::set<unsigned long> SocketsOf(pid_t pid) {
  std::set<unsigned long> inodes;
  std::error_code ignored;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored)) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
    if (!error && target.rfind("socket:[", 0) == 0) inodes.insert(std::stoul(target.substr(8)));
  }
  return inodes;
}

class ManagerKillRoadTest : public ServerRoadTest {
 protected:
  void SetUp() override {
    ServerRoadTest::SetUp();
    // Slow pages, so that the job's first run is still going when the engine could send it again.
    setenv("QX_PDFLIB_PAGE_DELAY_MS", "150", 1);
    mOpenLog = mRoot + "/opened.log";
    setenv("QX_PDFLIB_OPEN_LOG", mOpenLog.c_str(), 1);
    SetEngineSetting("General", "ProcessingDelay", "1");
  }
  void TearDown() override {
    // Nothing of this server stays stopped: the guard must be able to end it.
    for (pid_t pid : ProgramPids("")) kill(pid, SIGCONT);
    unsetenv("QX_PDFLIB_OPEN_LOG");
    unsetenv("QX_PDFLIB_PAGE_DELAY_MS");
    ServerRoadTest::TearDown();
  }

  bool CallJobManager(bool pause) {
    GQXJMProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mJobManagerPort));
    proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
    int unused = 0;
    return (pause ? proxy.PauseJobs(unused) : proxy.ResumeJobs(unused)) == SOAP_OK;
  }

  pid_t OnlyPid(const std::string& program) {
    const std::vector<pid_t> pids = ProgramPids(program);
    return pids.size() == 1 ? pids[0] : 0;
  }

  // The manager's connection to the processor; found with a request waiting unread at the
  // processor's end. A status question of the manager's may wait beside the job, and its asker
  // gives up on a silent processor sooner than the job's call does: the job is the largest
  // request waiting.
  bool FindManagerCall(pid_t manager, Connection& call) {
    const std::set<unsigned long> sockets = SocketsOf(manager);
    const std::vector<Connection> all = EstablishedConnections();
    unsigned long largest = 0;
    for (const Connection& mine : all) {
      if (sockets.count(mine.inode) == 0 || mine.remotePort != static_cast<unsigned>(mProcessorPort)) continue;
      for (const Connection& theirs : all)
        if (theirs.localPort == mine.remotePort && theirs.remotePort == mine.localPort && theirs.unread > largest) {
          largest = theirs.unread;
          call = mine;
        }
    }
    return largest > 0;
  }

  unsigned long UnreadAtManager(const Connection& call) {
    for (const Connection& each : EstablishedConnections())
      if (each.localPort == call.localPort && each.remotePort == call.remotePort) return each.unread;
    return 0;
  }

  // Rows of the history of the file: the output name and the critical failures of each.
  std::vector<std::pair<std::string, int>> HistoryRowsOf(const std::string& leaf) {
    std::vector<std::pair<std::string, int>> rows;
    loadroad::ForEachHistoryRow(mRoot, "SELECT InputJobName, OutputJobName, NbCriticalFailures FROM History_Log;",
                                [&](sqlite3_stmt* row) {
                                  if (loadroad::TextColumn(row, 0) == leaf)
                                    rows.emplace_back(loadroad::TextColumn(row, 1), sqlite3_column_int(row, 2));
                                });
    return rows;
  }

  size_t TimesOpened(const std::string& leaf) {
    std::istringstream lines(ReadAll(mOpenLog));
    size_t times = 0;
    for (std::string line; std::getline(lines, line);) times += line == leaf;
    return times;
  }

  std::string mOpenLog;
};

TEST_F(ManagerKillRoadTest, AJobTakenByItsProcessorAsTheManagerIsKilledRunsOnceAndIsLoggedAsItsOneOutcome) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder("HF", [](GQXCDataExtended& d) { d.SetHistoryLogging(2); });
  const pid_t manager = OnlyPid("QuarrixServerLibProcessMgr");
  ASSERT_NE(manager, 0);

  // The job waits in the engine, paused, until its file is ready.
  ASSERT_TRUE(CallJobManager(true));
  const std::string leaf = "once.pdf";
  DropFile("HF", leaf, lptest::MinimalPdf(std::vector<lptest::PageSize>(6, lptest::kA4)));
  std::this_thread::sleep_for(std::chrono::seconds(4));

  // The processor's own answer, fresh, lists it as free when the engine asks; stopped, it takes
  // the job's call into its socket and no further.
  pid_t p1 = 0;
  ASSERT_EQ(FreeProcessors(), std::vector<std::string>{"p1"}) << ManagerDump();
  for (pid_t pid : ProgramPids("QuarrixServerLibProcessor")) {
    const std::string command = ReadAll("/proc/" + std::to_string(pid) + "/cmdline");
    if (command.find(std::string("-i") + '\0' + "p1") != std::string::npos) p1 = pid;
  }
  ASSERT_NE(p1, 0);
  ASSERT_EQ(0, kill(p1, SIGSTOP));
  ASSERT_TRUE(CallJobManager(false));
  // The manager gives up on a stopped processor at its next look, 200 ms after the call went
  // out: the call is looked for without the usual pause between looks, and the manager stopped
  // at once.
  Connection call;
  bool called = false;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       !called && std::chrono::steady_clock::now() < until;) {
    called = FindManagerCall(manager, call);
    if (!called) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(called) << "the job never went to the processor\n" << EngineDump();

  ASSERT_EQ(0, kill(manager, SIGSTOP));
  ASSERT_EQ(0, kill(p1, SIGCONT));
  ASSERT_TRUE(WaitFor([&] { return UnreadAtManager(call) > 0; }, 30)) << "the processor never answered";
  ASSERT_EQ(0, kill(manager, SIGKILL));

  // Once: its original in the success folder, nothing of it elsewhere, one row that is a success.
  std::vector<std::string> outcomes;
  EXPECT_TRUE(WaitFor([&] {
    outcomes = Outcomes("HF");
    return std::find(outcomes.begin(), outcomes.end(), "success/original/" + leaf) != outcomes.end();
  }, 120)) << Listing(outcomes) << EngineDump();
  std::vector<std::pair<std::string, int>> rows;
  EXPECT_TRUE(WaitFor([&] { return !(rows = HistoryRowsOf(leaf)).empty(); }, 90)) << EngineDump();
  // Long enough for a second run to have come, had the job been sent again.
  std::this_thread::sleep_for(std::chrono::seconds(8));
  outcomes = Outcomes("HF");
  for (const std::string& each : outcomes) EXPECT_EQ(0u, each.rfind("success/", 0)) << Listing(outcomes);
  rows = HistoryRowsOf(leaf);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FALSE(rows[0].first.empty());
  EXPECT_EQ(rows[0].second, 0);
  EXPECT_EQ(TimesOpened(leaf), 1u) << ReadAll(mOpenLog);
  EXPECT_FALSE(std::filesystem::exists(InputFolder("HF") + "/" + leaf));
}

}  // namespace
