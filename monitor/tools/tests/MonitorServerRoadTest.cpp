// The monitor's tools against the whole server: the real watchdog starts every program, the
// monitor's callback service registers with it, and a real PDF job runs through the progress
// tool's rows into the history, where its removal waits for the logger.
#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "MonitorTestSupport.h"
#include "base/signal/GLibrarySignals.h"
#include "base/signal/GObserver.h"
#include "base/string/GBuffer.h"
#include "common/job/GQXCJobData.h"
#include "common/job/GQXCLogHistory.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTHistoryMgrTool.h"
#include "monitor/tools/GQXMTHistoryStore.h"
#include "monitor/tools/GQXMTProgressMgrTool.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "processing/testing/LibraryTestSupport.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

// Every row text the progress tool showed, one line per row ("a | b | c | d | e").
class RowRecorder : public GObserver {
 public:
  explicit RowRecorder(GQXMTProgressMgrTool* tool) : mTool(tool) {}
  void Update(GSubject*, int) override {
    for (int row = 0; row < mTool->GetRowCount(); ++row) {
      GTable<GString> texts;
      mTool->GetRowTexts(row, texts);
      std::string line;
      for (const GString& text : texts) line += (line.empty() ? "" : " | ") + Utf8(text);
      if (mSeen.insert(line).second) mOrder.push_back(line);
    }
  }
  bool Saw(const std::string& part) const {
    for (const std::string& line : mOrder)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  std::string Listing() const {
    std::string all;
    for (const std::string& line : mOrder) all += line + "\n";
    return all;
  }

 private:
  GQXMTProgressMgrTool* mTool;
  std::set<std::string> mSeen;
  std::vector<std::string> mOrder;
};

class MonitorServerRoadTest : public qxroad::ServerRoadTest {
 protected:
  void SetUp() override {
    ServerRoadTest::SetUp();
    SetMonitorWatchdogPort(mWatchdogPort);
    GQXCDebugOutput::SetSink(&mLines);
    GQXCDebugOutput::SetSwitchLevel(6);
    MonitorToolsInit();
    ReserveMonitorPort();
  }
  void TearDown() override {
    if (GetMonitorTools() != nullptr) GetMonitorTools()->mSOAPTool->StopServer();
    MonitorToolsFinalize();
    GQXCDebugOutput::SetSink(nullptr);
    ServerRoadTest::TearDown();
  }
  // Ticks the monitor until the condition holds, testing it every 50 ms.
  bool Pump(const std::function<bool()>& condition, int seconds = 90) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    auto next = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < until) {
      if (std::chrono::steady_clock::now() >= next) {
        if (condition()) return true;
        next = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
      }
      GSendRepeaterSignal();
    }
    return condition();
  }
  GQXMTTools& Tools() { return *GetMonitorTools(); }
  std::string Debug() const {
    std::string all;
    for (const std::string& line : mLines.Lines()) all += line + "\n";
    return all;
  }

  DebugLines mLines;
};

TEST_F(MonitorServerRoadTest, ARealJobShowsAsRowsAndItsHistoryEntryLeavesOnlyWhenTheLoggerRemovesIt) {
  GQXMTSOAPTool& soap = *Tools().mSOAPTool;
  GQXMTProgressMgrTool& progress = *Tools().mProgressMgrTool;
  GQXMTHistoryMgrTool& history = *Tools().mHistoryMgrTool;
  // The views are in use before the server runs: nothing can go out yet.
  history.StartUse();
  progress.StartUse();
  EXPECT_FALSE(mLines.Contains("<< GQXMTSOAPTool::Initialize(eHistoryMgr) >>"));
  EXPECT_FALSE(mLines.Contains("<< GQXMTSOAPTool::Initialize(eProgressMgr) >>"));

  // The processor reports progress at most once a second and its manager passes on only the
  // newest status of each processor: a job that ends within the same pass as its first report
  // shows no progress row. A pause after each page keeps the job running past its first report.
  setenv("QX_PDFLIB_PAGE_DELAY_MS", "400", 1);
  StartServer();
  unsetenv("QX_PDFLIB_PAGE_DELAY_MS");
  soap.SetStartupBits(1);
  soap.StartServer();
  ASSERT_TRUE(soap.IsServerStarted()) << "the watchdog answered";
  // The components come up in the watchdog's pushes, and each brings its registration.
  ASSERT_TRUE(Pump([&] {
    return mLines.Contains("<< GQXMTSOAPTool::Initialize(eHistoryMgr) succes >>") &&
           mLines.Contains("<< GQXMTSOAPTool::Initialize(eProgressMgr) succes >>");
  })) << Debug()
      << EngineDump();
  ASSERT_TRUE(Pump([&] { return !FreeProcessors().empty(); })) << ManagerDump();

  RowRecorder rows(&progress);
  progress.Attach(&rows);
  AddHotFolder("HF");
  DropFile("HF", "a.pdf", lptest::MinimalPdf(std::vector<lptest::PageSize>(3, lptest::kA4)));
  const bool logged = Pump([&] { return history.GetDisplayedCount() == 1; });
  ASSERT_TRUE(logged) << rows.Listing() << ManagerDump() << EngineDump();
  // The job manager's RemoveJobs ends the row.
  EXPECT_TRUE(Pump([&] { return progress.GetRowCount() == 0; }, 20)) << rows.Listing();
  progress.Detach(&rows);
  // The job manager's record names the job and its hot folder; the statuses that follow keep
  // them and add the step, the progress and the info. (The engine sends a view only the newest
  // statuses of its jobs, so the "Started" of the hand-over can be overtaken by the processor's
  // first report before it goes out.)
  EXPECT_TRUE(rows.Saw("a.pdf | HF |  |  | ")) << rows.Listing();
  EXPECT_TRUE(rows.Saw("a.pdf | HF | 1 of ")) << rows.Listing() << ManagerDump();
  EXPECT_TRUE(rows.Saw(" % | Processing document")) << rows.Listing();

  GQXCLogHistory entry;
  {
    GQXMTHistoryStoreReader reader(history.GetStore());
    ASSERT_TRUE(reader.Next(entry));
  }
  EXPECT_EQ("a.pdf", Utf8(entry.mInputFileName));
  EXPECT_EQ("HF", Utf8(entry.mHotFolderName));
  EXPECT_EQ(3, entry.mNrPages);

  // The removal goes to the logger; the entry stays until the logger pushes RemoveLogs back.
  GTable<int> selected;
  selected.Append(0);
  history.RemoveFromHistory(selected);
  EXPECT_TRUE(mLines.Contains("<< GQXMTSOAPTool::RemoveHistory succes >>"));
  EXPECT_EQ(1, history.GetDisplayedCount());
  EXPECT_TRUE(Pump([&] { return history.GetStore().GetEntryCount() == 0 && history.GetDisplayedCount() == 0; }, 30));
  EXPECT_TRUE(mLines.Contains("<< GQXMTSOAPTool::SoapMethodRemoveLogData -- call >>"));

  // Rows the monitor still held while its progress view was away (the server knows none of these
  // jobs): the job manager's list at the next registration drops them.
  progress.StopUse();
  progress.UpdateJobs({{900001, GQXCJobData(GString("gone.pdf"), GString("HF"), 0, 0, -1, -1, -1, -1)},
                       {900002, GQXCJobData(GString("also-gone.pdf"), GString("HF"), 0, 0, -1, -1, -1, -1)}});
  ASSERT_EQ(2, progress.GetRowCount());
  mLines.Clear();
  progress.StartUse();
  EXPECT_TRUE(Pump([&] { return progress.GetRowCount() == 0; }, 30));
  EXPECT_TRUE(mLines.Contains("  ClearAndUpdateJobs: count = 0"));
}

}  // namespace
