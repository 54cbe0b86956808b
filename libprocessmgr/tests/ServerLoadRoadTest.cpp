// The whole server under load: four library processors and hundreds of files of every outcome.
// Every file dropped is finished exactly once: it lies in the folders of one outcome (or, for a
// job whose processor was killed under it, in the quarantine), the history database holds one row
// per file, and no job is left in process. A burst into one hot folder quarantines no sound PDF.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapH.h"
#include "base/encoding/GEncoding.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefsFile.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "processing/testing/LibraryTestSupport.h"
#include "soap/frame/GQXJMProxy.h"
#include "soap/frame/GQXWProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

constexpr int kProcessors = 4;

GPathName Path(const std::string& utf8) { return GPathName(GString::FromUTF8(utf8.c_str())); }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The kinds of file of the load, each with the outcome folder it must reach under the profile of
// the test: the page count and page size decide the preflight's findings.
struct Kind {
  const char* outcome;
  std::string bytes;
};

// A two-page A4 PDF whose every cross-reference offset points 40 bytes too far, as after an editor
// inserted text above: the library repairs it and keeps every page.
std::string WrongOffsets() {
  std::string bytes = lptest::MinimalPdf(std::vector<lptest::PageSize>(2, lptest::kA4));
  for (size_t at = bytes.find("\nxref\n"); (at = bytes.find(" 00000 n", at)) != std::string::npos; at += 8) {
    const std::string field = std::to_string(std::stol(bytes.substr(at - 10, 10)) + 40);
    bytes.replace(at - 10, 10, std::string(10 - field.size(), '0') + field);
  }
  return bytes;
}

std::vector<Kind> Kinds() {
  const auto a4 = [](int pages) { return lptest::MinimalPdf(std::vector<lptest::PageSize>(pages, lptest::kA4)); };
  return {{"success", a4(2)},
          {"warning", a4(1)},
          {"error", a4(4)},
          {"failure", a4(5)},
          {"noncritical", lptest::MinimalPdf(std::vector<lptest::PageSize>(2, lptest::kLetter))},
          {"fix", WrongOffsets()},
          {"nonpdf", std::string(2000, 'x')}};
}

const char kProfile[] =
    "QXPDF-PROFILE 1\n"
    "name: Road\n"
    "structure severity=failure\n"
    "page-count severity=warning min=2\n"
    "page-count severity=error max=3\n"
    "page-count severity=failure max=4\n"
    "page-size severity=noncritical width=210mm height=297mm tolerance=2mm\n";

class ServerLoadTest : public ::testing::Test, public qxroad::Server {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Open(kProcessors));
    // Files appear whole (moved in from a staging folder): a short wait for a stable size keeps
    // the test fast.
    const std::string folder = Utf8(GGetSpecialFolderPath(33).GetInternalString()) + "/Quarrix Server";
    GPrefsFile prefs(Path(folder + "/QuarrixServerEngine8.sprefs"), GEncoding::GetUnicode());
    prefs.SetValue(GBuffer("General"), GBuffer("ProcessingDelay"), GString("1"));
    prefs.Save();
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(WaitFor([&] { return FreeProcessors().size() == static_cast<size_t>(kProcessors); }, 120))
        << ManagerDump();
    mStaging = mRoot + "/staging";
    std::filesystem::create_directories(mStaging);
    std::ofstream(mRoot + "/road.qxprofile") << kProfile;
  }
  void TearDown() override { Close(); }

  static std::string Utf8(const GString& text) { return reinterpret_cast<const char*>(text.ToUTF8().CStr()); }

  void AddHotFolder(const std::string& name) {
    std::string error;
    ASSERT_TRUE(Server::AddHotFolder(name, [&](GQXCDataExtended& d) {
      d.SetPdfProfile(Path(mRoot + "/road.qxprofile"));
      d.SetHistoryLogging(2);
    }, error)) << error;
  }

  // Written in the staging folder and moved into the input folder in one go each, so that every
  // file appears whole.
  void Drop(const std::string& hotFolder, const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& file : files) std::ofstream(mStaging + "/" + file.first, std::ios::binary) << file.second;
    for (const auto& file : files)
      std::filesystem::rename(mStaging + "/" + file.first, InputFolder(hotFolder) + "/" + file.first);
  }

  // Where each dropped file's original ended: "<outcome>" for an outcome folder's "original",
  // "quarantine" for a quarantine folder; a file found in more than one place lists them all.
  std::map<std::string, std::vector<std::string>> Places(const std::string& hotFolder) {
    std::map<std::string, std::vector<std::string>> places;
    for (const std::string& each : Outcomes(hotFolder)) {
      const size_t slash = each.find('/');
      if (each.compare(slash, 10, "/original/") != 0) continue;
      places[each.substr(slash + 10)].push_back(each.substr(0, slash));
    }
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mRoot, ignored)) {
      const std::string path = entry.path().string().substr(mRoot.size());
      if (!entry.is_regular_file(ignored) || path.find("uarantin") == std::string::npos) continue;
      if (path.rfind("/hf/", 0) == 0 || path.find("/Result/") != std::string::npos) continue;
      const std::string leaf = entry.path().filename().string();
      if (leaf.rfind("k", 0) == 0 && leaf.find('_') != std::string::npos) places[leaf].push_back("quarantine");
    }
    return places;
  }

  // Rows of the logger's history database, wherever the logger keeps it; -1 without one.
  int HistoryRows() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mRoot, ignored)) {
      if (entry.path().filename() != "history.db") continue;
      sqlite3* db = nullptr;
      int rows = -1;
      if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* count = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM History_Log;", -1, &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
          rows = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
      }
      sqlite3_close(db);
      return rows;
    }
    return -1;
  }

  // The job manager's own account of its jobs: the entries of its job table, from its status dump.
  std::string JobTable() {
    GQXWProxy watchdog;
    watchdog.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mWatchdogPort));
    GQXCSoap::GQXWgSoapGetConnectLocation location;
    if (watchdog.GetConnectLocation("JobManager", "", location) != SOAP_OK) return "no job manager";
    const std::string folder = mRoot + "/jobdump";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/JobManagerStatusInfo.log";
    const size_t before = ReadAll(file).size();
    GQXJMProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", location.mPortNumber));
    proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
    int unused = 0;
    if (proxy.DumpDebugInfo(folder, GQXCSoap::eGQXCTriState_Off, unused) != SOAP_OK) return "no job manager dump";
    std::string text;
    WaitFor([&] {
      text = ReadAll(file);
      return text.size() > before && text.find("\nmFailedJobs = ", before) != std::string::npos;
    }, 30);
    const size_t from = text.find("mRunningJobs = ", before);
    const size_t to = text.find("\nmPendingJobs", before);
    if (from == std::string::npos || to == std::string::npos) return "unreadable dump:\n" + text.substr(before);
    return text.substr(from + 15, to - from - 15);
  }

  // A processor that has a file of a job open (the dropped file or its copy in the temporary
  // folder); 0 when none has.
  pid_t BusyProcessor() {
    for (pid_t pid : ProgramPids("QuarrixServerLibProcessor")) {
      std::error_code ignored;
      for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored)) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        if (!error && (target.rfind(mRoot + "/hf/", 0) == 0 || target.rfind(mRoot + "/tmp/", 0) == 0) &&
            target.find("/k") != std::string::npos)
          return pid;
      }
    }
    return 0;
  }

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

  // The file name of a dropped file: its kind's outcome and its number.
  static std::string Leaf(const Kind& kind, int number) {
    return "k" + std::to_string(number) + "_" + kind.outcome + (std::string(kind.outcome) == "nonpdf" ? ".txt" : ".pdf");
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

    int quarantined = 0;
    for (const auto& file : expected) {
      const auto found = places.find(file.first);
      if (found == places.end()) {
        ADD_FAILURE() << file.first << " never finished";
        continue;
      }
      ASSERT_EQ(found->second.size(), 1u) << file.first << " lies in " << ::testing::PrintToString(found->second);
      // Only a job whose processor was killed under it may end in the quarantine.
      if (found->second[0] == "quarantine") {
        ++quarantined;
        continue;
      }
      EXPECT_EQ(found->second[0], file.second) << file.first;
    }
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

  std::string mStaging;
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
