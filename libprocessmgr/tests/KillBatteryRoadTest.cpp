// The kill battery: the whole server under a mixed load of hundreds of files while each of its
// programs is killed in turn (SIGKILL), as jobs finish, and started again by the watchdog: the
// logger, the engine, the library process manager, a busy library processor, the cleaner and the
// folder input monitor. Nothing is lost and nothing is doubled: every file lies in the folders of
// exactly one outcome (its processed file, reports and original alike), the history holds exactly
// one row per file and that row tells the file's outcome, the library opened no file twice, no
// record of the central log is torn, no outcome folder holds an empty or partial file, the input
// folder is empty and the hot folder still takes files. scripts/kill-battery.sh runs it in a loop.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>


#include "libprocessmgr/tests/ServerLoadSupport.h"

namespace {

using namespace loadroad;

#if defined(__SANITIZE_ADDRESS__)
// The sanitized programs are several times slower: fewer files keep the run within its time.
constexpr int kDefaultFiles = 120;
#else
constexpr int kDefaultFiles = 300;
#endif

// The programs killed, in turn; an empty name stands for a library processor busy with a job.
const char* const kVictims[] = {"QuarrixServerLogger", "QuarrixServerEngine", "QuarrixServerLibProcessMgr", "",
                                "QuarrixServerCleaner", "QuarrixServerFolderInputMonitor"};
constexpr int kKills = sizeof kVictims / sizeof kVictims[0];

int FilesOfTheRun() {
  const char* text = std::getenv("QX_KILL_BATTERY_FILES");
  const int files = text != nullptr ? std::atoi(text) : 0;
  return files > 0 ? files : kDefaultFiles;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A record of the central log: "YYYY-MM-DD hh:mm:ss D <id> ...", a tab, the byte length of the
// English text, a tab and that text; the record ends with a carriage return. A record that two
// writers ran together, or that one of them left half written, fails one of the two checks.
bool IsWholeRecord(const std::string& record) {
  static const std::regex start("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} D [0-9]+ ");
  if (!std::regex_search(record, start)) return false;
  for (size_t tab = record.find('\t'); tab != std::string::npos; tab = record.find('\t', tab + 1)) {
    const size_t second = record.find('\t', tab + 1);
    if (second == std::string::npos) break;
    const std::string digits = record.substr(tab + 1, second - tab - 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    if (std::stoul(digits) == record.size() - second - 1) return true;
  }
  return false;
}

// The outcome a history row tells, by the same order of findings that files a job: a critical
// failure before an error, an error before a non-critical failure, then warnings, then fixes.
std::string OutcomeOfRow(const std::string& preflightStatus, int critical, int noncritical, int errors, int warnings,
                         int fixes) {
  if (preflightStatus.find("40720627") != std::string::npos) return "nonpdf";
  if (critical > 0) return "failure";
  if (errors > 0) return "error";
  if (noncritical > 0) return "noncritical";
  if (warnings > 0) return "warning";
  if (fixes > 0) return "fix";
  if (critical < 0) return "no result";
  return "success";
}

// The outcome each history row tells, per input file name, one entry per row.
std::map<std::string, std::vector<std::string>> RowOutcomesPerFile(const std::string& root) {
  std::map<std::string, std::vector<std::string>> outcomes;
  ForEachHistoryRow(root,
                    "SELECT InputJobName, PreflightStatus, NbCriticalFailures, NbFailures, NbErrors, NbWarnings, "
                    "NbFixes FROM History_Log;",
                    [&](sqlite3_stmt* row) {
                      outcomes[TextColumn(row, 0)].push_back(OutcomeOfRow(
                          TextColumn(row, 1), sqlite3_column_int(row, 2), sqlite3_column_int(row, 3),
                          sqlite3_column_int(row, 4), sqlite3_column_int(row, 5), sqlite3_column_int(row, 6)));
                    });
  return outcomes;
}

class KillBatteryTest : public LoadRoadTest {
 protected:
  // Every document the library opens is counted, over every processor of the server.
  void SetUp() override {
    mOpenLog = mFolder.Path() + "/opened.log";
    setenv("QX_PDFLIB_OPEN_LOG", mOpenLog.c_str(), 1);
    LoadRoadTest::SetUp();
  }
  void TearDown() override {
    LoadRoadTest::TearDown();
    unsetenv("QX_PDFLIB_OPEN_LOG");
  }

  // How often the library opened each file.
  std::map<std::string, int> Opened() {
    std::map<std::string, int> times;
    std::istringstream lines(ReadAll(mOpenLog));
    for (std::string line; std::getline(lines, line);) ++times[line];
    return times;
  }

  // The outcome folders that hold anything of each dropped file (its processed file, its reports
  // or its original), by the "k<number>_" every name of the file's job begins with.
  std::map<std::string, std::set<std::string>> OutcomesOfEachFile() {
    std::map<std::string, std::set<std::string>> found;
    for (const std::string& each : Outcomes("HF")) {
      const std::string leaf = each.substr(each.rfind('/') + 1);
      const size_t underscore = leaf.find('_');
      if (leaf.rfind("k", 0) != 0 || underscore == std::string::npos) continue;
      found[leaf.substr(0, underscore + 1)].insert(each.substr(0, each.find('/')));
    }
    return found;
  }

  std::string mOpenLog;

  // The files of the central log: "error.log" and its roll-overs, wherever the logger keeps them.
  std::vector<std::string> EventFiles() {
    std::vector<std::string> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mRoot, ignored)) {
      const std::string leaf = entry.path().filename().string();
      if (entry.is_regular_file(ignored) && leaf.rfind("error.log", 0) == 0) files.push_back(entry.path().string());
    }
    return files;
  }

  std::vector<std::string> FilesLeftInInput() {
    std::vector<std::string> left;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(InputFolder("HF"), ignored))
      if (entry.is_regular_file(ignored)) left.push_back(entry.path().string());
    return left;
  }

  // What is wrong with the files of the outcome folders: empty files, originals that differ from
  // the file dropped, PDF files and XML reports cut short.
  std::vector<std::string> DamagedOutcomeFiles(const std::map<std::string, std::string>& dropped) {
    std::vector<std::string> damaged;
    const std::string base = mRoot + "/hf/HF/";
    for (const std::string& relative : Outcomes("HF")) {
      const std::string bytes = ReadAll(base + relative);
      const std::string leaf = relative.substr(relative.rfind('/') + 1);
      if (bytes.empty()) {
        damaged.push_back(relative + " is empty");
        continue;
      }
      if (relative.find("/original/") != std::string::npos) {
        const auto source = dropped.find(leaf);
        if (source != dropped.end() && source->second != bytes) damaged.push_back(relative + " differs from the file dropped");
      } else if (EndsWith(leaf, ".pdf")) {
        const std::string tail = bytes.substr(bytes.size() > 1024 ? bytes.size() - 1024 : 0);
        if (bytes.compare(0, 5, "%PDF-") != 0 || tail.find("%%EOF") == std::string::npos)
          damaged.push_back(relative + " is no whole PDF file (" + std::to_string(bytes.size()) + " bytes)");
      } else if (EndsWith(leaf, ".xml")) {
        const size_t last = bytes.find_last_not_of(" \t\r\n");
        if (last == std::string::npos || bytes[last] != '>') damaged.push_back(relative + " is cut short");
      }
    }
    return damaged;
  }

  std::vector<std::string> TornRecords() {
    std::vector<std::string> torn;
    for (const std::string& file : EventFiles()) {
      const std::string text = ReadAll(file);
      size_t at = 0;
      while (at < text.size()) {
        size_t end = text.find('\r', at);
        if (end == std::string::npos) end = text.size();
        std::string record = text.substr(at, end - at);
        const size_t first = record.find_first_not_of("\n \t");
        record = first == std::string::npos ? std::string() : record.substr(first);
        if (!record.empty() && !IsWholeRecord(record)) torn.push_back(file + ": " + record.substr(0, 160));
        at = end + 1;
      }
    }
    return torn;
  }

  // Keeps the central log of the run in the folder QX_KILL_BATTERY_KEEP names, for the loop.
  void KeepEventFiles() {
    const char* keep = std::getenv("QX_KILL_BATTERY_KEEP");
    if (keep == nullptr || *keep == '\0') return;
    std::error_code ignored;
    std::filesystem::create_directories(keep, ignored);
    for (const std::string& file : EventFiles())
      std::filesystem::copy_file(file, std::string(keep) + "/" + std::filesystem::path(file).filename().string(),
                                 std::filesystem::copy_options::overwrite_existing, ignored);
  }

  // The history rows the engine keeps for the logger and the processors' records of finished
  // jobs that the engine has not had yet (hidden files are spares and temporaries, no records).
  std::vector<std::string> Waiting() {
    std::vector<std::string> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mRoot, ignored)) {
      const std::string folder = entry.path().parent_path().filename().string();
      const bool hidden = entry.path().filename().string().compare(0, 1, ".") == 0;
      if (entry.is_regular_file(ignored) && !hidden && (folder == "History In Progress" || folder == "Finished Jobs"))
        files.push_back(folder + "/" + entry.path().filename().string());
    }
    return files;
  }

  pid_t Victim(const char* program) {
    if (*program == '\0') return BusyProcessor();
    const std::vector<pid_t> pids = ProgramPids(program);
    return pids.empty() ? 0 : pids.front();
  }
};

TEST_F(KillBatteryTest, EveryProgramKilledInTurnLosesAndDoublesNothing) {
  const auto began = std::chrono::steady_clock::now();
  const int count = FilesOfTheRun();
  AddHotFolder("HF");
  const std::vector<Kind> kinds = Kinds();
  std::vector<std::pair<std::string, std::string>> files;
  std::map<std::string, std::string> expected;
  std::map<std::string, std::string> dropped;
  for (int i = 0; i < count; ++i) {
    const Kind& kind = kinds[i % kinds.size()];
    files.emplace_back(Leaf(kind, i), kind.bytes);
    expected[files.back().first] = kind.outcome;
    dropped[files.back().first] = kind.bytes;
  }
  Drop("HF", files);

  // Each program is killed once a further seventh of the files has finished, so that every kill
  // falls while jobs are finishing.
  int killed = 0;
  std::string kills;
  std::map<std::string, std::vector<std::string>> places;
  size_t finished = 0;
  const bool done = WaitFor([&] {
    places = Places("HF");
    finished = 0;
    for (const auto& file : expected) finished += places.count(file.first);
    if (killed < kKills && finished >= static_cast<size_t>(count) * (killed + 1) / (kKills + 1)) {
      const pid_t victim = Victim(kVictims[killed]);
      if (victim != 0 && kill(victim, SIGKILL) == 0) {
        kills += std::string(*kVictims[killed] != '\0' ? kVictims[killed] : "a busy processor") + " at " +
                 std::to_string(finished) + "; ";
        ++killed;
      }
    }
    return finished == static_cast<size_t>(count) && killed == kKills;
  }, 240);
  EXPECT_TRUE(done) << finished << " of " << count << " files finished; killed " << kills << "\n" << ManagerDump()
                    << EngineDump();
  EXPECT_EQ(killed, kKills) << kills;

  std::vector<std::string> quarantined;
  ExpectEachFileInItsPlace(expected, places, quarantined);
  // Only the job of the processor killed under it may be quarantined for a crash.
  EXPECT_LE(quarantined.size(), 1u) << kills << "; quarantined: " << ::testing::PrintToString(quarantined);

  std::vector<std::string> left;
  EXPECT_TRUE(WaitFor([&] { return (left = FilesLeftInInput()).empty(); }, 60)) << ::testing::PrintToString(left);

  // Nothing of a file lies in the folders of another outcome (a second run's failure reports
  // beside a success, say); a quarantined file left nothing in any.
  const std::map<std::string, std::set<std::string>> filed = OutcomesOfEachFile();
  int misfiled = 0;
  for (const auto& file : expected) {
    const std::string prefix = file.first.substr(0, file.first.find('_') + 1);
    const auto in = filed.find(prefix);
    const std::set<std::string> folders = in != filed.end() ? in->second : std::set<std::string>();
    const bool quarantine = std::find(quarantined.begin(), quarantined.end(), file.first) != quarantined.end();
    const std::set<std::string> wanted = quarantine ? std::set<std::string>() : std::set<std::string>{file.second};
    if (folders != wanted) {
      ++misfiled;
      ADD_FAILURE() << file.first << " has files in " << ::testing::PrintToString(folders) << "; killed " << kills;
    }
  }

  std::map<std::string, int> rows;
  int found = 0;
  EXPECT_TRUE(WaitFor([&] {
    rows = HistoryRowsPerFile(mRoot);
    found = 0;
    for (const auto& each : rows) found += each.second;
    return found >= count;
  }, 90)) << found << " history rows of " << count;
  for (const auto& file : expected) EXPECT_EQ(rows[file.first], 1) << file.first << "; killed " << kills;
  // Each row tells the outcome its file was filed under; a quarantined file's row is no success.
  int wrongRows = 0;
  const std::map<std::string, std::vector<std::string>> told = RowOutcomesPerFile(mRoot);
  for (const auto& file : expected) {
    const auto row = told.find(file.first);
    if (row == told.end()) continue;
    const bool quarantine = std::find(quarantined.begin(), quarantined.end(), file.first) != quarantined.end();
    for (const std::string& outcome : row->second) {
      if (quarantine ? outcome != "success" : outcome == file.second) continue;
      ++wrongRows;
      ADD_FAILURE() << file.first << " has a row of " << outcome << "; killed " << kills;
    }
  }
  // No file was run twice.
  int runTwice = 0;
  for (const auto& each : Opened()) {
    if (each.second <= 1) continue;
    ++runTwice;
    ADD_FAILURE() << each.first << " was opened " << each.second << " times; killed " << kills;
  }
  for (const auto& each : rows)
    EXPECT_TRUE(expected.count(each.first) != 0) << each.first << " has " << each.second << " rows";

  // Nothing waits any more: no history row for the logger, no finished job for the engine.
  std::vector<std::string> waiting;
  EXPECT_TRUE(WaitFor([&] { return (waiting = Waiting()).empty(); }, 60)) << ::testing::PrintToString(waiting);

  const std::vector<std::string> damaged = DamagedOutcomeFiles(dropped);
  std::string beside;
  for (const std::string& each : damaged) {
    const std::string leaf = each.substr(each.rfind('/') + 1);
    const std::string stem = leaf.substr(0, leaf.find('_') + 1);
    for (const std::string& file : Outcomes("HF"))
      if (file.find("/" + stem) != std::string::npos) beside += file + "\n";
  }
  EXPECT_TRUE(damaged.empty()) << ::testing::PrintToString(damaged) << "\nkilled " << kills << "\nquarantined: "
                               << ::testing::PrintToString(quarantined) << "\nbeside them:\n" << beside;
  const std::vector<std::string> torn = TornRecords();
  EXPECT_FALSE(EventFiles().empty());
  EXPECT_TRUE(torn.empty()) << torn.size() << " torn records: " << ::testing::PrintToString(torn);

  // Every kill repaired, the hot folder still takes files.
  const std::string probe = "probe_success.pdf";
  Drop("HF", {{probe, Kinds()[0].bytes}});
  EXPECT_TRUE(WaitFor([&] { return Places("HF")[probe] == std::vector<std::string>{"success"}; }, 120))
      << "the hot folder took no file after the kills\n" << EngineDump();

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf(
      "KILL-BATTERY rows_expected=%d rows_found=%d files=%d seconds=%.0f quarantined=%d misfiled=%d wrong_rows=%d "
      "run_twice=%d kills=%s\n",
      count, found, count, seconds, static_cast<int>(quarantined.size()), misfiled, wrongRows, runTwice, kills.c_str());
  std::fflush(stdout);
  RecordProperty("rows_found", found);
  KeepEventFiles();
}

}  // namespace
