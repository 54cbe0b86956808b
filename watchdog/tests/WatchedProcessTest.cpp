// One watched process: its start limit and the fall-back of the count, its options, the start of
// programs and site scripts, and adoption of a running process by its id.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ProcessMonitorTestSupport.h"
#include "base/error/GException.h"
#include "base/path/GPathName.h"
#include "base/process/GExternalProcess.h"
#include "base/string/GString.h"
#include "watchdog/GQXWWatchedProcess.h"

namespace {

// The caller owns the returned table; the tests wrap it in a unique_ptr at once.
GTable<GString>* Words(std::initializer_list<const char*> words) {
  auto* table = new GTable<GString>;
  for (const char* word : words) table->Append(GString(word));
  return table;
}

// Builds a row that has not been started. Both tables are freed when this function returns.
std::unique_ptr<GQXWWatchedProcess> Fresh(const char* path, std::initializer_list<const char*> args = {},
                                          std::initializer_list<const char*> options = {}) {
  std::unique_ptr<GTable<GString>> a(Words(args));
  std::unique_ptr<GTable<GString>> o(Words(options));
  return std::make_unique<GQXWWatchedProcess>(GBuffer("QuarrixServerLogger"), 40720409, GBuffer(), GPathName(path),
                                              *a, *o);
}

// Gives up after 500 looks 10 ms apart, about 5 seconds, and returns false if the process still
// runs.
bool WaitForEnd(GQXWWatchedProcess& process) {
  for (int i = 0; i < 500; ++i) {
    if (!process.IsRunning()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Starts a process that ends at once until the limit refuses; the number of starts made.
int StartsUntilRefused(GQXWWatchedProcess& process, int cap) {
  int starts = 0;
  // The cap is tested first, so no further start is attempted once it is reached. A result equal
  // to the cap therefore means that the limit never refused.
  while (starts < cap && process.Start()) {
    ++starts;
    EXPECT_TRUE(WaitForEnd(process));
  }
  return starts;
}

class WatchedProcessTest : public ProcessMonitorFixture {};

// The first start is not a restart, so a limit of 2 allows 3 starts. The cap of 20 lies above the
// largest expected number, 11, so that the refusal ends the count and not the cap. A refused row
// is still not finished, which is why it can start again after the reset.
TEST_F(WatchedProcessTest, StartLimitAllowsTheFirstStartAndTheConfiguredRestarts) {
  const struct {
    const char* maxRestarts;
    int starts;
  } kCases[] = {{"0", 1}, {"2", 3}, {"10", 11}};
  for (const auto& c : kCases) {
    SetMonitoring("MaxNumberOfRestarts", c.maxRestarts);
    auto process = Fresh("/bin/true");
    EXPECT_EQ(c.starts, StartsUntilRefused(*process, 20)) << "MaxNumberOfRestarts " << c.maxRestarts;
    EXPECT_FALSE(process->IsFinished());
    // A restart of the watchdog's processes clears the count.
    process->ResetStartCount();
    EXPECT_TRUE(process->Start());
    EXPECT_TRUE(WaitForEnd(*process));
  }
}

// With one restart allowed, the third start would normally be refused. Reaching the cap of 8 shows
// that the count fell back each time, and the final count of 1 is the last start alone.
TEST_F(WatchedProcessTest, ResetPeriodZeroLetsTheCountFallBackAtEveryCheck) {
  SetMonitoring("MaxNumberOfRestarts", "1");
  SetMonitoring("ResetRestartCountPeriod", "0");
  auto process = Fresh("/bin/true");
  EXPECT_EQ(8, StartsUntilRefused(*process, 8));
  EXPECT_EQ(1, process->GetNumberOfStarts());
}

// Start returns true here although no process results: false is kept for a refusal by the limit.
// The row shows the difference by being finished, with id -1 and no start counted.
TEST_F(WatchedProcessTest, MissingExecutableEndsTheRowWithoutCountingAStart) {
  for (const char* path : {"/nonexistent/QuarrixServerLogger", "relative/QuarrixServerLogger", ""}) {
    auto process = Fresh(path);
    EXPECT_TRUE(process->Start()) << path;
    EXPECT_TRUE(process->IsFinished());
    EXPECT_EQ(-1, process->GetProcessID());
    EXPECT_EQ(0, process->GetNumberOfStarts());
  }
}

// Finished describes the row, not the process: the sleep is still running while the row already
// needs no more watching. The 5 seconds leave time for these checks before the sleep would end by
// itself.
TEST_F(WatchedProcessTest, NotWatchedProcessIsFinishedRightAfterItsStart) {
  auto process = Fresh("/bin/sleep", {"5"}, {"optional", "notwatched"});
  EXPECT_TRUE(process->IsOptional());
  EXPECT_FALSE(process->NeedsWatch());
  ASSERT_TRUE(process->Start());
  EXPECT_TRUE(process->IsFinished());
  EXPECT_TRUE(process->IsRunning());
  EXPECT_TRUE(process->Kill());
  EXPECT_FALSE(process->IsRunning());
}

// The order that counts is that of the function's own table, not of the options: LowPriority with
// HighPriority gives 10 whichever comes first. The last case shows that words must match exactly,
// as another case or an inner blank yields the default 0.
TEST_F(WatchedProcessTest, FirstPriorityWordOfTheTableDecides) {
  const struct {
    std::initializer_list<const char*> options;
    int code;
  } kCases[] = {
      {{}, 0},
      {{"HighPriority", "LowPriority"}, 10},
      {{"LowPriority", "HighPriority"}, 10},
      {{"NormalPriority", "HighPriority"}, -19},
      {{"RealTimePriority"}, -20},
      {{"LowestPriority", "AboveNormalPriority"}, 20},
      {{"lowpriority", "Low Priority"}, 0},
  };
  for (const auto& c : kCases) {
    std::unique_ptr<GTable<GString>> options(Words(c.options));
    EXPECT_EQ(c.code, GQXWWatchedProcess::PriorityFromOptions(*options));
  }
}

TEST_F(WatchedProcessTest, LowPriorityBecomesTheNiceValueOfTheStartedProcess) {
  auto process = Fresh("/bin/sleep", {"5"}, {"LowPriority"});
  ASSERT_TRUE(process->Start());
  errno = 0;
  // Read right after Start without waiting, so the nice value has to be in place by the time Start
  // returns.
  EXPECT_EQ(10, getpriority(PRIO_PROCESS, static_cast<id_t>(process->GetProcessID())));
  EXPECT_TRUE(process->Terminate());
  EXPECT_TRUE(process->IsFinished());
}

// The shell's printf repeats its format for each argument, so the file holds the argument count
// and then every argument, each followed by "|". The first argument doubles as the output path. A
// split at the blank would raise the count above 4, and an expanded $HOME would show as a folder.
TEST_F(WatchedProcessTest, ArgumentsWithBlanksAndQuotesReachTheSiteScriptWhole) {
  const std::string script = mRoot + "/QuarrixServerCustomInit.sh";
  const std::string out = mRoot + "/args.txt";
  // Not executable: the shell reads it.
  WriteTextFile(script, "printf '%s|' \"$#\" \"$@\" > \"$1\"\n");
  std::unique_ptr<GTable<GString>> args(Words({out.c_str(), "a b", "c\"d", "$HOME"}));
  std::unique_ptr<GTable<GString>> options(Words({}));
  GQXWWatchedProcess process(GBuffer("QuarrixServerCustomInit"), 0, GBuffer(), GPathName(script.c_str()), *args,
                             *options);
  ASSERT_TRUE(process.Start());
  ASSERT_TRUE(WaitForEnd(process));
  EXPECT_EQ("4|" + out + "|a b|c\"d|$HOME|", ReadTextFile(out));
}

TEST_F(WatchedProcessTest, AdoptsARunningProcessOfTheSameProgramOnly) {
  GExternalProcess sleeper;
  std::unique_ptr<GTable<GString>> seconds(Words({"30"}));
  ASSERT_TRUE(sleeper.Start(GPathName("/bin/sleep"), *seconds));
  const int pid = sleeper.GetProcessID();
  std::unique_ptr<GTable<GString>> none(Words({}));

  // A process id can be reused, so adoption also asks for the start time, which together with the
  // id names one particular process.
  const uint64_t startTime = sleeper.GetStartTime();
  ASSERT_NE(0u, startTime);
  // Named by a link to its folder: the path counts with its links resolved.
  GQXWWatchedProcess adopted(GBuffer("QuarrixServerLogger"), 40720409, GBuffer(), GPathName("/bin/sleep"), *none, *none,
                             pid, startTime);
  EXPECT_EQ(pid, adopted.GetProcessID());
  EXPECT_EQ(0, adopted.GetNumberOfStarts());
  EXPECT_TRUE(adopted.IsRunning());

  // Another program than the row's, or another start: no adoption.
  EXPECT_THROW(GQXWWatchedProcess(GBuffer("QuarrixServerLogger"), 40720409, GBuffer(),
                                  GPathName("/opt/QuarrixServerLogger"), *none, *none, pid, startTime),
               GException);
  // Id and program are right here and only the start time is off by one, so the refusal can come
  // from nothing else.
  EXPECT_THROW(GQXWWatchedProcess(GBuffer("QuarrixServerLogger"), 40720409, GBuffer(), GPathName("/bin/sleep"), *none,
                                  *none, pid, startTime + 1),
               GException);

  // Ended and reaped: the id is gone, and nothing else is hit by the adopted row's kill.
  EXPECT_TRUE(adopted.Kill());
  // The kill went through the adopted row, yet the object that started the process must notice it
  // too and report the signal: 128 + 9 = 137.
  EXPECT_FALSE(adopted.IsRunning());
  EXPECT_FALSE(sleeper.IsRunning());
  EXPECT_EQ(128 + SIGKILL, sleeper.GetExitCode());
  EXPECT_THROW(GQXWWatchedProcess(GBuffer("QuarrixServerLogger"), 40720409, GBuffer(), GPathName("/bin/sleep"), *none,
                                  *none, pid, startTime),
               GException);
}

}  // namespace
