/*
 * Tests the wait for the job history and the text of the support report. The wait tests set an
 * expected number of entries, script the dialog through the test answerer and add entries by hand,
 * so they decide how far the loading gets. The report tests write the whole report into a string
 * and search it for section lines, by position in one test and by exact text in the other.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/signal/GLibrarySignals.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/job/GQXCLogHistory.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/shell/GQXMTSupportInfo.h"
#include "monitor/shell/GQXMUWaitForLogsDialog.h"
#include "monitor/tools/GQXMTHistoryMgrTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "ShellTest.h"

namespace {

using WaitForLogsTest = ShellTest;

// Makes an entry in which only the id varies. Both processing times copy the entry's own date, so
// the span is zero, and all result counts are 0.
GQXCLogHistory Entry(int64_t id) {
  GQXCLogHistory entry;
  entry.mUniqueID = id;
  entry.mInputFileName = GString("in.pdf");
  entry.mOutputFileName = GString("out.pdf");
  entry.mHotFolderName = GString("Folder");
  entry.mStartProcessing = entry.mDatetime;
  entry.mEndProcessing = entry.mDatetime;
  entry.mNrCriticalFailures = entry.mNrErrors = entry.mNrFailures = entry.mNrWarnings = entry.mNrFixes = 0;
  return entry;
}

GQXMTHistoryMgrTool& History() { return *GetMonitorTools()->mHistoryMgrTool; }

TEST_F(WaitForLogsTest, ACompleteHistoryNeedsNoDialog) {
  int state = -1;
  double fraction = 0;
  History().GetLoadState(state, fraction);
  ASSERT_EQ(GQXMTHistoryMgrTool::eReady, state);
  EXPECT_TRUE(WaitForLogs(nullptr));
  // An empty answerer log shows that WaitForLogs returned without opening a dialog.
  EXPECT_EQ(0u, NimUITestAnswerer::GetLog().size());
}

TEST_F(WaitForLogsTest, TheDialogShowsTheArrivalAndClosesWhenAllHaveCome) {
  History().SetExpectedCount(4);
  std::string title;
  double shown = -1;
  bool closed = false;
  // Registered before WaitForLogs is called, because the function runs while the dialog is open.
  // It leaves its findings in the captured locals, which are checked once the wait has returned.
  NimUITestAnswerer::AnswerWith([&](NimUIWindow* open) {
    auto* dialog = dynamic_cast<GQXMUWaitForLogsDialog*>(open);
    ASSERT_NE(nullptr, dialog);
    title = Utf8(dialog->GetTitle());
    // One entry of the four expected gives 1 / 4 = 0.25, the fraction checked below. The signal
    // after it lets the dialog take up the new state before it is read.
    History().AddLogs({Entry(1)});
    GSendRepeaterSignal();
    shown = dialog->GetShownFraction();
    History().AddLogs({Entry(2), Entry(3), Entry(4)});
    // The store may still filter on its own thread: the dialog closes once it is done.
    for (int i = 0; i < 2000 && dialog->IsVisible(); ++i) {
      // Up to 2000 rounds with a pause of at least 1 ms each, so a dialog that stays open ends the
      // loop after some two seconds and leaves closed false.
      GSendRepeaterSignal();
      usleep(1000);
    }
    closed = !dialog->IsVisible();
  });
  EXPECT_TRUE(WaitForLogs(nullptr));
  EXPECT_EQ(0u, title.find("Retrieving Data (")) << title;
  EXPECT_NEAR(0.25, shown, 1e-6);
  EXPECT_TRUE(closed);
}

TEST_F(WaitForLogsTest, CancelAnswersFalseAndTheHistoryKeepsArriving) {
  History().SetExpectedCount(2);
  NimUITestAnswerer::AnswerWithButton(GQXMUWaitForLogsDialog::kCancelID);
  EXPECT_FALSE(WaitForLogs(nullptr));
  History().AddLogs({Entry(1), Entry(2)});
  int state = -1;
  double fraction = 0;
  History().GetLoadState(state, fraction);
  // Both expected entries came after the cancel, so the state must have left eRetrieving. The
  // state that follows is left open, as the store may still be filtering.
  EXPECT_NE(GQXMTHistoryMgrTool::eRetrieving, state);
}

using SupportInfoTest = ShellTest;

TEST_F(SupportInfoTest, WithNoServerProcessEverySectionIsThereAndEachProcessFailsInOrder) {
  GString report;
  GQXMTSupportInfo info;
  info.WriteReport(report);
  const std::string text = Utf8(report);
  // The library section may succeed or fail here; either form is accepted, and its position is
  // where the order check starts.
  const size_t library = text.find("Info from Library: ####") != std::string::npos
                             ? text.find("### Info from Library: ####")
                             : text.find("Couldn't get support info from Library!");
  ASSERT_NE(std::string::npos, library);
  size_t previous = library;
  for (const char* name :
       {"Cleaner", "Engine", "Folder Input Monitor", "Library Process Manager", "Library Processor", "Logger"}) {
    const size_t at = text.find(std::string("### Couldn't get support info from ") + name + "!\n");
    // A missing section gives npos, the largest size_t, which would pass the order check below, so
    // the ASSERT has to come first.
    ASSERT_NE(std::string::npos, at) << name;
    EXPECT_GT(at, previous) << name;
    previous = at;
  }
  EXPECT_GT(library, 0u) << "the base report comes first";
}

// The library's own numbers stand under its name, so that they are not taken for the product's
// version (the base report's "Version:").
TEST_F(SupportInfoTest, TheLibrarySectionNamesTheLibraryWhoseVersionItGives) {
  GString report;
  GQXMTSupportInfo info;
  info.WriteReport(report);
  const std::string text = Utf8(report);
  // Matched as one string, so the order of the lines and their place right under the heading are
  // checked too.
  EXPECT_NE(std::string::npos, text.find("### Info from Library: ####\nLibrary: Quarrix PDF library\nVersion nr: 1.0\n"
                                         "Build type: Final\nRelease nr: 0\nBuild nr: 1\n"))
      << text;
}

}  // namespace
