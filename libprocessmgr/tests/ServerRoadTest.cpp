// The road of the whole server with every real program: the watchdog from bin starts the engine,
// the manager, a processor and the others in a root folder and on ports of the test's own. The
// processor gets the engine's temporary folder through the manager and becomes a free slot, and a
// PDF dropped into a hot folder made through the engine's service comes out processed.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/hotfolder/GQXCDataExtended.h"
#include "processing/testing/LibraryTestSupport.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "soap/wire/testing/SoapLoopback.h"
#include "testing/Utf8Text.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

using qxroad::ServerRoadTest;

TEST_F(ServerRoadTest, TheProcessorGetsTheEnginesTempFolderThroughTheManagerAndBecomesAFreeSlot) {
  StartServer();
  std::vector<std::string> free;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (std::chrono::steady_clock::now() < until) {
    free = FreeProcessors();
    if (!free.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_EQ(free, std::vector<std::string>{"p1"}) << ManagerDump();
  const std::string dump = ManagerDump();
  EXPECT_NE(dump.find("mTempPath = " + mRoot + "/tmp/"), std::string::npos) << dump;
}

}  // namespace

namespace {

TEST_F(ServerRoadTest, APdfDroppedIntoAHotFolderComesOutProcessedWithItsReports) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder("HF");
  DropFile("HF", "a.pdf", lptest::MinimalPdf(std::vector<lptest::PageSize>(2, lptest::kA4)));
  std::vector<std::string> outcomes;
  auto has = [&](const char* folder, const char* extension) {
    return std::any_of(outcomes.begin(), outcomes.end(), [&](const std::string& f) {
      const std::string ext(extension);
      return f.find(folder) != std::string::npos && f.size() > ext.size() &&
             f.compare(f.size() - ext.size(), ext.size(), ext) == 0;
    });
  };
  // The processed file, its PDF report and its XML report, in the folders of one outcome; the
  // original is filed last, once they are written.
  const bool done = WaitFor([&] {
    outcomes = Outcomes("HF");
    return has("/original/", ".pdf") && has("/out/", ".pdf") && has("/reports/", ".pdf") && has("/reports/", ".xml");
  }, 90);
  const std::string listing = Listing(outcomes);
  EXPECT_TRUE(done) << listing << ManagerDump() << EngineDump();
  EXPECT_EQ(outcomes, (std::vector<std::string>{"success/original/a.pdf", "success/out/a.pdf",
                                                 "success/reports/a_log.pdf", "success/reports/a_log.xml"}));
  EXPECT_FALSE(std::filesystem::exists(mRoot + "/hf/HF/in/a.pdf")) << listing;
}

}  // namespace

namespace {

struct OutcomeCase {
  const char* name;
  const char* checks;  // the hot folder's PDF profile's checks, or empty for the shipped one
  const char* file;
  bool pdf;
  const char* outcome;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }

class ServerOutcomeTest : public ServerRoadTest, public ::testing::WithParamInterface<OutcomeCase> {};

// The outcome comes from what the profile finds in a one-page PDF; every file of the job (the
// processed file where there is one, the reports and the original) lands in that outcome's folders.
TEST_P(ServerOutcomeTest, EveryFileReachesTheFoldersOfItsOutcome) {
  const OutcomeCase& c = GetParam();
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  const std::string profile = mRoot + "/test.qxprofile";
  std::ofstream(profile) << "QXPDF-PROFILE 1\nname: Test\n" << c.checks << "\n";
  AddHotFolder("HF", [&](GQXCDataExtended& d) {
    if (*c.checks != '\0') d.SetPdfProfile(lptest::Path(profile));
  });
  DropFile("HF", c.file,
           c.pdf ? lptest::MinimalPdf(std::vector<lptest::PageSize>(1, lptest::kA4)) : std::string(3000, 'x'));
  std::vector<std::string> outcomes;
  const std::string original = std::string(c.outcome) + "/original/" + c.file;
  const bool done = WaitFor([&] {
    outcomes = Outcomes("HF");
    return std::find(outcomes.begin(), outcomes.end(), original) != outcomes.end();
  }, 90);
  const std::string listing = Listing(outcomes);
  EXPECT_TRUE(done) << listing << ManagerDump() << EngineDump();
  for (const std::string& each : outcomes) EXPECT_EQ(0u, each.rfind(std::string(c.outcome) + "/", 0)) << listing;
  if (c.pdf) {
    const std::string stem = std::string(c.file).substr(0, std::string(c.file).size() - 4);
    EXPECT_NE(std::find(outcomes.begin(), outcomes.end(), std::string(c.outcome) + "/reports/" + stem + "_log.xml"),
              outcomes.end()) << listing;
  }
  EXPECT_FALSE(std::filesystem::exists(InputFolder("HF") + "/" + c.file)) << listing;
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ServerOutcomeTest,
                         ::testing::Values(OutcomeCase{"NonPDF", "", "n.txt", false, "nonpdf"},
                                           OutcomeCase{"Warning", "page-count severity=warning min=5", "w.pdf", true,
                                                       "warning"},
                                           OutcomeCase{"Error", "page-count severity=error min=5", "e.pdf", true,
                                                       "error"},
                                           OutcomeCase{"Failure", "page-count severity=failure min=5", "f.pdf", true,
                                                       "failure"}),
                         [](const ::testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; });

}  // namespace

namespace {

// Kills with signal 9 in the middle of a job: the watchdog restarts the program, and every file
// dropped reaches an outcome folder or the quarantine, never lost.
class ServerCrashTest : public ServerRoadTest {
 protected:
  void SetUp() override {
    ServerRoadTest::SetUp();
    // Slow pages, so that a job is still in the middle of its document when the test acts.
    setenv("QX_PDFLIB_PAGE_DELAY_MS", "150", 1);
  }
  void TearDown() override {
    unsetenv("QX_PDFLIB_PAGE_DELAY_MS");
    ServerRoadTest::TearDown();
  }

  // The processor that has the named file open: it is processing it.
  pid_t ProcessorWithOpenFile(const std::string& leaf) {
    for (pid_t pid : ProgramPids("QuarrixServerLibProcessor")) {
      std::error_code ignored;
      for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored)) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(fd.path(), error);
        if (!error && target.filename() == leaf) return pid;
      }
    }
    return 0;
  }

  // Every copy of a file of that stem anywhere in the test's root but the input folder and the
  // temporary folders, as a path relative to the root.
  std::vector<std::string> WhereIs(const std::string& stem) {
    std::vector<std::string> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mRoot, ignored)) {
      if (!entry.is_regular_file(ignored)) continue;
      const std::string relative = entry.path().string().substr(mRoot.size() + 1);
      if (relative.rfind("hf/HF/in/", 0) == 0 || relative.rfind("tmp/", 0) == 0) continue;
      if (entry.path().filename().string().rfind(stem, 0) == 0) found.push_back(relative);
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  bool InQuarantineOrOriginals(const std::string& leaf) {
    for (const std::string& each : WhereIs(leaf))
      if (each.find("/original/") != std::string::npos || each.find("uarantin") != std::string::npos) return true;
    return false;
  }
};

TEST_F(ServerCrashTest, AProcessorKilledInTheMiddleOfAJobLeavesItsFileProcessedOrQuarantined) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder("HF");
  DropFile("HF", "many.pdf", lptest::MinimalPdf(std::vector<lptest::PageSize>(60, lptest::kA4)));
  pid_t processor = 0;
  ASSERT_TRUE(WaitFor([&] { return (processor = ProcessorWithOpenFile("many.pdf")) != 0; }, 60))
      << ManagerDump() << EngineDump();
  // A few pages into the document.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  ASSERT_EQ(0, kill(processor, SIGKILL));

  EXPECT_TRUE(WaitFor([&] { return InQuarantineOrOriginals("many.pdf"); }, 90))
      << Listing(WhereIs("many")) << ManagerDump() << EngineDump();
  EXPECT_FALSE(std::filesystem::exists(InputFolder("HF") + "/many.pdf"));
  // The watchdog started a new processor in place of the killed one, and it takes jobs again.
  EXPECT_TRUE(WaitFor([&] {
    const std::vector<pid_t> now = ProgramPids("QuarrixServerLibProcessor");
    return now.size() == 2 && std::find(now.begin(), now.end(), processor) == now.end();
  }, 60));
  DropFile("HF", "after.pdf", lptest::MinimalPdf(std::vector<lptest::PageSize>(1, lptest::kA4)));
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(mRoot + "/hf/HF/success/original/after.pdf"); }, 90))
      << Listing(Outcomes("HF")) << ManagerDump();
}

TEST_F(ServerCrashTest, AnEngineKilledWithAJobInFlightIsRestartedAndEveryFileReachesItsOutcome) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder("HF");
  const std::vector<std::string> files = {"a.pdf", "b.pdf", "c.pdf"};
  for (const std::string& file : files)
    DropFile("HF", file, lptest::MinimalPdf(std::vector<lptest::PageSize>(20, lptest::kA4)));
  // One job in flight, the others pending.
  std::string inFlight;
  ASSERT_TRUE(WaitFor([&] {
    for (const std::string& file : files)
      if (ProcessorWithOpenFile(file) != 0) inFlight = file;
    return !inFlight.empty();
  }, 60)) << EngineDump();
  const std::vector<pid_t> engines = ProgramPids("QuarrixServerEngine");
  ASSERT_EQ(engines.size(), 1u);
  ASSERT_EQ(0, kill(engines[0], SIGKILL));

  // Each original reaches the success folders once and the input folder empties; the job that
  // was in flight may be processed again, but no late status completes a job of the new run.
  std::vector<std::string> outcomes;
  const bool done = WaitFor([&] {
    outcomes = Outcomes("HF");
    for (const std::string& file : files)
      if (std::find(outcomes.begin(), outcomes.end(), "success/original/" + file) == outcomes.end()) return false;
    return true;
  }, 150);
  EXPECT_TRUE(done) << "in flight: " << inFlight << "\n" << Listing(outcomes) << ManagerDump() << EngineDump();
  for (const std::string& each : outcomes) EXPECT_EQ(0u, each.rfind("success/", 0)) << Listing(outcomes);
  EXPECT_EQ(std::count_if(outcomes.begin(), outcomes.end(),
                          [](const std::string& f) { return f.rfind("success/original/", 0) == 0; }),
            3) << Listing(outcomes);
  for (const std::string& file : files) EXPECT_FALSE(std::filesystem::exists(InputFolder("HF") + "/" + file));
  const std::vector<pid_t> restarted = ProgramPids("QuarrixServerEngine");
  EXPECT_EQ(restarted.size(), 1u);
  EXPECT_TRUE(restarted.empty() || restarted[0] != engines[0]);
}

}  // namespace

namespace {

// A file dropped again under the name of one processed before is a new job: the first one's
// leaving the input folder must not make the engine pass over the second.
TEST_F(ServerRoadTest, AFileDroppedAgainUnderTheSameNameIsProcessedAgain) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder("HF");
  const std::string pdf = lptest::MinimalPdf(std::vector<lptest::PageSize>(1, lptest::kA4));
  std::vector<std::string> outcomes;
  auto originals = [&] {
    outcomes = Outcomes("HF");
    return std::count_if(outcomes.begin(), outcomes.end(),
                         [](const std::string& f) { return f.rfind("success/original/", 0) == 0; });
  };
  for (int round = 1; round <= 3; ++round) {
    DropFile("HF", "same.pdf", pdf);
    EXPECT_TRUE(WaitFor([&] { return originals() == round; }, 60))
        << "round " << round << "\n" << Listing(outcomes) << EngineDump();
  }
  EXPECT_FALSE(std::filesystem::exists(InputFolder("HF") + "/same.pdf")) << Listing(outcomes);
  // The originals keep their own files: the first under its name, the others beside it.
  EXPECT_TRUE(std::filesystem::exists(mRoot + "/hf/HF/success/original/same.pdf")) << Listing(outcomes);
}

}  // namespace

namespace {

// Text travels between the real programs as the UTF-8 bytes it was sent in: a hot folder named
// "Dëmo€" made through the engine's service takes its file from its input folder of that name and
// files it there, the engine writes its dump into a folder of that name, and the history rows the
// logger stores, of the engine's job and of an entry written by hand, keep every name.
TEST_F(ServerRoadTest, TextInUtf8KeepsItsBytesBetweenTheRealPrograms) {
  const std::string name = "D\xC3\xABmo\xE2\x82\xAC";
  const std::string description = name + " description";
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder(name, [&](GQXCDataExtended& d) {
    d.SetHistoryLogging(2);
    d.SetDescription(GString::FromUTF8(description.c_str()));
  });
  DropFile(name, name + ".pdf", lptest::MinimalPdf(std::vector<lptest::PageSize>(1, lptest::kA4)));
  const std::string time = "<tm-sec>0</tm-sec><tm-min>0</tm-min><tm-hour>12</tm-hour><tm-mday>15</tm-mday>"
                           "<tm-mon>0</tm-mon><tm-year>126</tm-year>";
  const std::string handWritten = RawExchange(
      mLoggerPort, SoapEnvelope("<GQXLog:LogHistory><inHistory><mDatetime>" + time + "</mDatetime><mInputFileName>" +
                                name + " by hand.pdf</mInputFileName><mHotFolderName>" + name +
                                "</mHotFolderName><mInputSubFolder>" + name + "</mInputSubFolder><mStartProcessing>" +
                                time + "</mStartProcessing><mEndProcessing>" + time +
                                "</mEndProcessing></inHistory></GQXLog:LogHistory>"));
  EXPECT_EQ(0u, handWritten.find("HTTP/1.1 200 OK")) << handWritten;

  const struct {
    const char* what;
    std::string file;
    std::string stored;  // the row's hot folder name and input subfolder
  } cases[] = {
      {"the engine's job", name + ".pdf", name + "|"},
      {"an entry written by hand", name + " by hand.pdf", name + "|" + name},
  };
  std::map<std::string, std::string> rows;
  const auto readRows = [&] {
    rows.clear();
    qxroad::ForEachHistoryRow(mRoot, "SELECT InputJobName, HotFolderName, InputSubfolder FROM History_Log;",
                              [&](sqlite3_stmt* query) {
                                rows[qxroad::TextColumn(query, 0)] =
                                    qxroad::TextColumn(query, 1) + "|" + qxroad::TextColumn(query, 2);
                              });
    return rows.size() >= 2;
  };
  EXPECT_TRUE(WaitFor(readRows, 90)) << rows.size() << " rows\n" << Listing(Outcomes(name)) << EngineDump();
  for (const auto& each : cases) {
    const auto found = rows.find(each.file);
    ASSERT_NE(rows.end(), found) << each.what;
    EXPECT_EQ(each.stored, found->second) << each.what;
  }
  const std::vector<std::string> outcomes = Outcomes(name);
  EXPECT_NE(outcomes.end(), std::find(outcomes.begin(), outcomes.end(), "success/original/" + name + ".pdf"))
      << Listing(outcomes);

  // The dump's folder is a path the engine is sent.
  EXPECT_NE(std::string::npos, EngineDump(mRoot + "/" + name + " dump").find("mName = " + name));
  // The engine keeps the definition it was sent in a file of UTF-16 units.
  std::string definition;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(mRoot)) {
    if (entry.path().extension() != ".cvnhf") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string units;
    for (size_t at = 2; at + 1 < bytes.size(); at += 2)
      units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                            static_cast<unsigned char>(bytes[at + 1]) << 8));
    definition += Utf8(GString::FromUnits(units.data(), static_cast<int>(units.size())));
  }
  EXPECT_NE(std::string::npos, definition.find("\"HotFolderDescription\" \"" + description + "\""))
      << definition.substr(0, 3000);
}

}  // namespace
