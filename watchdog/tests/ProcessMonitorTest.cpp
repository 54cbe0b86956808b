// The process table in start order, the launch settings, the session file's process ids and
// running services, adoption of processes that survived a watchdog restart, the site script and
// the status.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ProcessMonitorTestSupport.h"
#include "base/path/GPathName.h"
#include "base/process/GExternalProcess.h"
#include "base/process/GProcess.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCRunningServices.h"
#include "base/prefs/GPrefs.h"
#include "watchdog/GQXWPreferences.h"
#include "watchdog/GQXWProcessMonitor.h"
#include "watchdog/GQXWServiceLocator.h"
#include "watchdog/GQXWWatchedProcess.h"

namespace {

// An empty buffer is replaced by "" so that the string never depends on what Data() returns
// without content. The length is passed on, so a zero byte inside the buffer does not cut the text
// short.
std::string Text(const GBuffer& bytes) { return std::string(bytes.Length() ? bytes.Data() : "", bytes.Length()); }
std::string Text(const GString& text) { return Text(text.ToUTF8()); }

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// An empty argument in the middle shows as two spaces in a row, but a leading one leaves no trace.
// "" can therefore mean no arguments or a single empty one; where that matters, compare the
// argument count instead.
std::string Args(const GQXWWatchedProcess& process) {
  std::string joined;
  for (const GString& arg : process.GetArguments()) joined += (joined.empty() ? "" : " ") + Text(arg);
  return joined;
}

// One line per row in table order, the instance id after a space where there is one. Comparing
// this text checks in one step which rows exist and how they are ordered.
std::string Rows(const GQXWProcessMonitor& monitor) {
  std::string rows;
  for (const GQXWWatchedProcess* process : monitor.GetWatchedProcesses()) {
    rows += Text(process->GetProcessName());
    if (!process->GetInstanceID().IsEmpty()) rows += " " + Text(process->GetInstanceID());
    rows += "\n";
  }
  return rows;
}

// The user of the entry is left at its default; a test that needs one sets mUserID itself.
GQXCRunningService At(int pid, int port) {
  GQXCRunningService service;
  service.mProcessID = pid;
  service.mCurrentPort = port;
  service.mIPAddress = GString("127.0.0.1");
  return service;
}

class ProcessMonitorTest : public ProcessMonitorFixture {};

TEST_F(ProcessMonitorTest, TableHoldsEveryProcessInStartOrderWithItsArguments) {
  auto& monitor = Monitor();
  EXPECT_EQ(
      "QuarrixServerCustomInit\nQuarrixServerEngine\nQuarrixServerCleaner\nQuarrixServerFolderInputMonitor\n"
      "QuarrixServerLibProcessMgr\nQuarrixServerLogger\nQuarrixServerLibProcessor VC\n"
      "QuarrixServerLibProcessor p1\nQuarrixServerLibProcessor p2\n",
      Rows(monitor));
  // Indexes follow the order checked above: 0 is the site script, 1 the engine, 6 the processor
  // VC, 8 the processor p2.
  const auto& rows = monitor.GetWatchedProcesses();
  EXPECT_EQ("-s -v", Args(*rows[6]));
  EXPECT_EQ("-s -i p2", Args(*rows[8]));
  EXPECT_EQ("", Args(*rows[1]));
  EXPECT_EQ(3, rows[1]->GetServices().Count());
  EXPECT_EQ(0, rows[0]->GetServices().Count());
  EXPECT_EQ(40720408, rows[8]->GetProcessNameStringID());
  EXPECT_EQ(10, rows[8]->GetPriority());  // "LowPriority" for p1 to pN

  // Programs are looked for beside the watchdog, and the file name is stored.
  GPathName program;
  GGetApplicationPath(program);
  EXPECT_EQ(Text(program.GetParent().GetNativePath()) + "/QuarrixServerEngine",
            Text(rows[1]->GetExecutablePath().GetNativePath()));
  EXPECT_EQ("QuarrixServerEngine", GetStartup("QuarrixServerEngine ApplicationPath"));
  // Row p2 runs with "-s -i p2" but only "-s" is stored: the instance id is added when the row is
  // built and must not end up in the settings.
  EXPECT_EQ("-s", GetStartup("QuarrixServerLibProcessor ExtraArguments p2"));
  EXPECT_EQ("", GetStartup("QuarrixServerLogger WatchdogOptions"));
  EXPECT_EQ(GQXWProcessMonitor::kStarting, monitor.GetStatus());
  EXPECT_EQ(GQXWProcessMonitor::kProcessesWaitingFor, monitor.GetTypeProcessesUI());
}

// The settings are written before Monitor() is first called, because the rows are built together
// with the monitor. A key that ends in an instance id, such as "Start p1", concerns that one row,
// so VC and p2 stay.
TEST_F(ProcessMonitorTest, OnlyTrueSwitchesARowOnAndPathsAreKept) {
  SetStartup("QuarrixServerCleaner Start", "false");
  SetStartup("QuarrixServerLogger Start", "yes");
  SetStartup("QuarrixServerLibProcessor Start p1", "false");
  SetStartup("QuarrixServerEngine Start", "true");
  SetStartup("QuarrixServerEngine ApplicationPath", "/opt/quarrix/engine");
  SetStartup("QuarrixServerEngine ExtraArguments", "-a  -b");
  auto& monitor = Monitor();
  EXPECT_EQ(
      "QuarrixServerCustomInit\nQuarrixServerEngine\nQuarrixServerFolderInputMonitor\nQuarrixServerLibProcessMgr\n"
      "QuarrixServerLibProcessor VC\nQuarrixServerLibProcessor p2\n",
      Rows(monitor));
  EXPECT_EQ("/opt/quarrix/engine", Text(monitor.GetWatchedProcesses()[1]->GetExecutablePath().GetNativePath()));
  // Each single space separates, so the two spaces in "-a  -b" enclose an empty argument and the
  // count is 3, not 2.
  EXPECT_EQ(3, monitor.GetWatchedProcesses()[1]->GetArguments().Count());  // "-a", "", "-b"
}

// A watchdog on another port than 50700 passes it to every server it starts, unless a row's own
// arguments name one; the site script is left alone.
TEST_F(ProcessMonitorTest, EveryServerLearnsTheWatchdogsPortUnlessItIsTheDefault) {
  // The port goes to the locator and the two extras to the stored settings; the remaining fields
  // are the joined arguments expected of the rows.
  struct Case {
    int port;
    const char* loggerExtra;
    const char* customInitExtra;
    const char* engine;
    const char* logger;
    const char* vc;
    const char* p1;
    const char* customInit;
  };
  // With 50700 no row gets a "-w". With 23456 it is appended after a row's own arguments, as in
  // "-s -i p1 -w 23456". In the last case the logger's own "-w 123" wins and no second one is
  // added, while the site script keeps just "--site".
  const Case cases[] = {
      {50700, "", "", "", "", "-s -v", "-s -i p1", ""},
      {23456, "", "", "-w 23456", "-w 23456", "-s -v -w 23456", "-s -i p1 -w 23456", ""},
      {23456, "-n Logger -w 123", "--site", "-w 23456", "-n Logger -w 123", "-s -v -w 23456", "-s -i p1 -w 23456",
       "--site"},
  };
  // One numbered processor makes the table eight rows long: the script, five servers, VC and p1.
  // The indexes below rely on that.
  SetMonitoring("NumberOfLibProcessors", "1");
  for (const Case& c : cases) {
    SetStartup("QuarrixServerLogger ExtraArguments", c.loggerExtra);
    SetStartup("QuarrixServerCustomInit ExtraArguments", c.customInitExtra);
    // The locator has to be in place before the monitor is built, since the rows take their port
    // from it.
    SetServiceLocator(new GQXWServiceLocator(GPrefs::GetLevel(GPrefs::kSystemLevel),
                                             GPrefs::GetLevel(GQXWPreferences::kSessionLevel), c.port));
    {
      // A monitor of the test's own, so that each case builds a fresh table. The inner block ends
      // its life before the locator is taken away again.
      GQXWProcessMonitor monitor;
      const auto& rows = monitor.GetWatchedProcesses();
      ASSERT_EQ(8, rows.Count());
      const std::string label = std::to_string(c.port) + " " + c.loggerExtra;
      EXPECT_EQ(c.customInit, Args(*rows[0])) << label;
      EXPECT_EQ(c.engine, Args(*rows[1])) << label;
      EXPECT_EQ(c.engine, Args(*rows[2])) << label;  // the cleaner, like every server without arguments
      EXPECT_EQ(c.logger, Args(*rows[5])) << label;
      EXPECT_EQ(c.vc, Args(*rows[6])) << label;
      EXPECT_EQ(c.p1, Args(*rows[7])) << label;
    }
    SetServiceLocator(nullptr);
  }
  // What the rows are given is not written back: the stored arguments stay the site's.
  EXPECT_EQ("-s", GetStartup("QuarrixServerLibProcessor ExtraArguments p1"));
}

// Nothing here asks for a save: the session is read straight after the two Set calls, so a change
// of the table has to reach it without further help.
TEST_F(ProcessMonitorTest, RunningServicesSurviveInTheSessionFile) {
  Monitor();
  GQXCRunningServices* table = GetRunningServices();
  table->Set(GBuffer("Logger"), GBuffer(), At(4242, 50401));
  GQXCRunningService owned = At(4343, 51100);
  // Larger than 2147483647, the highest signed 32-bit value, so a user id narrowed on its way
  // through the file would come back different.
  owned.mUserID = 4000000000L;
  // The quote inside the instance id has to survive the escaping of the key, which is itself
  // quoted inside another quoted string.
  table->Set(GBuffer("LibProcessor"), GBuffer("p\"1"), owned);
  const std::string saved = GetSession("RunningServices");
  EXPECT_EQ(0u, saved.find("#BEGINDICT\r\n"));
  // In the file the key is a quoted pair that is quoted once more, and the value is a whole
  // dictionary packed into one string. Its line ends are therefore a backslash and an n, while the
  // outer dictionary has real CR LF line ends.
  EXPECT_NE(std::string::npos, saved.find("\"\\\"Logger\\\",\\\"\\\"\" \"#BEGINDICT\\n\\\"ProcessID\\\" \\\"4242\\\""));

  GQXCRunningServicesMap loaded;
  ASSERT_TRUE(GQXWProcessMonitor::LoadRunningServices(loaded));
  EXPECT_EQ(2, loaded.Count());
  const GQXCRunningService* processor = loaded.Find(GQXCServiceKey(GBuffer("LibProcessor"), GBuffer("p\"1")));
  ASSERT_NE(nullptr, processor);
  // The expected entry has no such user id, yet the two must be equal: the comparison does not
  // cover mUserID, which is why it is checked on its own.
  EXPECT_EQ(At(4343, 51100), *processor);
  // Who registered an entry is kept with it; an entry of an older file has no user.
  EXPECT_EQ(4000000000L, processor->mUserID);
  SetSession("RunningServices",
             "#BEGINDICT\r\n\"\\\"Logger\\\",\\\"\\\"\" \"#BEGINDICT\\n\\\"ProcessID\\\" \\\"42\\\"\\n#ENDDICT\\n\"\r\n"
             "#ENDDICT\r\n");
  ASSERT_TRUE(GQXWProcessMonitor::LoadRunningServices(loaded));
  const GQXCRunningService* old = loaded.Find(GQXCServiceKey(GBuffer("Logger"), GBuffer()));
  ASSERT_NE(nullptr, old);
  EXPECT_EQ(-1, old->mUserID);

  // In turn: an empty text, a wrong opening line, a key with one part instead of two, and a good
  // entry followed by rubbish where the closing line belongs. The last shows that one readable
  // entry does not make the load succeed.
  for (const char* damaged : {"", "#BEGINPREFS\r\n#ENDDICT\r\n", "#BEGINDICT\r\n\"\\\"Logger\\\"\" \"#BEGINDICT\"\r\n#ENDDICT\r\n",
                              "#BEGINDICT\r\n\"\\\"Logger\\\",\\\"\\\"\" \"#BEGINDICT\\n#ENDDICT\\n\"\r\nrubbish\r\n"}) {
    SetSession("RunningServices", damaged);
    EXPECT_FALSE(GQXWProcessMonitor::LoadRunningServices(loaded)) << damaged;
  }
}

TEST_F(ProcessMonitorTest, LoadedServicesOfEndedProcessesAreDroppedAndLiveMonitorsKept) {
  OnlyRows({});
  GExternalProcess ended;
  GTable<GString> none;
  ASSERT_TRUE(ended.Start(GPathName("/bin/true"), none));
  // Waits up to 10 seconds (2000 times 5 ms), because the id is of use here only once its process
  // has really ended.
  for (int i = 0; i < 2000 && ended.IsRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(ended.IsRunning());
  // Two entries that differ in what stands behind them: "Monitor" carries the id of this test
  // process, which is alive, and "Cleaner" that of the process that has just ended.
  const std::string text = "#BEGINDICT\r\n\"\\\"Monitor\\\",\\\"u1\\\"\" \"#BEGINDICT\\n\\\"ProcessID\\\" \\\"" +
                           std::to_string(getpid()) +
                           "\\\"\\n#ENDDICT\\n\"\r\n\"\\\"Cleaner\\\",\\\"\\\"\" \"#BEGINDICT\\n\\\"ProcessID\\\" \\\"" +
                           std::to_string(ended.GetProcessID()) + "\\\"\\n#ENDDICT\\n\"\r\n#ENDDICT\r\n";
  SetSession("RunningServices", text);
  Monitor();
  EXPECT_TRUE(GetRunningServices()->Contains(GBuffer("Monitor"), GBuffer("u1")));
  EXPECT_FALSE(GetRunningServices()->Contains(GBuffer("Cleaner"), GBuffer()));
  // Dropping the entry from memory is not enough: the session must lose it too, or the next start
  // would read it again.
  EXPECT_EQ(std::string::npos, GetSession("RunningServices").find("Cleaner"));
}

TEST_F(ProcessMonitorTest, SavedProcessIDOfTheSameProgramIsAdoptedNotStartedTwice) {
  OnlyRows({"QuarrixServerLogger"});
  RunFake("QuarrixServerLogger", "Logger");
  GExternalProcess survivor;
  GTable<GString> args;
  for (const char* arg : {"-n", "Logger", "-w"}) args.Append(GString(arg));
  args.Append(GString(std::to_string(mLocator.GetPort()).c_str()));
  ASSERT_TRUE(survivor.Start(GPathName(QX_FAKE_COMPONENT), args));
  const int pid = survivor.GetProcessID();
  // Id and start time are saved as a pair, because the system can give the id of an ended process
  // to a new one.
  SetSession("QuarrixServerLogger PID", std::to_string(pid));
  SetSession("QuarrixServerLogger PIDStartTime", std::to_string(survivor.GetStartTime()));

  Monitor();
  // Checked before any pass has run: adoption happens while the monitor is built, so the first
  // pass finds the row already occupied.
  ASSERT_EQ(pid, RowPID("QuarrixServerLogger"));
  ASSERT_TRUE(PassUntil([&] { return Monitor().GetStatus() == GQXWProcessMonitor::kRunning; }));
  EXPECT_EQ(pid, RowPID("QuarrixServerLogger"));
  // A second component started beside the survivor would have registered too and made this 2.
  // Adoption does not count as a start either, so the number of starts stays 0.
  EXPECT_EQ(1, mLocator.CountCalls("SetListenLocation"));
  EXPECT_EQ(0, Monitor().GetWatchedProcesses()[0]->GetNumberOfStarts());
}

// A saved id adopts only the very process the watchdog started: a live process that merely
// shares the program's file name, or the program itself started at another time, is neither
// adopted nor killed; an old session file without a start time adopts nothing.
TEST_F(ProcessMonitorTest, SavedProcessIDOfAnyOtherProcessIsNeitherAdoptedNorKilled) {
  OnlyRows({"QuarrixServerLogger"});
  RunFake("QuarrixServerLogger", "Logger");
  GTable<GString> seconds;
  seconds.Append(GString("30"));
  GExternalProcess stranger;
  ASSERT_TRUE(stranger.Start(GPathName("/bin/sleep"), seconds));
  // Another program under the component's very file name, in another folder.
  const std::string lookalike = mRoot + "/qx-fake-component";
  WriteTextFile(lookalike, ReadTextFile("/bin/sleep"), true);
  GExternalProcess namesake;
  ASSERT_TRUE(namesake.Start(GPathName(lookalike.c_str()), seconds));
  // The component itself, as a user started it by hand.
  GExternalProcess twin;
  GTable<GString> twinArgs;
  for (const char* arg : {"-n", "Cleaner", "-w"}) twinArgs.Append(GString(arg));
  twinArgs.Append(GString(std::to_string(mLocator.GetPort()).c_str()));
  ASSERT_TRUE(twin.Start(GPathName(QX_FAKE_COMPONENT), twinArgs));

  struct Saved {
    int pid;
    std::string startTime;
  };
  // The first two have a correct id and start time, so only the program can rule them out. The
  // twin is the right program with a time that is off by one or absent. The rest name no single
  // process: to kill(), 0 means the caller's own process group and -5 the group 5, and 999999999
  // is above the highest id Linux gives out.
  const Saved cases[] = {
      {stranger.GetProcessID(), std::to_string(stranger.GetStartTime())},
      {namesake.GetProcessID(), std::to_string(namesake.GetStartTime())},
      {twin.GetProcessID(), std::to_string(twin.GetStartTime() + 1)},
      {twin.GetProcessID(), ""},
      {0, ""},
      {-5, "1"},
      {999999999, "1"},
  };
  for (const Saved& saved : cases) {
    SetSession("QuarrixServerLogger PID", std::to_string(saved.pid));
    SetSession("QuarrixServerLogger PIDStartTime", saved.startTime);
    // The saved ids are read when a monitor is built, so the old one has to go before the new
    // session values can count.
    mMonitor.reset();
    Monitor();
    EXPECT_EQ(-1, RowPID("QuarrixServerLogger")) << saved.pid << " " << saved.startTime;
  }
  ASSERT_TRUE(PassUntil([&] { return Monitor().GetStatus() == GQXWProcessMonitor::kRunning; }));
  const int started = RowPID("QuarrixServerLogger");
  EXPECT_GT(started, 0);
  EXPECT_EQ(std::to_string(started), GetSession("QuarrixServerLogger PID"));
  EXPECT_NE("", GetSession("QuarrixServerLogger PIDStartTime"));
  // The three strangers must outlive this call, which ends what the table holds; they are killed
  // by hand afterwards so that none is left behind by the test.
  Monitor().TerminateWatchedProcesses();
  for (GExternalProcess* other : {&stranger, &namesake, &twin}) {
    EXPECT_TRUE(other->IsRunning());
    other->Kill();
  }
}

TEST_F(ProcessMonitorTest, FirstPassStartsTheTableFromItsEnd) {
  const std::string log = mRoot + "/started.txt";
  const std::string recorder = mRoot + "/recorder";
  // Writes its first argument to the log, then exec puts sleep in the shell's place under the same
  // process id. The row so keeps a live process for 30 seconds and is not restarted during the
  // test.
  WriteTextFile(recorder, "#!/bin/sh\necho \"$1\" >> " + log + "\nexec sleep 30\n", true);
  for (const char* row : {"QuarrixServerEngine", "QuarrixServerCleaner", "QuarrixServerFolderInputMonitor",
                          "QuarrixServerLibProcessMgr", "QuarrixServerLogger"}) {
    // Every row runs the same recorder and passes its own name, or its instance id further down,
    // so a line of the log tells which row was started.
    SetStartup(std::string(row) + " ApplicationPath", recorder);
    SetStartup(std::string(row) + " ExtraArguments", row);
  }
  for (const char* instance : {"VC", "p1", "p2"}) {
    SetStartup(std::string("QuarrixServerLibProcessor ApplicationPath ") + instance, recorder);
    SetStartup(std::string("QuarrixServerLibProcessor ExtraArguments ") + instance, instance);
  }
  SetStartup("QuarrixServerCustomInit ApplicationPath", mRoot + "/QuarrixServerCustomInit.sh");
  SetStartup("QuarrixServerCustomInit WatchdogOptions", "optional notwatched");
  WriteTextFile(mRoot + "/QuarrixServerCustomInit.sh", "echo init >> " + log + "\n");

  Monitor().CheckProcesses();
  // The table read backwards: p2, p1 and VC share 40720408, then come the logger, the processor
  // manager, the folder monitor, the cleaner and the engine. The site script, row 0, has no name
  // to show and gives 0.
  const std::vector<int32_t> expected{40720408, 40720408, 40720408, 40720409, 40720405,
                                      40720403, 40720402, 40720401, 0};
  const auto& shown = Monitor().GetProcessesNameStringIDsUI();
  EXPECT_EQ(expected, std::vector<int32_t>(shown.begin(), shown.end()));
  EXPECT_EQ(GQXWProcessMonitor::kStarting, Monitor().GetStatus());
  int previous = 0;
  // Stops at row 1, since the site script in row 0 is short and may have ended by now. Each id is
  // compared with that of its neighbour only.
  for (int i = Monitor().GetWatchedProcesses().Count() - 1; i >= 1; --i) {
    const int pid = Monitor().GetWatchedProcesses()[i]->GetProcessID();
    EXPECT_GT(pid, 0);
    EXPECT_NE(previous, pid);
    previous = pid;
  }

  // The site script runs once, is not watched and leaves the table when it has ended.
  ASSERT_TRUE(PassUntil([&] { return RowPID("QuarrixServerCustomInit") == 0; }));
  // More passes after the script has gone, so that a second start would show up in the log.
  for (int i = 0; i < 5; ++i) Monitor().CheckProcesses();
  const std::string started = ReadTextFile(log);
  // The search is case-sensitive and none of the names that the recorders write contains "init",
  // so only the script's own line counts. The order of the lines is not checked, as the started
  // processes write side by side.
  EXPECT_EQ(1u, CountOf(started, "init"));
  for (const char* row : {"QuarrixServerEngine", "VC", "p1", "p2"}) EXPECT_NE(std::string::npos, started.find(row));
  EXPECT_EQ("-1", GetSession("QuarrixServerCustomInit PID"));
}

TEST_F(ProcessMonitorTest, StatusReportsTheErrorListWhileRunningAndOnlyChanges) {
  OnlyRows({});
  auto& monitor = Monitor();
  GTable<int32_t> none;
  monitor.SetStatus(GQXWProcessMonitor::kRunning, none);
  EXPECT_EQ(GQXWProcessMonitor::kRunning, monitor.GetStatus());
  // Running with an empty error list is shown as waiting for processes, not as kProcessesInError.
  EXPECT_EQ(GQXWProcessMonitor::kProcessesWaitingFor, monitor.GetTypeProcessesUI());
  // With nothing to wait for, quitting ends the watchdog at once.
  monitor.Quit();
  EXPECT_TRUE(monitor.IsQuitting());
  EXPECT_TRUE(monitor.IsFinished());
}

TEST_F(ProcessMonitorTest, QuitEndsTheComponentsAndEmptiesTheTable) {
  OnlyRows({"QuarrixServerLogger"});
  RunFake("QuarrixServerLogger", "Logger");
  ASSERT_TRUE(PassUntil([&] { return Monitor().GetStatus() == GQXWProcessMonitor::kRunning; }));
  // Taken before Quit(), because the row that holds the id is gone once the monitor has finished.
  const int pid = RowPID("QuarrixServerLogger");
  Monitor().Quit();
  ASSERT_TRUE(PassUntil([&] { return Monitor().IsFinished(); }));
  // Signal 0 delivers nothing and only asks whether the process exists. An ended child that has
  // not been waited for still counts as existing, so this also checks that it was collected.
  EXPECT_NE(0, kill(pid, 0));
  EXPECT_EQ("-1", GetSession("QuarrixServerLogger PID"));
}

}  // namespace
