// The job time limit on the whole real server when the PDF library never calls back (a loop
// without progress calls, made by the library's test hook): the job still ends shortly after its
// limit, as a failure that names the limit, its file is quarantined, and a fresh processor takes
// the place of the one that was caught.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/road/QXServerRoadTest.h"

namespace {

namespace fs = std::filesystem;
using qxroad::OnePagePdf;
using qxroad::ServerRoadTest;

// The text of a record file, written in UTF-16: its ASCII read as such.
std::string AsciiOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  std::string text = out.str();
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

// The quarantined job record below the root, or empty.
fs::path QuarantinedRecord(const std::string& root) {
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(root, ignored))
    if (entry.path().filename() == "Job.qxj") return entry.path();
  return fs::path();
}

class JobTimeLimitRoadTest : public ServerRoadTest {
 protected:
  void TearDown() override {
    ServerRoadTest::TearDown();
    unsetenv("QX_JOB_TIME_LIMIT");
    unsetenv("QX_PDFLIB_SILENT_DELAY_MS");
  }
};

TEST_F(JobTimeLimitRoadTest, AJobTheLibraryNeverGivesBackFailsOnItsLimitAndItsProcessorStartsAfresh) {
  setenv("QX_JOB_TIME_LIMIT", "2", 1);
  setenv("QX_PDFLIB_SILENT_DELAY_MS", "3600000", 1);
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder("HF");
  const std::vector<pid_t> before = ProgramPids("QuarrixServerLibProcessor");
  ASSERT_FALSE(before.empty());
  DropFile("HF", "endless.pdf", OnePagePdf());

  fs::path record;
  ASSERT_TRUE(WaitFor(
      [&] {
        record = QuarantinedRecord(mRoot);
        return !record.empty() && fs::exists(record.parent_path() / "endless.pdf");
      },
      180))
      << Listing(Outcomes("HF")) << EngineDump();
  const std::string text = AsciiOf(record);
  EXPECT_NE(std::string::npos, text.find("The job took longer than the processing time limit of 2 seconds")) << text;
  EXPECT_FALSE(fs::exists(InputFolder("HF") + "/endless.pdf"));
  // Nothing was filed as processed.
  for (const std::string& file : Outcomes("HF")) EXPECT_EQ(std::string::npos, file.find("/out/")) << file;

  // The caught processor is gone and a fresh one takes jobs again.
  EXPECT_TRUE(WaitFor(
      [&] {
        const std::vector<pid_t> now = ProgramPids("QuarrixServerLibProcessor");
        return std::any_of(before.begin(), before.end(),
                           [&](pid_t pid) { return std::find(now.begin(), now.end(), pid) == now.end(); });
      },
      60));
  EXPECT_TRUE(WaitUntilReady());
}

}  // namespace
