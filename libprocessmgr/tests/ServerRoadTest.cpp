// The road of the whole server with every real program: the watchdog from bin starts the engine,
// the manager, a processor and the others in a root folder and on ports of the test's own. The
// processor gets the engine's temporary folder through the manager and becomes a free slot, and a
// PDF dropped into a hot folder made through the engine's service comes out processed.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "processing/testing/LibraryTestSupport.h"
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
  // The processed file, its PDF report and its XML report, in the folders of one outcome.
  const bool done = WaitFor([&] {
    outcomes = Outcomes("HF");
    return has("/out/", ".pdf") && has("/reports/", ".pdf") && has("/reports/", ".xml");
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
  const char* forced;  // QX_PDFLIB_FORCED_RESULTS for the server's processes, or empty
  const char* file;
  bool pdf;
  const char* outcome;
};

class ServerOutcomeTest : public ServerRoadTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ServerOutcomeTest, EveryFileReachesTheFoldersOfItsOutcome) {
  const OutcomeCase& c = GetParam();
  if (*c.forced != '\0') setenv("QX_PDFLIB_FORCED_RESULTS", c.forced, 1);
  StartServer();
  unsetenv("QX_PDFLIB_FORCED_RESULTS");
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder("HF");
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
  EXPECT_FALSE(std::filesystem::exists(mRoot + "/hf/HF/in/" + c.file)) << listing;
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ServerOutcomeTest,
                         ::testing::Values(OutcomeCase{"NonPDF", "", "n.txt", false, "nonpdf"}),
                         [](const ::testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; });

}  // namespace
