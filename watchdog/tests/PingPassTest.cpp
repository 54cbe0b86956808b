// The check pass against real fake components: a process that dies is restarted until its start
// limit, one that stops answering Ping for several Pings in a row is killed and started again,
// one that misses a single Ping is left alone.
#include <signal.h>

#include "ProcessMonitorTestSupport.h"
#include "common/log/GQXCLogSupport.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCRunningServices.h"
#include "watchdog/GQXWProcessMonitor.h"
#include "watchdog/GQXWWatchedProcess.h"

namespace {

// The records waiting in back-up files that hold the part.
int Count(const std::string& part) {
  GTable<GString> events;
  GQXCLogSupport::GetBackupEvents(events);
  int count = 0;
  for (const GString& event : events) {
    const GBuffer bytes = event.ToUTF8();
    count += std::string(bytes.Length() ? bytes.Data() : "", bytes.Length()).find(part) != std::string::npos;
  }
  return count;
}

bool Logged(const std::string& part) { return Count(part) > 0; }

class PingPassTest : public ProcessMonitorFixture {};

TEST_F(PingPassTest, ProcessThatDiesIsRestartedUntilItsStartLimit) {
  OnlyRows({"QuarrixServerLogger"});
  RunFake("QuarrixServerLogger", "Logger", "-dieafter 200");
  SetMonitoring("MaxNumberOfRestarts", "2");
  ASSERT_TRUE(PassUntil([&] { return Monitor().GetStringIDsProcessesInError().Count() > 0; }));
  EXPECT_EQ(3, mLocator.CountCalls("ServiceStarted"));
  ASSERT_TRUE(PassUntil([&] { return Monitor().GetStatus() == GQXWProcessMonitor::kRunning; }));
  EXPECT_EQ(GQXWProcessMonitor::kProcessesInError, Monitor().GetTypeProcessesUI());
  ASSERT_EQ(1, Monitor().GetProcessesNameStringIDsUI().Count());
  EXPECT_EQ(40720409, Monitor().GetProcessesNameStringIDsUI()[0]);
  // The row stays, refused, and the session keeps no id for it.
  EXPECT_EQ(1, Monitor().GetWatchedProcesses().Count());
  EXPECT_EQ("-1", GetSession("QuarrixServerLogger PID"));
  EXPECT_FALSE(GetRunningServices()->Contains(GBuffer("Logger"), GBuffer()));
  EXPECT_TRUE(Logged("has restarted Quarrix Server Logger because of an unexpected problem"));
}

// Settings that allow no restart give a process up on its first end: the record says it is
// started again only with the server, and nothing claims it was restarted.
TEST_F(PingPassTest, ProcessThatMayNotBeRestartedIsGivenUpOnItsFirstEnd) {
  OnlyRows({"QuarrixServerLogger"});
  RunFake("QuarrixServerLogger", "Logger", "-dieafter 200");
  SetMonitoring("MaxNumberOfRestarts", "0");
  ASSERT_TRUE(PassUntil([&] { return Monitor().GetStringIDsProcessesInError().Count() > 0; }));
  // Further passes keep refusing the start without another record.
  PassUntil([] { return false; }, 1000);
  EXPECT_EQ(1, mLocator.CountCalls("ServiceStarted"));
  EXPECT_EQ(1, Count("does not restart Quarrix Server Logger, which ended: its settings allow it no restart "
                     "(\"MaxNumberOfRestarts\" is 0). It is started again when the server is restarted"));
  EXPECT_EQ(0, Count("has restarted"));
}

TEST_F(PingPassTest, ProcessThatStopsAnsweringPingIsKilledAndStartedAgain) {
  const std::string control = mRoot + "/control";
  WriteTextFile(control, "ping-answer\n");
  OnlyRows({"QuarrixServerLibProcessor p1"});
  RunFake("QuarrixServerLibProcessor p1", "LibProcessor", "-control " + control);
  SetMonitoring("PingInterval", "1");
  SetMonitoring("PingFailureWindow", "2");
  ASSERT_TRUE(PassUntil([&] { return Monitor().GetStatus() == GQXWProcessMonitor::kRunning; }));
  const int first = RowPID("QuarrixServerLibProcessor", "p1");
  ASSERT_GT(first, 0);
  const GQXWWatchedProcess* row = Monitor().GetWatchedProcesses()[0];

  WriteTextFile(control, "ping-fault\n");
  // Killed only after the third failed Ping in a row, which lies the window after the first.
  ASSERT_TRUE(PassUntil([&] { return row->GetFailedPings() == 2; }));
  EXPECT_EQ(first, RowPID("QuarrixServerLibProcessor", "p1"));
  ASSERT_TRUE(PassUntil([&] {
    const int now = RowPID("QuarrixServerLibProcessor", "p1");
    return now > 0 && now != first;
  }));
  EXPECT_NE(0, kill(first, 0));
  EXPECT_TRUE(Logged("has restarted Quarrix Server Processor"));
  EXPECT_EQ(std::to_string(RowPID("QuarrixServerLibProcessor", "p1")), GetSession("QuarrixServerLibProcessor PID p1"));
  WriteTextFile(control, "ping-answer\n");
}

TEST_F(PingPassTest, OneFailedPingRestartsNothing) {
  const std::string control = mRoot + "/control";
  WriteTextFile(control, "ping-answer\n");
  OnlyRows({"QuarrixServerLibProcessor p1"});
  RunFake("QuarrixServerLibProcessor p1", "LibProcessor", "-control " + control);
  SetMonitoring("PingInterval", "1");
  ASSERT_TRUE(PassUntil([&] { return Monitor().GetStatus() == GQXWProcessMonitor::kRunning; }));
  const int first = RowPID("QuarrixServerLibProcessor", "p1");
  const GQXWWatchedProcess* row = Monitor().GetWatchedProcesses()[0];

  // Busy connection threads look the same to the watchdog as a process that does not answer.
  WriteTextFile(control, "ping-fault\n");
  ASSERT_TRUE(PassUntil([&] { return row->GetFailedPings() == 1; }));
  WriteTextFile(control, "ping-answer\n");
  ASSERT_TRUE(PassUntil([&] { return row->GetFailedPings() == 0; }));
  EXPECT_EQ(first, RowPID("QuarrixServerLibProcessor", "p1"));
  EXPECT_EQ(0, kill(first, 0));
}

TEST_F(PingPassTest, WithoutPingIntervalOnlyEndedProcessesAreRestarted) {
  const std::string control = mRoot + "/control";
  WriteTextFile(control, "ping-fault\n");
  OnlyRows({"QuarrixServerLogger"});
  RunFake("QuarrixServerLogger", "Logger", "-control " + control);
  ASSERT_TRUE(PassUntil([&] { return Monitor().GetStatus() == GQXWProcessMonitor::kRunning; }));
  const int first = RowPID("QuarrixServerLogger");
  // Two seconds of passes: a ping pass would have come twice.
  EXPECT_FALSE(PassUntil([&] { return RowPID("QuarrixServerLogger") != first; }, 2000));
  WriteTextFile(control, "die\n");
  ASSERT_TRUE(PassUntil([&] {
    const int now = RowPID("QuarrixServerLogger");
    return now > 0 && now != first;
  }));
  WriteTextFile(control, "ping-answer\n");
}

}  // namespace
