// The whole server under load: four library processors and hundreds of files of every outcome.
// Every file dropped is finished exactly once: it lies in the folders of one outcome (or, for a
// job whose processor was killed under it, in the quarantine), the history database holds one row
// per file, and no job is left in process. A burst into one hot folder quarantines no sound PDF.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "libprocessmgr/tests/ServerLoadSupport.h"

namespace {

using namespace loadroad;

class ServerLoadTest : public LoadRoadTest {
 protected:
  // What the programs of the server still hold open in the hot folder once its jobs have ended,
  // each with the program's name: a filed output, report or original (a file outside the input
  // folder), and of a library processor anything at all, the folders it files into and the input
  // folder included.
  std::vector<std::string> HeldInHotFolder(const std::string& hotFolder) {
    std::vector<std::string> held;
    const std::string base = mRoot + "/hf/" + hotFolder;
    for (pid_t pid : ProgramPids("")) {
      std::error_code ignored;
      const std::string exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ignored).filename();
      const bool processor = exe == "QuarrixServerLibProcessor";
      for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored)) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        if (error || target.rfind(base, 0) != 0 || (target.size() > base.size() && target[base.size()] != '/')) continue;
        struct stat status {};
        const bool folder = stat(fd.path().c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        const bool input = target.compare(base.size(), 4, "/in/") == 0;
        if (processor || (!folder && !input)) held.push_back(exe + " " + std::to_string(pid) + ": " + target);
      }
    }
    return held;
  }


  // Drops count files of every kind in turn and waits until each has reached a place; with kill,
  // kills processors in the middle of the load.
  void RunLoad(int count, int kills) {
    AddHotFolder("HF");
    const std::vector<Kind> kinds = Kinds();
    std::vector<std::pair<std::string, std::string>> files;
    std::map<std::string, std::string> expected;
    for (int i = 0; i < count; ++i) {
      const Kind& kind = kinds[i % kinds.size()];
      files.emplace_back(Leaf(kind, i), kind.bytes);
      expected[files.back().first] = kind.outcome;
    }
    Drop("HF", files);

    int killed = 0;
    std::map<std::string, std::vector<std::string>> places;
    // Only the dropped names count: a quarantined job's reports lie beside its original under
    // names of their own.
    size_t finished = 0;
    const bool done = WaitFor([&] {
      places = Places("HF");
      finished = 0;
      for (const auto& file : expected) finished += places.count(file.first);
      if (killed < kills && finished >= static_cast<size_t>(count) * (killed + 1) / (kills + 2)) {
        // A processor in the middle of a job: the job is its crash.
        const pid_t busy = BusyProcessor();
        if (busy != 0 && kill(busy, SIGKILL) == 0) ++killed;
      }
      return finished == static_cast<size_t>(count);
    }, 600);
    EXPECT_TRUE(done) << finished << " of " << count << " files finished\n" << ManagerDump() << EngineDump();
    EXPECT_EQ(killed, kills);

    // Only a job whose processor was killed under it may end in the quarantine.
    std::vector<std::string> quarantinedFiles;
    ASSERT_TRUE(ExpectEachFileInItsPlace(expected, places, quarantinedFiles));
    const int quarantined = static_cast<int>(quarantinedFiles.size());
    EXPECT_LE(quarantined, kills);
    RecordProperty("quarantined", quarantined);
    for (const auto& file : expected) EXPECT_FALSE(std::filesystem::exists(InputFolder("HF") + "/" + file.first));
    EXPECT_TRUE(WaitFor([&] { return HistoryRows() == count; }, 60)) << HistoryRows() << " history rows";
    std::string table;
    EXPECT_TRUE(WaitFor([&] {
      table = JobTable();
      return table.find("PrivateJobInfo") == std::string::npos && table.find("no ") != 0 &&
             table.find("unreadable") != 0;
    }, 60)) << "jobs left in process:\n" << table;
  }

};

TEST_F(ServerLoadTest, EveryFileOfEveryOutcomeIsFinishedOnceAndLoggedOnce) { RunLoad(300, 0); }

TEST_F(ServerLoadTest, ProcessorsKilledInTheMiddleLoseNoFileAndLeaveNoJobInProcess) { RunLoad(300, 3); }

// Jobs of every outcome, several per processor: once they have ended, no program of the server
// (processors, engine, folder input monitor) keeps a descriptor to a file it filed, which would
// pile up over a long run until jobs fail for want of descriptors, and no idle processor holds a
// folder of the hot folder.
TEST_F(ServerLoadTest, NoProgramKeepsWhatItFiledOpenOnceTheJobsHaveEnded) {
  AddHotFolder("HF");
  const std::vector<Kind> kinds = Kinds();
  constexpr int kRounds = 6;
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < kRounds * static_cast<int>(kinds.size()); ++i)
    files.emplace_back(Leaf(kinds[i % kinds.size()], i), kinds[i % kinds.size()].bytes);
  Drop("HF", files);
  std::map<std::string, std::vector<std::string>> places;
  ASSERT_TRUE(WaitFor([&] { return (places = Places("HF")).size() >= files.size(); }, 600))
      << places.size() << " of " << files.size() << "\n" << EngineDump();
  for (const auto& place : places) {
    ASSERT_EQ(place.second.size(), 1u) << place.first;
    EXPECT_EQ(place.first.substr(place.first.find('_') + 1, place.second[0].size()), place.second[0]) << place.first;
  }
  // The jobs have ended once every processor is free again.
  ASSERT_TRUE(WaitFor([&] { return FreeProcessors().size() == static_cast<size_t>(kProcessors); }, 120))
      << ManagerDump();
  std::vector<std::string> held;
  EXPECT_TRUE(WaitFor([&] { return (held = HeldInHotFolder("HF")).empty(); }, 30))
      << held.size() << " held open:\n" << ::testing::PrintToString(held);
}

// A processor that stops answering (stopped by a signal, swapped out) holds up no other job: the
// jobs go out side by side and the batch finishes on the other processors.
TEST_F(ServerLoadTest, AStoppedProcessorHoldsUpNoOtherJob) {
  AddHotFolder("HF");
  pid_t stopped = 0;
  for (pid_t pid : ProgramPids("QuarrixServerLibProcessor")) {
    const std::string command = ReadAll("/proc/" + std::to_string(pid) + "/cmdline");
    // A processor of jobs ("-i p<n>"), not the validity checker ("-v").
    if (command.find(std::string("-i") + '\0' + "p") != std::string::npos) stopped = pid;
  }
  ASSERT_NE(stopped, 0);
  ASSERT_EQ(kill(stopped, SIGSTOP), 0);
  const std::string pdf = lptest::MinimalPdf(std::vector<lptest::PageSize>(2, lptest::kA4));
  constexpr int kBatch = 60;
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < kBatch; ++i) files.emplace_back("k" + std::to_string(i) + "_stop.pdf", pdf);
  Drop("HF", files);
  std::map<std::string, std::vector<std::string>> places;
  const bool done = WaitFor([&] { return (places = Places("HF")).size() >= static_cast<size_t>(kBatch); }, 240);
  kill(stopped, SIGKILL);
  EXPECT_TRUE(done) << places.size() << " of " << kBatch << "\n" << ManagerDump() << EngineDump();
  for (const auto& place : places)
    EXPECT_EQ(place.second, std::vector<std::string>{"success"}) << place.first;
}

// A burst into one hot folder: every file waits for a processor, none is quarantined for it.
TEST_F(ServerLoadTest, ABurstIntoOneHotFolderQuarantinesNoSoundFile) {
  AddHotFolder("HF");
  const std::string pdf = lptest::MinimalPdf(std::vector<lptest::PageSize>(2, lptest::kA4));
  constexpr int kBurst = 200;
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < kBurst; ++i) files.emplace_back("k" + std::to_string(i) + "_burst.pdf", pdf);
  Drop("HF", files);
  std::map<std::string, std::vector<std::string>> places;
  EXPECT_TRUE(WaitFor([&] { return (places = Places("HF")).size() >= static_cast<size_t>(kBurst); }, 600))
      << places.size() << " of " << kBurst << "\n" << EngineDump();
  for (const auto& place : places)
    EXPECT_EQ(place.second, std::vector<std::string>{"success"}) << place.first;
}

}  // namespace
