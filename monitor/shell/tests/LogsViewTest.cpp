// The history view and the statistics window against the real history tool, fed as the logger's
// callbacks feed it.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "base/locale/GBuiltInString.h"
#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPanePopupImp.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/menu/NimUIPopupMenu.h"
#include "gui/model/NimUIListSelection.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "gui/testing/NimUITestImps.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/window/NimUIWindowList.h"
#include "monitor/shell/GQXMUMainLogsView.h"
#include "monitor/shell/GQXMUStatisticsWindow.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTHistoryMgrTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauSecureImageMenuButton.h"
#include "sysframework/core/NimSysConvert.h"

namespace {

// The history view and statistics window are driven here without a logger. Each test builds a
// view's panes, starts it observing where it needs the tool's data, hands made-up jobs to the
// shared history tool and pumps events until the list has caught up. Checks then run on cells,
// status text, filter popups, commands and windows. The tool, the dialog scripts and the wait hook
// are state outside the view, so the fixture sets them up and puts them back around each test. The
// string table below holds the bare template "%1", so that a message's text is exactly its one
// argument.
constexpr int kTextStringID = 49990001;
const GBuiltInString kTestStrings[] = {{kTextStringID, "%1"}};

// Works only after SetUp has registered the table that holds the template; the text then comes
// back from the localization unchanged.
GQXCDataString Message(const std::string& text) {
  GQXCDataString message(kTextStringID);
  message.AddString(GString::FromUTF8(text.c_str()));
  return message;
}

// The wait hook is a plain function pointer and can carry no state of its own, so its call count
// and its next answer live here. SetUp resets both, or one test's waits would count in the next.
int gWaits = 0;
bool gWaitAnswer = true;
// Stands in for the wait for the rest of the history and returns at once. True means the history
// may be used, false that the user cancelled.
bool CountedWait(GQXMTHistoryMgrTool*) {
  ++gWaits;
  return gWaitAnswer;
}

class LogsViewTest : public ViewTest {
 protected:
  // The base fixture comes first, because the tests' tools and window come from it. Installing the
  // hook returns the one it replaces, which is kept for TearDown.
  void SetUp() override {
    ViewTest::SetUp();
    GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", kTestStrings, 1, false);
    gWaits = 0;
    gWaitAnswer = true;
    mPreviousWait = GQXMUSetWaitForLogs(&CountedWait);
  }
  // Undoes the setup before the base fixture goes. Scripted file choices and dialog answers are
  // static, so any left over would answer a dialog of a later test.
  void TearDown() override {
    GQXMUSetWaitForLogs(mPreviousWait);
    NimUITestFileBrowserImp::Reset();
    NimUITestAnswerer::Clear();
    ViewTest::TearDown();
  }
  GQXMTHistoryMgrTool& History() { return *GetMonitorTools()->mHistoryMgrTool; }
  GQXMTCommandStateTool& Commands() { return *GetMonitorTools()->mCommandStateTool; }

  // Builds a finished job whose id also sets its time: id 1 is 12:00:01, id 2 is 12:00:02. Ids
  // must stay below 60 for the larger id to be the later job, since 60 wraps to second 0 and would
  // sort before 1.
  static GQXCLogHistory Entry(int64_t id, const std::string& input, const std::string& output = "out.pdf") {
    GQXCLogHistory entry;
    entry.mUniqueID = id;
    entry.mInputFileName = GString::FromUTF8(input.c_str());
    entry.mOutputFileName = GString::FromUTF8(output.c_str());
    entry.mHotFolderName = GString("Folder");
    // Newest first: a larger id is a later job.
    entry.mDatetime = GDateTime(15, 1, 2009, 12, 0, static_cast<int>(id % 60), true);
    entry.mStartProcessing = entry.mDatetime;
    entry.mEndProcessing = entry.mDatetime;
    // The counts are set to zero explicitly, since a negative count is shown differently from a
    // zero one.
    entry.mNrCriticalFailures = entry.mNrErrors = entry.mNrFailures = entry.mNrWarnings = entry.mNrFixes = 0;
    return entry;
  }
  // Hands the entries to the tool as the logger does and waits until the list shows them all.
  void Feed(GQXMUMainLogsView& view, const std::vector<GQXCLogHistory>& entries) {
    // The expected count is announced before the entries, as the tool measures its progress
    // against it. It covers this batch alone, so the helper suits a history that is still empty.
    History().SetExpectedCount(static_cast<int>(entries.size()));
    History().AddLogs(entries);
    // A ready tool is not enough: the list follows it through events, so its size must match too.
    // The view has to be observing already, or the list is not sure to catch up. A failed ASSERT
    // leaves only this helper, not the calling test, which is why tests check the size again.
    ASSERT_TRUE(Pump([&] {
      int state = 0;
      double fraction = 0;
      History().GetLoadState(state, fraction);
      return state == GQXMTHistoryMgrTool::eReady && view.GetModel()->GetSize() == History().GetDisplayedCount();
    }));
  }
  // Reads a cell along the list's own path: row to element, element to column model, column model
  // to text. The text is copied before the renderer is deleted.
  std::string Cell(GQXMUMainLogsView& view, int row, int column) {
    auto* renderer = MakeRendererFor(column);
    const std::string text =
        Utf8(renderer->CellText(view.GetModel()->GetColumnModel(view.GetModel()->GetElementAt(row), column)));
    delete renderer;
    return text;
  }
  // The renderers of the column table, as the view builds them.
  static LogRendererBase* MakeRendererFor(int column) {
    // The caller owns the result. Only columns 1 and 9 have a case of their own; any other number
    // gets the input name renderer, so a test that reads another column needs a new case here
    // first.
    switch (column) {
      case 1:
        return new LogRendererStatic(&LogOutputNameText);
      case 9:
        return new LogRendererDynamicUInt31(&GQXCLogHistory::mNrCriticalFailures);
      default:
        return new LogRendererDynamic(&GQXCLogHistory::mInputFileName);
    }
  }

  GQXMUWaitForLogs mPreviousWait = nullptr;
};

TEST_F(LogsViewTest, DefaultColumnsAndTheirCells) {
  GQXMUMainLogsView view;
  BuildPanes(view);
  NimUIPaneListHeader* header = view.GetList()->GetHeader();
  std::vector<std::string> visible;
  for (int column = 0; column < LogTableModel::kColumnCount; ++column) {
    if (!header->IsColumnVisible(column)) continue;
    visible.push_back(Utf8(header->GetColumnTitle(column)));
    // 80 pixels, or the title's width where it is wider: no title is cut.
    EXPECT_EQ(std::max(80, view.GetList()->GetPreferredColumnWidth(column)), header->GetColumnWidth(column));
  }
  EXPECT_EQ((std::vector<std::string>{"Output Job Name", "Hot Folder Name", "Stopped Processing", "Preflight Status",
                                      "Special Events"}),
            visible);

  view.StartObserving();
  // Id 2 is the later job, so this entry is row 0 and the plain "a.pdf" entry is row 1, although
  // it is fed second.
  GQXCLogHistory unnamed = Entry(2, "in.pdf", "");
  unnamed.mNrCriticalFailures = -1;
  Feed(view, {Entry(1, "a.pdf"), unnamed});
  ASSERT_EQ(2, view.GetModel()->GetSize());
  EXPECT_EQ("in.pdf", Cell(view, 0, 1)) << "an empty output name shows the input name";
  EXPECT_EQ("", Cell(view, 0, 9)) << "a negative count shows empty";
  // Zero is a real count and is shown, unlike the negative one above.
  EXPECT_EQ("0", Cell(view, 1, 9));
  EXPECT_EQ("Ready (2 items)", Utf8(view.GetStatusText()->GetText()));
}

TEST_F(LogsViewTest, CellTextsOfDatesAndSpecialEvents) {
  GDateTime now;
  GString time;
  now.FormatTime(time, false, GString());
  // A time of today is shown without its date; the day before gets date and time with a space
  // between.
  EXPECT_EQ(Utf8(time), Utf8(LogDateText(now)));
  GDateTime yesterday = now;
  yesterday.AddDays(-1);
  GString day;
  yesterday.FormatDate(day, false, GString());
  GString yesterdayTime;
  yesterday.FormatTime(yesterdayTime, false, GString());
  EXPECT_EQ(Utf8(day) + " " + Utf8(yesterdayTime), Utf8(LogDateText(yesterday)));

  GQXCLogHistory entry = Entry(1, "a.pdf");
  // Far more events than fit: five make 95 characters, still within the limit, and the sixth makes
  // 114. The text is cut after that whole event, and the dots stand for the other 44.
  for (int event = 0; event < 50; ++event)
    entry.mSpecialEvents.Append(GQXCLogHistory::MessagePair(Message("Font"), Message("substituted")));
  // Each event adds "Font; substituted; " (19 characters): the sixth makes the text longer than 99.
  std::string expected;
  for (int event = 0; event < 6; ++event) expected += "Font; substituted; ";
  EXPECT_EQ(expected + "...", Utf8(LogSpecialEventsText(entry)));
  entry.mSpecialEvents.RemoveAll();
  // An event with an empty first half adds only its second half, with no separator for the missing
  // part.
  entry.mSpecialEvents.Append(GQXCLogHistory::MessagePair(GQXCDataString(), Message("only details")));
  EXPECT_EQ("only details; ", Utf8(LogSpecialEventsText(entry)));
}

TEST_F(LogsViewTest, ComparatorsOrderNumbersAsNumbers) {
  GQXMULogTable table = {Entry(1, "b"), Entry(2, "a")};
  // 9 and 10 are chosen because they order differently as text, where "10" comes before "9".
  table[0].mSecondsProcessing = 9;
  table[1].mSecondsProcessing = 10;
  DataFieldFromLogModel first(&table, 0);
  DataFieldFromLogModel second(&table, 1);
  // Row 5 lies outside the table of two rows. Comparators and renderers must cope with such a
  // field, which counts as empty.
  DataFieldFromLogModel missing(&table, 5);
  LogComparatorDynamicInt32 seconds(&GQXCLogHistory::mSecondsProcessing);
  EXPECT_TRUE(seconds.Less(&first, &second));
  EXPECT_FALSE(seconds.Less(&second, &first));
  LogComparatorDynamic names(&GQXCLogHistory::mInputFileName);
  EXPECT_TRUE(names.Less(&second, &first));
  EXPECT_TRUE(names.Less(&missing, &first)) << "a row that does not exist sorts first";
  table[1].mEndProcessing.AddDays(1);
  EXPECT_TRUE(LogComparatorEndProcessing().Less(&first, &second));
  LogRendererDynamic renderer(&GQXCLogHistory::mInputFileName);
  EXPECT_EQ("", Utf8(renderer.CellText(&missing)));
}

TEST_F(LogsViewTest, StatusCountsOneItemOrMany) {
  GQXMUMainLogsView view;
  BuildPanes(view);
  view.StartObserving();
  // An empty history also ends in the ready state, so the wait in the helper finishes with no
  // entries at all.
  Feed(view, {});
  EXPECT_EQ("Ready (0 items)", Utf8(view.GetStatusText()->GetText()));
  Feed(view, {Entry(1, "a.pdf")});
  EXPECT_EQ("Ready (1 item)", Utf8(view.GetStatusText()->GetText()));
  // One entry of four expected makes 25 %. The text is checked without pumping, so the view must
  // update it within this call.
  History().SetExpectedCount(4);
  EXPECT_EQ("Retrieving data (25 %)", Utf8(view.GetStatusText()->GetText()));
}

TEST_F(LogsViewTest, TypingInTheFilterFieldFiltersAgain) {
  GQXMUMainLogsView view;
  BuildPanes(view);
  view.StartObserving();
  Feed(view, {Entry(1, "a.pdf"), Entry(2, "b.pdf"), Entry(3, "c.pdf"), Entry(4, "d.pdf")});
  ASSERT_EQ(4, view.GetModel()->GetSize());

  std::vector<NimUIPanePopup*> popups = view.GetFilterPopups();
  ASSERT_FALSE(popups.empty());
  EXPECT_EQ(8, popups[0]->GetItemCount());
  popups[0]->SetSelectedIndex(1);  // "Last Number Of Files"
  // The popup's value message is handed to the view directly, as if the user had made the choice.
  // The view then builds the controls this filter needs, so the entry field is fetched only
  // afterwards.
  view.ListenToMessage(popups[0], NimSys::FourCharCode("pvlu"), nullptr);
  NimUIPaneDataEntry* field = view.GetFilterEntry();
  ASSERT_NE(nullptr, field);
  // The list goes from 4 rows to 2 and then up to 3. The step up matters: it works only if the
  // second edit filters the whole history again and not the rows the first one left.
  for (const char16_t* typed : {u"2", u"3"}) {
    field->SetText(typed);
    field->ValueEdited();
    // Turns the one typed digit into its number, so the typed values must stay single digits.
    const int expected = typed[0] - u'0';
    ASSERT_TRUE(Pump([&] {
      // Tool and list are both compared, since the list may lag behind the tool.
      return view.GetModel()->GetSize() == expected && History().GetDisplayedCount() == expected;
    })) << view.GetModel()->GetSize();
  }
  std::vector<int> path;
  GString value;
  History().GetFilter(path, value);
  // The path holds the chosen index of each popup in order. This filter has no second popup, so it
  // is one index long.
  EXPECT_EQ((std::vector<int>{1}), path);
  EXPECT_EQ("3", Utf8(value));
}

TEST_F(LogsViewTest, FilterBarFollowsTheTreeAndTheToolsChoice) {
  GQXMUMainLogsView view;
  BuildPanes(view);
  view.StartObserving();
  // The first popup is kept and used again after each choice, so the view must not replace it when
  // it rebuilds the rest. The second popup and the entry field are fetched anew each time.
  NimUIPanePopup* root = view.GetFilterPopups().at(0);
  auto items = [](NimUIPanePopup* popup) {
    std::vector<std::u16string> items;
    popup->GetPopupImp()->GetItems(&items);
    std::vector<std::string> texts;
    for (const std::u16string& item : items) texts.push_back(Utf8(item));
    return texts;
  };
  EXPECT_EQ(
      (std::vector<std::string>{"No Filter", "Last Number Of Files", "Processed Within Last", "Finished Processing",
                                "Output Job Name", "Hot Folder Name", "Preflight Status", "Special Events"}),
      items(root));
  root->SetSelectedIndex(2);
  view.ListenToMessage(root, NimSys::FourCharCode("pvlu"), nullptr);
  ASSERT_EQ(2u, view.GetFilterPopups().size());
  EXPECT_EQ((std::vector<std::string>{"Days", "Hours", "Minutes"}), items(view.GetFilterPopups()[1]));
  EXPECT_NE(nullptr, view.GetFilterEntry());
  root->SetSelectedIndex(3);
  view.ListenToMessage(root, NimSys::FourCharCode("pvlu"), nullptr);
  EXPECT_EQ((std::vector<std::string>{"Before", "After"}), items(view.GetFilterPopups()[1]));
  NimUIPaneDataEntry* date = view.GetFilterEntry();
  ASSERT_NE(nullptr, date);
  date->SetText(u"2009/01/16");
  date->ValueEdited();
  // The first view stops observing before the second starts, so what the second shows comes from
  // the tool.
  view.StopObserving();

  // Another view starts from the tool's choice (change 10).
  GQXMUMainLogsView other;
  BuildPanes(other);
  other.StartObserving();
  std::vector<NimUIPanePopup*> popups = other.GetFilterPopups();
  ASSERT_EQ(2u, popups.size());
  EXPECT_EQ(3, popups[0]->GetSelectedIndex());
  // "Before" was never picked by hand: it is the first item, and the second view must show that
  // default too.
  EXPECT_EQ(0, popups[1]->GetSelectedIndex());
  ASSERT_NE(nullptr, other.GetFilterEntry());
  EXPECT_EQ("2009/01/16", Utf8(other.GetFilterEntry()->GetText()));
}

TEST_F(LogsViewTest, RemovedRowsLeaveWhenTheLoggerConfirms) {
  GQXMUMainLogsView view;
  BuildPanes(view);
  view.StartObserving();
  std::vector<GQXCLogHistory> entries;
  for (int id = 1; id <= 8; ++id) entries.push_back(Entry(id, "job" + std::to_string(id)));
  Feed(view, entries);
  ASSERT_EQ(8, view.GetModel()->GetSize());
  EXPECT_FALSE(view.GetRemoveButton()->IsEnabled());
  EXPECT_FALSE(Commands().IsCommandEnabled(60));

  NimUIListSelection* selection = view.GetList()->GetSelection();
  // Ids 8 down to 1 fill rows 0 to 7, so these rows are jobs 6, 5, 4 and 1: a run of neighbours
  // and a single row at the end.
  for (int row : {2, 3, 4, 7}) selection->SetSelected(row, true);
  EXPECT_TRUE(view.GetRemoveButton()->IsEnabled());
  EXPECT_TRUE(Commands().IsCommandEnabled(60));
  Commands().ExecuteCommand(60);
  EXPECT_EQ((std::vector<int>{2}), mWindow->mSelected);
  EXPECT_EQ(8, view.GetModel()->GetSize()) << "the logger has not confirmed";

  GTable<int64_t> confirmed;
  // The ids are read while the rows are still listed; after the removal the same row numbers would
  // name other jobs.
  for (int row : {2, 3, 4, 7}) confirmed.Append(view.GetModel()->GetEntries()[static_cast<size_t>(row)].mUniqueID);
  // Plays the logger's confirmation. Only this call takes the rows out; the command before it left
  // all eight in place.
  History().RemoveLogs(confirmed);
  ASSERT_TRUE(Pump([&] { return view.GetModel()->GetSize() == 4; }));
  for (const GQXCLogHistory& entry : view.GetModel()->GetEntries()) {
    for (int64_t id : confirmed) EXPECT_NE(id, entry.mUniqueID);
  }
  view.StopObserving();
  EXPECT_FALSE(Commands().IsCommandEnabled(60));
}

TEST_F(LogsViewTest, ColumnMenuShowsAndHidesAndTheLayoutComesBack) {
  {
    // This view lives in a scope of its own, so that it is gone, and its layout kept, before the
    // second view is built.
    GQXMUMainLogsView view;
    BuildPanes(view);
    NimUIContextualMenu menu;
    view.GetList()->SetupContextMenu(&menu, NimUIPoint{});
    ASSERT_EQ(1, menu.CountItems());
    EXPECT_EQ("Show columns", Utf8(menu.GetItem(0)->GetText()));
    NimUIMenu* columns = menu.GetItem(0)->GetSubMenu();
    // Hidden columns are listed too, so an item's position in the menu is its column number.
    ASSERT_EQ(LogTableModel::kColumnCount, columns->CountItems());
    EXPECT_EQ("Input Job Name", Utf8(columns->GetItem(0)->GetText()));
    EXPECT_FALSE(columns->GetItem(0)->IsChecked());
    EXPECT_TRUE(columns->GetItem(1)->IsChecked());

    // The command number is the first column's command plus the column number, and it flips the
    // column: hidden column 0 appears, visible column 2 goes.
    view.GetList()->ExecuteContextMenu(MLVContextMenuContainingListView::kFirstColumnCommand + 0);
    view.GetList()->ExecuteContextMenu(MLVContextMenuContainingListView::kFirstColumnCommand + 2);
    EXPECT_TRUE(view.GetList()->IsColumnVisible(0));
    EXPECT_EQ(std::max(80, view.GetList()->GetPreferredColumnWidth(0)), view.GetList()->GetHeader()->GetColumnWidth(0));
    EXPECT_FALSE(view.GetList()->IsColumnVisible(2));
    // A width that differs from the default, so that finding it again below proves it was stored
    // and not computed afresh.
    view.GetList()->SetColumnWidth(0, 140);
  }
  GQXMUMainLogsView view;
  BuildPanes(view);
  EXPECT_TRUE(view.GetList()->IsColumnVisible(0));
  EXPECT_EQ(140, view.GetList()->GetHeader()->GetColumnWidth(0));
  EXPECT_FALSE(view.GetList()->IsColumnVisible(2));
  EXPECT_TRUE(view.GetList()->IsColumnVisible(1));
}

TEST_F(LogsViewTest, ExportAndStatisticsWaitForTheHistoryFirst) {
  GQXMUMainLogsView view;
  BuildPanes(view);
  view.StartObserving();
  Feed(view, {Entry(1, "a.pdf")});

  // Cancelled save dialog: nothing happens.
  NimUITestFileBrowserImp::ScriptCancel();
  Commands().ExecuteCommand(58);
  ASSERT_EQ(1u, NimUITestFileBrowserImp::GetShown().size());
  EXPECT_EQ("Export as XML", Utf8(NimUITestFileBrowserImp::GetShown()[0].request.title));
  EXPECT_EQ(0, gWaits);

  const std::string target = mRoot->File("history.txt");
  NimUITestFileBrowserImp::ScriptChoice({NimSys::NarrowToWString(target)});
  Commands().ExecuteCommand(57);
  EXPECT_EQ(0, gWaits) << "a ready history needs no wait";
  EXPECT_TRUE(std::filesystem::exists(target));

  // A folder that cannot be written is reported, and the monitor goes on.
  NimUITestFileBrowserImp::ScriptChoice({NimSys::NarrowToWString(mRoot->File("missing/history.txt"))});
  // The answer is prepared before the export, because the failure dialog opens during that call.
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyReturn);
  view.ExportHistory(GQXMUMainLogsView::eExportText);
  EXPECT_EQ(1u, NimUITestAnswerer::GetLog().size());
  EXPECT_FALSE(std::filesystem::exists(mRoot->File("missing")));

  // While entries are still arriving the wait comes first; cancelling it exports nothing.
  History().SetExpectedCount(5);
  gWaitAnswer = false;
  const std::string skipped = mRoot->File("skipped.xml");
  NimUITestFileBrowserImp::ScriptChoice({NimSys::NarrowToWString(skipped)});
  view.ExportHistory(GQXMUMainLogsView::eExportXML);
  EXPECT_EQ(1, gWaits);
  EXPECT_FALSE(std::filesystem::exists(skipped));
  const int windows = NimUIWindowList::CountWindows();
  // Statistics go through the same wait hook as the export, so the count rises to 2, and the
  // cancelled answer is still in force.
  view.ShowStatistics();
  EXPECT_EQ(2, gWaits);
  EXPECT_EQ(windows, NimUIWindowList::CountWindows()) << "no statistics after a cancelled wait";
}

TEST_F(LogsViewTest, StatisticsWindowsKeepTheirOwnFigures) {
  GHashTable<int, GString> table;
  // With an empty table every figure reads as empty, and the title keeps its fixed parts around
  // the two missing values.
  GQXMUStatisticsWindow* empty = ShowStatisticsWindow(table);
  for (int key = 0; key <= 18; ++key) EXPECT_TRUE(empty->GetValue(key).IsEmpty());
  EXPECT_EQ("Statistics ( / )", Utf8(empty->GetTitle()));

  table.Insert(0, GString("2026/12/17"));
  table.Insert(1, GString("No Filter"));
  table.Insert(2, GString("12"));
  GQXMUStatisticsWindow* first = ShowStatisticsWindow(table);
  // Inserting under key 2 again replaces the 12. The first window must go on showing it, so each
  // window needs its own copy of the figures.
  table.Insert(2, GString("13"));
  GQXMUStatisticsWindow* second = ShowStatisticsWindow(table);
  EXPECT_EQ("12", Utf8(first->GetValue(2)));
  EXPECT_EQ("13", Utf8(second->GetValue(2)));
  EXPECT_EQ("Statistics (2026/12/17 / No Filter)", Utf8(first->GetTitle()));

  const int windows = NimUIWindowList::CountWindows();
  // The button's message is handed to the window directly, as a click on OK would do. The window
  // leaves the list only once events are pumped, and its pointer must not be used after that.
  first->ListenToMessage(first->GetOKButton(), NimSys::FourCharCode("phit"), nullptr);
  AppImp()->PumpEvents();
  EXPECT_EQ(windows - 1, NimUIWindowList::CountWindows());
}

// On a screen smaller than the figures ask for, the window is cut to it: its figures scroll and
// its OK button stays in view, in the window's bottom right corner.
TEST_F(LogsViewTest, OnASmallScreenTheStatisticsScrollTheirFiguresAndKeepOKInView) {
  // The rectangle's order is top, left, bottom, right: a screen 320 wide and 200 high. It has to
  // be set before the window opens, since the window is fitted to it then.
  NimUITestScreenImp::SetMonitors({NimUIRect{0, 0, 200, 320}}, NimUIRect{0, 0, 200, 320});
  GHashTable<int, GString> table;
  table.Insert(2, GString("12"));
  GQXMUStatisticsWindow* window = ShowStatisticsWindow(table);
  AppImp()->PumpEvents();
  NimUIPane* root = window->GetRootPane();
  ASSERT_LE(root->GetFrame().Width(), 320);
  ASSERT_LE(root->GetFrame().Height(), 200);
  // The root itself does not scroll, or it could scroll OK away; OK lies inside it.
  EXPECT_EQ(0, root->GetImageRect().left);
  EXPECT_EQ(0, root->GetImageRect().top);
  const NimUIRect ok = window->GetOKButton()->GetPortFrame();
  // The button's left edge must lie in the right half; together with the two limits below, this
  // holds it fully visible at that side.
  EXPECT_GT(ok.left, root->GetFrame().Width() / 2);
  EXPECT_LE(ok.right, root->GetFrame().Width());
  EXPECT_LE(ok.bottom, root->GetFrame().Height());
  NimUITestScreenImp::Reset();
}

}  // namespace
