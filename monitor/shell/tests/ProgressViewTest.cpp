// The progress view against the real progress, component status and command-state tools, fed as
// the callback service feeds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "gui/image/NimUIPaneImage.h"
#include "base/locale/GLocalization.h"
#include "base/string/GBuffer.h"
#include "common/job/GQXCJobData.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/view/NimUIPaneListView.h"
#include "monitor/shell/GQXMUMainHotFolderView.h"
#include "monitor/shell/GQXMUMainLogsView.h"
#include "monitor/shell/GQXMUMainProgressView.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTProgressMgrTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauTextGrid.h"
#include "sysframework/prefs/PreferenceStoreRegistry.h"

namespace {

class ProgressViewTest : public ViewTest {
 protected:
  GQXMTProgressMgrTool& Progress() { return *GetMonitorTools()->mProgressMgrTool; }
  GQXMTCommandStateTool& Commands() { return *GetMonitorTools()->mCommandStateTool; }
  GQXMTComponentStatusTool& Status() { return *GetComponentStatusTool(); }
  // Builds the record with only the name and folder chosen; the six numbers are the same for each
  // job, so a test tells jobs apart by those two texts alone.
  static GQXCJobData Job(const char* name, const char* folder) {
    return GQXCJobData(GString(name), GString(folder), 0, 0, -1, -1, -1, -1);
  }
  static std::string Cell(GQXMUMainProgressView& view, int row, int column) {
    return Utf8(view.GetGrid()->GetCellText(row, column));
  }
};

TEST_F(ProgressViewTest, ObservesOnlyWhileShownAndFollowsTheJobs) {
  GQXMUMainProgressView view;
  BuildPanes(view);
  EXPECT_FALSE(Commands().IsCommandEnabled(53));
  EXPECT_FALSE(Commands().IsCommandEnabled(54));

  // The tool keeps job 7 although the view ignores the update. StartObserving below then has to
  // read what the tool already holds, since no second update for that job follows.
  Progress().UpdateJobs({{7, Job("a.pdf", "Folder A")}});
  EXPECT_EQ(0, view.GetGrid()->GetRowCount()) << "a hidden view does not follow its tools";

  view.StartObserving();
  EXPECT_TRUE(Commands().IsCommandEnabled(53));
  EXPECT_FALSE(Commands().IsCommandEnabled(54)) << "nothing is selected";
  ASSERT_EQ(1, view.GetGrid()->GetRowCount());
  EXPECT_EQ("a.pdf", Cell(view, 0, 0));
  EXPECT_EQ("Folder A", Cell(view, 0, 1));

  // A change of one row beyond the grid grows it first.
  Progress().UpdateJobs({{8, Job("b.pdf", "Folder B")}});
  ASSERT_EQ(2, view.GetGrid()->GetRowCount());
  EXPECT_EQ("b.pdf", Cell(view, 1, 0));

  view.GetGrid()->SelectRow(1);
  EXPECT_TRUE(view.GetStopButton()->IsEnabled());
  EXPECT_TRUE(Commands().IsCommandEnabled(54));
  // Command 19 clears the selection and 18 selects the whole grid, here rows 0 and 1. Both arrive
  // through the command tool, not through the grid.
  Commands().ExecuteCommand(19);
  EXPECT_FALSE(view.GetStopButton()->IsEnabled());
  EXPECT_FALSE(Commands().IsCommandEnabled(54));
  Commands().ExecuteCommand(18);
  EXPECT_EQ((std::vector<int32_t>{0, 1}), view.GetGrid()->GetSelectedRows());

  // Removal goes by job number, not by row: taking out 7 empties row 0, and job 8 moves up from
  // row 1 to row 0.
  GTable<int> gone;
  gone.Append(7);
  Progress().RemoveJobData(gone);
  ASSERT_EQ(1, view.GetGrid()->GetRowCount());
  EXPECT_EQ("b.pdf", Cell(view, 0, 0));

  view.StopObserving();
  EXPECT_FALSE(Commands().IsCommandEnabled(53));
  EXPECT_FALSE(Commands().IsCommandEnabled(54));
  EXPECT_EQ(0, Progress().ObserverCount());
}

TEST_F(ProgressViewTest, PauseButtonFollowsThePausedStateAndCommandsBringTheViewToFront) {
  GQXMUMainProgressView view;
  BuildPanes(view);
  view.StartObserving();
  EXPECT_EQ("pause", view.GetPauseImageName());
  EXPECT_EQ("Pause all jobs", Utf8(view.GetPauseButton()->GetToolTipText()));
  Progress().SetPaused(true);
  EXPECT_EQ("play", view.GetPauseImageName());
  EXPECT_EQ("Resume all jobs", Utf8(view.GetPauseButton()->GetToolTipText()));
  Progress().SetPaused(false);
  EXPECT_EQ("pause", view.GetPauseImageName());

  // Each of the three appends a 1 to the window's record, 54 included although no row is selected:
  // ExecuteCommand reaches the view even then.
  for (int command : {53, 54, 55}) Commands().ExecuteCommand(command);
  EXPECT_EQ((std::vector<int>{1, 1, 1}), mWindow->mSelected);
  // Other views' commands leave it where it is.
  Commands().ExecuteCommand(59);
  EXPECT_EQ(3u, mWindow->mSelected.size());
}

TEST_F(ProgressViewTest, StatusLineNamesTheComponentsThatAreNotRunning) {
  GQXMUMainProgressView view;
  BuildPanes(view);
  view.StartObserving();
  struct Case {
    int status;
    bool waiting;
    std::vector<int> names;
    std::string light, text;
  };
  // One number serves twice: GGetString turns it into the component's name for the expected text,
  // and WatchdogStatusChanged takes it in the list of components that are not running.
  const int engine = GQXMTComponentStatusTool::DisplayNameID(GQXMTComponentStatusTool::eEngine);
  const int logger = GQXMTComponentStatusTool::DisplayNameID(GQXMTComponentStatusTool::eLogger);
  const std::string engineName = Utf8(GGetString(engine));
  const std::string loggerName = Utf8(GGetString(logger));
  // Status 1 alone does not settle the line. With no names it is green; with names, waiting makes
  // it a recovery and not waiting an internal error. One name takes "is", two take "are" and a
  // comma between them.
  const std::vector<Case> cases = {
      {1, false, {}, "Statuslightgreen", "All components are up and running"},
      {1, true, {engine}, "Statuslightred", "Recovering: " + engineName + " is not running"},
      {1,
       true,
       {engine, logger},
       "Statuslightred",
       "Recovering: " + engineName + ", " + loggerName + " are not running"},
      // In error: the watchdog gave up on it, and the line says how it runs again.
      {1,
       false,
       {logger},
       "Statuslightred",
       "Internal error: " + loggerName + " is not running. The watchdog stopped restarting after too many restarts; "
       "restarting the server starts " + loggerName + " again."},
      {0, false, {engine}, "Statuslightred", "Starting up: " + engineName + " is not running yet"},
      // The watchdog quit (the user stopped the server): a plain state, no error.
      {4, false, {}, "Statuslightred", "The server is not running"},
  };
  // One view goes through the cases in turn, so each status must replace the light and text the
  // former one left. The list of numbers is made anew each round, or names would pile up.
  for (const Case& c : cases) {
    GTable<int> ids;
    for (int id : c.names) ids.Append(id);
    Status().WatchdogStatusChanged(c.status, c.waiting, ids);
    EXPECT_EQ(c.light, view.GetLightImageName()) << c.text;
    EXPECT_EQ(c.text, Utf8(view.GetStatusText()->GetText()));
    // The test's resources have no lights: the light's word stands in its place.
    EXPECT_EQ(c.light == "Statuslightgreen" ? "Running" : "Not running", Utf8(view.GetLightText()->GetText()));
    // The word shows exactly when the light has no image, and the next check demands that one of
    // the two is visible, never both or neither.
    EXPECT_EQ(view.GetStatusLight()->GetImage() == nullptr, view.GetLightText()->GetVisibleFlag());
    EXPECT_NE(view.GetStatusLight()->GetVisibleFlag(), view.GetLightText()->GetVisibleFlag());
  }
}

TEST_F(ProgressViewTest, ColumnWidthsComeBackPerLogicalColumn) {
  {
    GQXMUMainProgressView view;
    BuildPanes(view);
    // The first view's scope ends before the group is read, so its widths must be in the
    // preferences by then.
    view.GetGrid()->SetColumnWidth(1, 200);
    view.GetGrid()->SetColumnWidth(3, 95);
  }
  // One position's group is lost: that column keeps its default width.
  NimSys::NoxPreferencesGroupRef header =
      mWindow->GetPrefsGroup(false)->GetGroup("QXMProgressList")->GetGroup("Header");
  ASSERT_TRUE(static_cast<bool>(header));
  // No column was moved, so position 1 is still logical column 1. Its stored 200 goes with the
  // group and the new view falls back to 120, while the 95 of column 3 must not slip to a
  // neighbour.
  header->RemoveItem("Column Visual Index=1");

  GQXMUMainProgressView view;
  BuildPanes(view);
  NimUIPaneListHeader* columns = view.GetGrid()->GetListView()->GetHeader();
  EXPECT_EQ(120, columns->GetColumnWidth(1));
  EXPECT_EQ(95, columns->GetColumnWidth(3));
  EXPECT_EQ(50, columns->GetColumnWidth(2));
}

}  // namespace

namespace {

// At shut-down the tools may go before the views that watched them.
TEST_F(ProgressViewTest, ViewsOutliveTheirTools) {
  {
    // Declared outside the loop so that all three live past MonitorToolsFinalize and are destroyed
    // at the closing brace; the vector below holds plain pointers and owns nothing.
    GQXMUMainProgressView progress;
    GQXMUMainHotFolderView hotFolders;
    GQXMUMainLogsView history;
    for (GQXMUMainView* view : std::vector<GQXMUMainView*>{&progress, &hotFolders, &history}) {
      BuildPanes(*view);
      view->StartObserving();
    }
    // No view has called StopObserving, so the tools go with observers still attached, and the
    // views' destructors then run without any tools.
    MonitorToolsFinalize();
  }
  // Makes up for the extra MonitorToolsFinalize, so the test leaves the tools started as it found
  // them.
  MonitorToolsInit();
  EXPECT_NE(nullptr, GetMonitorTools());
}

}  // namespace
