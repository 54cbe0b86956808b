// The whole server at both ends of a job: what goes in is taken only once its writer is done,
// and what comes out is true to the profile that checked it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/encoding/GEncoding.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefsFile.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "processing/testing/LibraryTestSupport.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ServerIntakeRoadTest : public qxroad::ServerRoadTest {
 protected:
  // Short waits, so that a writer's pause is longer than them by far: the folder is looked at
  // every second and a file is taken after a second without change.
  void SetUp() override {
    qxroad::ServerRoadTest::SetUp();
    SetEngineSetting("General", "ProcessingDelay", "1");
    SetEngineSetting("General", "FoldersTimeCheck", "1");
  }

  std::string HotFolderFile(const std::string& relative) const { return mRoot + "/hf/HF/" + relative; }

  // Waits until the file lies in the hot folder's outcome folders; the listing for a message.
  bool WaitForOutcome(const std::string& relative, std::vector<std::string>& outcomes) {
    return WaitFor([&] {
      outcomes = Outcomes("HF");
      return std::find(outcomes.begin(), outcomes.end(), relative) != outcomes.end();
    }, 90);
  }
};

// The shipped "Maximum PDF 1.4" profile warns about anything newer: the processed file keeps the
// input's version and passes the same profile when dropped in again.
TEST_F(ServerIntakeRoadTest, APdf14ComesOutAsPdf14AndPassesItsOwnProfileAgain) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder("HF");
  DropFile("HF", "a.pdf", lptest::MinimalPdf(std::vector<lptest::PageSize>(3, lptest::kA4), u"", "1.4"));
  std::vector<std::string> outcomes;
  // The original is filed last, once the processed file and the reports are written.
  ASSERT_TRUE(WaitForOutcome("success/original/a.pdf", outcomes)) << Listing(outcomes) << EngineDump();
  const std::string processed = ReadAll(HotFolderFile("success/out/a.pdf"));
  EXPECT_EQ(processed.compare(0, 8, "%PDF-1.4"), 0) << processed.substr(0, 16);
  EXPECT_EQ(processed.find("/ObjStm"), std::string::npos);
  EXPECT_EQ(processed.find("/XRef"), std::string::npos);

  DropFile("HF", "again.pdf", processed);
  ASSERT_TRUE(WaitForOutcome("success/original/again.pdf", outcomes)) << Listing(outcomes) << EngineDump();
  for (const std::string& each : outcomes) EXPECT_EQ(0u, each.rfind("success/", 0)) << Listing(outcomes);
  const std::string report = ReadAll(HotFolderFile("success/reports/again_log.xml"));
  EXPECT_EQ(report.find("above the maximum"), std::string::npos) << report;
}

// A copy that stops halfway for longer than the processing delay keeps its size all that time;
// the file is still taken only once, whole, after the writer has closed it.
TEST_F(ServerIntakeRoadTest, AWriterPausingLongerThanTheDelayHasItsFileProcessedOnceAndWhole) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder("HF");
  const std::string pdf = lptest::MinimalPdf(std::vector<lptest::PageSize>(4, lptest::kA4));
  // A first file shows the folder is watched, so that the writer below is seen from its start.
  DropFile("HF", "first.pdf", pdf);
  std::vector<std::string> outcomes;
  ASSERT_TRUE(WaitForOutcome("success/original/first.pdf", outcomes)) << Listing(outcomes) << EngineDump();
  {
    std::ofstream out(InputFolder("HF") + "/slow.pdf", std::ios::binary);
    out.write(pdf.data(), static_cast<std::streamsize>(pdf.size() / 2));
    out.flush();
    // The writer's pause: five times the processing delay and the folder check together.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    out.write(pdf.data() + pdf.size() / 2, static_cast<std::streamsize>(pdf.size() - pdf.size() / 2));
  }
  ASSERT_TRUE(WaitForOutcome("success/original/slow.pdf", outcomes)) << Listing(outcomes) << EngineDump();
  EXPECT_EQ(outcomes, (std::vector<std::string>{"success/original/first.pdf", "success/original/slow.pdf",
                                                 "success/out/first.pdf", "success/out/slow.pdf",
                                                 "success/reports/first_log.pdf", "success/reports/first_log.xml",
                                                 "success/reports/slow_log.pdf", "success/reports/slow_log.xml"}))
      << Listing(outcomes);
  EXPECT_EQ(ReadAll(HotFolderFile("success/original/slow.pdf")), pdf);
  EXPECT_FALSE(std::filesystem::exists(InputFolder("HF") + "/slow.pdf"));
}

}  // namespace

namespace {

// The files the engine holds as pending for the one hot folder, from the latest of its status
// dumps (the dump file keeps every dump asked for).
size_t PendingFiles(const std::string& dump) {
  const size_t from = dump.rfind("mPendingFilesToProcess = ");
  const size_t to = dump.find("\nmFilesToIgnore", from);
  if (from == std::string::npos || to == std::string::npos) return 0;
  const std::string list = dump.substr(from, to - from);
  return static_cast<size_t>(std::count(list.begin(), list.end(), '\t'));
}

// A stopped hot folder takes no file, yet the files waiting in it are among its pending files,
// which the monitor's list shows as its Files In Queue.
TEST_F(ServerIntakeRoadTest, TheFilesWaitingInAStoppedHotFolderAreCountedAndNoneIsTaken) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder("HF", [](GQXCDataExtended& d) { d.SetActive(false); });
  const std::string staging = mRoot + "/staging";
  std::filesystem::create_directories(staging);
  const std::string pdf = lptest::MinimalPdf(std::vector<lptest::PageSize>(1, lptest::kA4));
  constexpr int kFiles = 100;
  for (int i = 0; i < kFiles; ++i) {
    const std::string leaf = "w" + std::to_string(i) + ".pdf";
    std::ofstream(staging + "/" + leaf, std::ios::binary) << pdf;
    std::filesystem::rename(staging + "/" + leaf, InputFolder("HF") + "/" + leaf);
  }
  size_t pending = 0;
  EXPECT_TRUE(WaitFor([&] { return (pending = PendingFiles(EngineDump())) == kFiles; }, 120))
      << pending << " pending\n" << EngineDump();
  // Past the processing delay and more: still none taken.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  EXPECT_TRUE(Outcomes("HF").empty()) << Listing(Outcomes("HF"));
  size_t waiting = 0;
  for (const auto& entry : std::filesystem::directory_iterator(InputFolder("HF"))) waiting += entry.is_regular_file();
  EXPECT_EQ(waiting, static_cast<size_t>(kFiles));
}

}  // namespace
