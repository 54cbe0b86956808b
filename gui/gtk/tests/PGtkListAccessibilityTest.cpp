#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/testing/PGtkTestAccessibility.h"
#include "gui/gtk/testing/PGtkTestDisplay.h"
#include "gui/gtk/testing/PGtkTestFixture.h"
#include "gui/model/NimUIStringTableModel.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/view/NimUIPaneListView.h"
#include "gui/view/NimUIPaneListViewFrame.h"
#include "gui/view/NimUIStringModelRenderer.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "testing/ChildProgram.h"

// A list as a screen reader follows it: a program of its own shows a list whose first row moves
// on, as a job's progress does, and the test hears through AT-SPI what the program tells.
namespace {
namespace a11y = PGtkTestAccessibility;

constexpr const char* kChildVariable = "QX_TEST_LIST_ROWS_CHILD";
constexpr const char* kTitle = "Jobs";
const std::u16string kStep = u"Processing document 1 of 4";

std::u16string Percent(int value) {
  std::u16string text;
  for (const char digit : std::to_string(value)) text += static_cast<char16_t>(digit);
  return text + u" %";
}

// The program: a table of two jobs, the first of which moves on a step every 300 ms, shown with
// its keyboard focus until the test ends it.
class PGtkListRowsChild : public PGtkTestFixture {
 protected:
  void SetUp() override {
    if (std::getenv(kChildVariable) == nullptr) GTEST_SKIP() << "runs only as the program of PGtkListAccessibilityTest";
    // The test display keeps its programs off the accessibility bus; this one is to be read.
    ASSERT_TRUE(PGtkTestDisplay::Ensure()) << PGtkTestDisplay::GetError();
    unsetenv("NO_AT_BRIDGE");
    PGtkTestFixture::SetUp();
  }
};

TEST_F(PGtkListRowsChild, ShowsAJobMovingOn) {
  auto* window = new NimUIWindow(0x1000, NimSys::FourCharCode("test"));
  window->SetContentSize(480, 200);
  window->MoveTo(NimUIPoint{60.0, 60.0});
  window->SetTitle(u"Jobs");
  NimUIStringTableModel model(3);
  auto* list = new NimUIPaneListView(window->GetRootPane(), 0);
  list->SetFrame(NimUIRect{0, 0, 200, 480});
  list->SetColumnCount(3);
  const std::u16string titles[] = {u"Job", u"Step", u"Progress"};
  for (int32_t column = 0; column < 3; ++column) {
    list->SetColumnRenderer(column, new NimUIStringModelRenderer(1, 2));
    list->SetColumnTitle(column, titles[column]);
    list->SetColumnWidth(column, 160);
  }
  list->ShowHeader(true);
  list->SetModel(&model);
  for (const auto& row : {std::vector<std::u16string>{u"report.pdf", kStep, Percent(0)},
                          std::vector<std::u16string>{u"letter.pdf", u"Waiting", u""}}) {
    model.AppendRow();
    for (int32_t column = 0; column < 3; ++column) model.SetItemText(model.GetSize() - 1, column, row[column]);
  }
  list->Show();
  ASSERT_TRUE(ShowAndWait(window));
  // Keys go to the window under the pointer: a click in it makes it the active one.
  GtkWidget* frame = WidgetOf(list->GetListFrame());
  int left = 0;
  int top = 0;
  PGtkPaneImp::WidgetScreenOrigin(gtk_widget_get_toplevel(frame), &left, &top);
  ClickAt(left + 470, top + 190);
  list->GetListFrame()->TakeFocus();
  EXPECT_TRUE(WaitUntil([&] { return gtk_widget_has_focus(frame); }));
  std::cout << "list shown" << std::endl;
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  for (int step = 1; std::chrono::steady_clock::now() < until; ++step) {
    const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < next) {
      Pump();
      g_usleep(10000);
    }
    model.SetItemText(0, 2, Percent(step * 5 % 100));
  }
  delete window;
}

std::string Listed(const std::vector<a11y::Event>& events) {
  std::string listed;
  for (const a11y::Event& event : events)
    listed += "  " + event.kind + " of " + event.role + " \"" + event.name + "\"\n";
  return listed;
}

// A row whose words change tells it as GTK's own tree view does: the row and its cell tell their
// new names, and the table that what it shows changed. A screen reader on the list hears the job
// move on, and one that keeps the names it read reads the new ones.
TEST(PGtkListAccessibilityTest, ARowWhoseWordsChangeTellsAScreenReader) {
  ASSERT_TRUE(PGtkTestDisplay::Ensure()) << PGtkTestDisplay::GetError();
  a11y::Session session;
  ASSERT_TRUE(session.IsReady()) << session.GetError();
  setenv(kChildVariable, "1", 1);
  ChildProgram program(
      {std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=PGtkListRowsChild.*"});
  unsetenv(kChildVariable);
  std::string line;
  ASSERT_TRUE(program.WaitForLine("list shown", line, 60000));
  // The screen reader reads the rows first: a change is told against the names it read.
  const a11y::Reading reading = a11y::ReadWindow(program.GetPid(), kTitle);
  const a11y::List* list = a11y::FindList(reading, {"table"}, "report.pdf");
  ASSERT_NE(nullptr, list) << a11y::Describe(reading);
  ASSERT_EQ(2u, list->rows.size()) << a11y::Describe(reading);

  a11y::EventLog log(program.GetPid(), {"object:property-change:accessible-name", "object:visible-data-changed"});
  const std::string rowStart = "report.pdf, Processing document 1 of 4, ";
  bool rowTold = false;
  bool cellTold = false;
  bool tableTold = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!(rowTold && cellTold && tableTold) && std::chrono::steady_clock::now() < until) {
    for (const a11y::Event& event : log.Collect(500)) {
      const bool named = event.kind == "object:property-change:accessible-name";
      rowTold = rowTold || (named && event.role == "table row" && event.name.rfind(rowStart, 0) == 0 &&
                            event.name != rowStart + "0 %");
      cellTold = cellTold || (named && event.role == "table cell" && event.name.find(" %") != std::string::npos);
      tableTold = tableTold || (event.kind == "object:visible-data-changed" && event.role == "table");
    }
  }
  EXPECT_TRUE(rowTold) << Listed(log.Collect(0));
  EXPECT_TRUE(cellTold) << Listed(log.Collect(0));
  EXPECT_TRUE(tableTold) << Listed(log.Collect(0));
}
}  // namespace
