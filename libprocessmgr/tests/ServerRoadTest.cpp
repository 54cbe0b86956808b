// The road of the whole server with every real program: the watchdog from bin starts the engine,
// the manager, a processor and the others in a root folder and on ports of the test's own. The
// processor gets the engine's temporary folder through the manager and becomes a free slot, and a
// PDF dropped into a hot folder made through the engine's service comes out processed.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/hotfolder/GQXCDataExtended.h"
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
