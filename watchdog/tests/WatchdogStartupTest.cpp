// The watchdog's start-up: the preference defaults it writes once, the number of library
// processors it reads, the arguments it takes, and the cadence of its runner.
#include <sched.h>

#include <string>
#include <vector>

#include "WatchdogTestSupport.h"
#include "base/holder/GRangeList.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "server/testing/QXSteppedClock.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"
#include "watchdog/GQXWApplication.h"
#include "watchdog/GQXWPreferences.h"
#include "watchdog/GQXWRunner.h"
#include "watchdog/GQXWServiceLocator.h"

namespace {

// The preference files are UTF-16 text.
std::string Wide(const std::string& ascii) {
  // Each character becomes its own byte followed by a zero byte, so "Pi" turns into 50 00 69 00 in
  // hex, which is little-endian UTF-16. This holds for ASCII only. No byte order mark is put in
  // front, so the result can be searched for anywhere in a file.
  std::string wide;
  for (char c : ascii) {
    wide += c;
    wide += '\0';
  }
  return wide;
}

std::string Output() {
  const GBuffer bytes = GetWatchdogStartupOutput().ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

// Flushes straight after the set, so the edit does not wait in memory when a test goes on to End()
// and a second Start().
void SetSystem(const char* group, const char* key, const char* value) {
  GPrefs::SetString(GPrefs::kSystemLevel, GBuffer(group), GBuffer(key), GString(value));
  GPrefs::FlushAll();
}

using WatchdogStartupTest = WatchdogTest;

TEST_F(WatchdogStartupTest, WritesTheDefaultsOnceAndKeepsWhatWasEdited) {
  ASSERT_TRUE(Start());
  // The stored default is one more than the processor count, "5" on four cores. It is compared
  // without the cap of 99, which is expected only of GetNumberOfLibProcessors().
  const std::string processors = std::to_string(GetProcessorCount() + 1);
  EXPECT_EQ("30", SystemValue("ProcessMonitoring", "PingInterval"));
  EXPECT_EQ(processors, SystemValue("ProcessMonitoring", "NumberOfLibProcessors"));
  EXPECT_EQ("10", SystemValue("ProcessMonitoring", "MaxNumberOfRestarts"));
  EXPECT_EQ("60", SystemValue("ProcessMonitoring", "ResetRestartCountPeriod"));
  EXPECT_EQ("QuarrixServerCustomInit.sh", SystemValue("StartupPreferences", "QuarrixServerCustomInit ApplicationPath"));
  EXPECT_EQ("optional notwatched", SystemValue("StartupPreferences", "QuarrixServerCustomInit WatchdogOptions"));
  // The defaults are in the file, not only in memory.
  const std::string file = ReadFile(SystemPrefsPath());
  EXPECT_NE(std::string::npos, file.find(Wide("PingInterval")));
  EXPECT_NE(std::string::npos, file.find(Wide("ResetRestartCountPeriod")));
  // The getters must give the same defaults as numbers that the preferences hold as text.
  EXPECT_EQ(30, GetPingInterval());
  EXPECT_EQ(10, GetMaxNumberOfRestarts());
  EXPECT_EQ(60, GetResetRestartCountPeriod());

  // The edits go in before End(), so the next Start() meets keys that already exist. Zero is a
  // telling value: start-up code that took it for "not set" would bring back 10.
  SetSystem("ProcessMonitoring", "PingInterval", "5");
  SetSystem("ProcessMonitoring", "MaxNumberOfRestarts", "0");
  SetSystem("StartupPreferences", "QuarrixServerCustomInit WatchdogOptions", "");
  End();
  ASSERT_TRUE(Start());
  EXPECT_EQ("5", SystemValue("ProcessMonitoring", "PingInterval"));
  EXPECT_EQ("0", SystemValue("ProcessMonitoring", "MaxNumberOfRestarts"));
  EXPECT_EQ("", SystemValue("StartupPreferences", "QuarrixServerCustomInit WatchdogOptions"));
  // This key was not edited, so the second start must leave it at its first default.
  EXPECT_EQ("60", SystemValue("ProcessMonitoring", "ResetRestartCountPeriod"));
}

TEST_F(WatchdogStartupTest, NumberOfLibProcessorsFallsBackAndIsCapped) {
  ASSERT_TRUE(Start());
  // The fallback obeys the cap too: four cores give 5, while 120 cores give 99 rather than 121.
  const int fallback = GetProcessorCount() + 1 > 99 ? 99 : GetProcessorCount() + 1;
  // Zero and negative values count as unusable and give the fallback. 99 is the last value taken
  // as it stands, and 100 is the first to be cut down.
  const struct {
    const char* stored;
    int read;
  } cases[] = {{"0", fallback}, {"-3", fallback}, {"1", 1}, {"7", 7}, {"99", 99}, {"100", 99}, {"150", 99}};
  // There is no restart between the cases, so the getter has to see the preference as it is at
  // each call.
  for (const auto& each : cases) {
    SetSystem("ProcessMonitoring", "NumberOfLibProcessors", each.stored);
    EXPECT_EQ(each.read, GetNumberOfLibProcessors()) << each.stored;
  }
}

// A server confined to some cores (taskset, a cpuset) counts those, not every core of the machine.
TEST(WatchdogProcessorCountTest, CountsTheCoresTheProcessMayRunOn) {
  // The original mask is kept because the test narrows the affinity of its own thread and must put
  // it back.
  cpu_set_t before;
  ASSERT_EQ(0, sched_getaffinity(0, sizeof before, &before));
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(0, sched_setaffinity(0, sizeof one, &one));
  // The count is stored first and checked only after the mask is restored, so a failed expectation
  // cannot leave later tests confined to one core.
  const int confined = GetProcessorCount();
  ASSERT_EQ(0, sched_setaffinity(0, sizeof before, &before));
  EXPECT_EQ(1, confined);
  // The count has to follow the mask back up, so a value remembered from the confined call would
  // fail here on a machine with several cores.
  EXPECT_EQ(CPU_COUNT(&before), GetProcessorCount());
}

TEST_F(WatchdogStartupTest, TakesKnownWordsReportsOthersAndStopsAtHelp) {
  const struct {
    std::vector<std::string> arguments;
    bool starts;
    const char* output;  // what the output begins with; empty for none at all
  } cases[] = {
      {{}, true, ""},
      {{"install", "uninstall"}, true, ""},
      {{"quit"}, true, ""},
      {{"uninstall", "-psn_0_1234"}, true, ""},
      {{"-x"}, true, "Watchdog error: An invalid part has been ignored: -x\n"},
      {{"-x", "-h"}, false, "Watchdog error: An invalid part has been ignored: -x\nUsage: -h\n"},
      {{"install", "-h"}, false, "Usage: -h\n        Help - print this information.\n"},
  };
  // Every case uses the same fixture, so each one expects only the output of its own start. An
  // unknown word is reported but does not prevent the start, whereas "-h" does, after any report
  // for a word before it.
  for (const auto& each : cases) {
    EXPECT_EQ(each.starts, Start(each.arguments)) << each.arguments.size();
    // Only the beginning is compared, as the full help text may go on. With an empty expectation
    // this compares two empty strings and proves nothing, hence the stricter check below.
    EXPECT_EQ(std::string(each.output), Output().substr(0, std::string(each.output).size()));
    if (std::string(each.output).empty()) {
      EXPECT_EQ("", Output());
    }
    End();
  }
}

TEST_F(WatchdogStartupTest, ExtraArgumentsCountAsGivenOnTheCommandLine) {
  ASSERT_TRUE(Start());
  // The stored text must be split at the space: "-y" is reported as unknown and "-h" then makes
  // the start return false, although Start() itself is given no arguments.
  SetSystem("StartupPreferences", "QuarrixServerWatchdog ExtraArguments", "-y -h");
  End();
  EXPECT_FALSE(Start());
  EXPECT_EQ(0u, Output().find("Watchdog error: An invalid part has been ignored: -y\nUsage: -h"));
}

TEST_F(WatchdogStartupTest, ServiceLocationDefaultsLeaveAnAdministratorsRange) {
  ASSERT_TRUE(Start());
  EXPECT_EQ("127.0.0.1", SystemValue("ServiceLocations", "Engine IPAddress"));
  EXPECT_EQ("50000-50099", SystemValue("ServiceLocations", "Engine PortRange"));
  EXPECT_EQ("50900-50999", SystemValue("ServiceLocations", "JobManager PortRange"));
  EXPECT_EQ("51000-51099", SystemValue("ServiceLocations", "LibProcessor PortRange VC"));
  EXPECT_EQ("50700", SystemValue("ServiceLocations", "WatchDog PortRange"));
  EXPECT_EQ("", SystemValue("ServiceLocations", "Monitor PortRange"));
  // Each library processor gets ten ports of its own, counted up from 49000: p1 has 49000-49009,
  // and p3 starts at 49000 + 2 * 10 = 49020. With three requested, p4 gets no entry.
  GetWatchdogServiceLocator()->AddLibProcessorLocations(3);
  EXPECT_EQ("49000-49009", SystemValue("ServiceLocations", "LibProcessor PortRange p1"));
  EXPECT_EQ("49020-49029", SystemValue("ServiceLocations", "LibProcessor PortRange p3"));
  EXPECT_EQ("", SystemValue("ServiceLocations", "LibProcessor PortRange p4"));

  SetSystem("ServiceLocations", "Cleaner PortRange", "41000-41010");
  End();
  ASSERT_TRUE(Start());
  EXPECT_EQ("41000-41010", SystemValue("ServiceLocations", "Cleaner PortRange"));
  GString address;
  int port = -1;
  GRangeList range;
  GetServiceLocator()->GetPossibleListenLocations(GBuffer("Cleaner"), GBuffer(), address, port, range);
  GString text;
  range.Format(text);
  EXPECT_TRUE(text == GString("41000-41010"));
  // A service that listened once is handed its port again first, with its range.
  GetServiceLocator()->SetListenLocation(GBuffer("Engine"), GBuffer(), GString("127.0.0.1"), 50003, 77);
  // The same range object is passed again, so the expected text also shows that the earlier
  // 41000-41010 was replaced, not added to.
  GetServiceLocator()->GetPossibleListenLocations(GBuffer("Engine"), GBuffer(), address, port, range);
  range.Format(text);
  EXPECT_TRUE(address == GString("127.0.0.1"));
  EXPECT_EQ(50003, port);
  EXPECT_TRUE(text == GString("50000-50099"));
  // The watchdog itself listens where "-w" said.
  GetServiceLocator()->GetPossibleListenLocations(GBuffer("WatchDog"), GBuffer(), address, port, range);
  EXPECT_EQ(mPort, port);
}

TEST_F(WatchdogStartupTest, LibProcessorOptionDefaultsAreWrittenWhereMissing) {
  ASSERT_TRUE(Start());
  // Only p2 has a value before the defaults are registered, so it must keep it while its
  // neighbours p1 and p3 are filled in.
  SetSystem("StartupPreferences", "QuarrixServerLibProcessor WatchdogOptions p2", "HighPriority");
  RegisterLibProcessorDefaults(3);
  EXPECT_EQ("LowPriority", SystemValue("StartupPreferences", "QuarrixServerLibProcessor WatchdogOptions p1"));
  EXPECT_EQ("HighPriority", SystemValue("StartupPreferences", "QuarrixServerLibProcessor WatchdogOptions p2"));
  EXPECT_EQ("LowPriority", SystemValue("StartupPreferences", "QuarrixServerLibProcessor WatchdogOptions p3"));
  EXPECT_EQ("", SystemValue("StartupPreferences", "QuarrixServerLibProcessor WatchdogOptions p4"));
}

// The request is made from a plain function, which can carry no state, so the count is a global
// that the test resets before use.
int gRuns = 0;
void CountRun() { ++gRuns; }

TEST_F(WatchdogStartupTest, RunnerRunsOneRequestPerPassAndChecksTheProcessesEveryHalfSecond) {
  ASSERT_TRUE(Start());
  GQXWRunner runner;
  QXSteppedClock clock;
  // Time moves only through Advance(), so the test can stop exactly one millisecond short of a
  // check without waiting.
  runner.SetClock(&clock);
  EXPECT_EQ(2, runner.GetTickSleep());
  gRuns = 0;
  GQXCOwnedPtr first = MakeFunctionRequest(&CountRun);
  GQXCOwnedPtr second = MakeFunctionRequest(&CountRun);
  // Both requests are queued before the first pass, so a runner that emptied the queue at once
  // would show 2 after one Tick().
  GetActivationQueue()->Enqueue(first);
  GetActivationQueue()->Enqueue(second);
  runner.Tick();
  EXPECT_EQ(1, gRuns);
  runner.Tick();
  EXPECT_EQ(2, gRuns);
  // The check comes 250 tick sleeps in time after the first pass, however many passes ran.
  clock.Advance(499);
  // At 499 the check is not yet due: 250 sleeps of 2 milliseconds make 500.
  runner.Tick();
  EXPECT_EQ(0, runner.GetCheckCount());
  clock.Advance(1);
  // The first pass at 500 makes the check. The second, at the same time, must not repeat it, and
  // the next is due at 1000.
  runner.Tick();
  runner.Tick();
  EXPECT_EQ(1, runner.GetCheckCount());
  clock.Advance(500);
  runner.Tick();
  EXPECT_EQ(2, runner.GetCheckCount());
}

}  // namespace
