#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/gtk/PGtkLayoutCheck.h"
#include "gui/gtk/controls/tests/ControlTestSupport.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUIGridLayout.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/model/NimUIStringListModel.h"
#include "gui/view/NimUIPaneListView.h"
#include "gui/view/NimUIStringModelRenderer.h"

namespace {
using LayoutCheckTest = ControlTest;

std::string Joined(const std::vector<std::string>& findings) {
  std::string text;
  for (const std::string& finding : findings) text += finding + "\n";
  return text;
}

// One fault of each kind in a window of its own, each found by the check and named by its kind,
// and a window without faults where the check finds nothing.
TEST_F(LayoutCheckTest, FindsEachFaultAUserWouldMeetAndNothingInAWellLaidOutWindow) {
  struct Case {
    const char* fault;
    NimUIRect first;
    NimUIRect second;
    bool entry;
    const char* found;
  };
  const Case cases[] = {
      {"two buttons on top of each other", {20, 20, 60, 120}, {40, 60, 80, 160}, false, "overlaps: "},
      {"a field lower than a line of text", {20, 20, 30, 200}, {80, 20, 120, 120}, true, "smaller than its minimum"},
      {"a button reaching out of the window", {20, 20, 60, 120}, {20, 330, 60, 460}, false, "outside its container"},
      {"a field nobody named", {20, 20, 60, 200}, {80, 20, 120, 120}, true, "no accessible name: GtkEntry"},
      {"nothing wrong", {20, 20, 60, 120}, {20, 130, 60, 260}, false, nullptr},
  };
  for (const Case& c : cases) {
    NimUIWindow* window = MakeWindow(400, 200);
    window->SetTitle(u"Checked");
    NimUIPane* root = window->GetRootPane();
    NimUIPane* first = c.entry ? static_cast<NimUIPane*>(new NimUIPaneDataEntry(root, 0u))
                               : static_cast<NimUIPane*>(new NimUIPaneButton(root, 0u, u"First"));
    first->SetFrame(c.first);
    auto* second = new NimUIPaneCheckBox(root, 0u, u"Second");
    second->SetFrame(c.second);
    second->Show();
    ASSERT_TRUE(ShowPane(window, first)) << c.fault;
    std::vector<std::string> findings = PGtkLayoutCheck::Check(GTK_WINDOW(gtk_widget_get_toplevel(WidgetOf(first))));
    if (c.found == nullptr) {
      EXPECT_TRUE(findings.empty()) << c.fault << ":\n" << Joined(findings);
    } else {
      ASSERT_FALSE(findings.empty()) << c.fault;
      EXPECT_NE(std::string::npos, Joined(findings).find(c.found)) << c.fault << ":\n" << Joined(findings);
      EXPECT_EQ(0u, findings[0].rfind("Checked\t", 0)) << findings[0];
    }
    delete window;
  }
}
// A page that scrolls what its window could show by growing hides controls for nothing: the check
// finds them outside the page. Wider than the screen, the page rightly scrolls.
TEST_F(LayoutCheckTest, APageScrollsOnlyWhereItsWindowCannotGrowToShowIt) {
  struct Case {
    const char* fault;
    int32_t width;
    bool found;
  };
  for (const Case& c : {Case{"a page wider than its window on a screen with room", 600, true},
                        Case{"a page wider than the screen", 5000, false}}) {
    NimUIWindow* window = MakeWindow(400, 200);
    window->SetTitle(u"Checked");
    auto* page = new NimUIPaneContaining(window->GetRootPane(), 0, nullptr);
    page->SetFrame(NimUIRect{0, 0, 200, 400});
    auto* button = new NimUIPaneButton(page, 0u, u"Browse...");
    auto* row = new NimUIBoxLayout(0, 5, 5);
    row->AddPane(button, 1, 0, 0);
    page->SetLayout(row);
    page->SetScrollsContent(true);
    ASSERT_TRUE(ShowPane(window, page)) << c.fault;
    // Filled once shown, the page asks for more room than its window has.
    button->SetMinimumSizeFloor(c.width, 0);
    page->Layout();
    GtkWidget* widget = WidgetOf(button);
    ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_allocated_width(widget) == c.width; })) << c.fault;
    const std::string findings = Joined(PGtkLayoutCheck::Check(GTK_WINDOW(gtk_widget_get_toplevel(widget))));
    EXPECT_EQ(c.found, findings.find("outside its container") != std::string::npos) << c.fault << ":\n" << findings;
    delete window;
  }
}

// A pane whose content is larger than itself but that nothing scrolls cuts what lies beyond its
// edge: the check finds it there (a page that scrolls is the case above).
TEST_F(LayoutCheckTest, ContentBeyondAPaneThatNothingScrollsIsCut) {
  NimUIWindow* window = MakeWindow(400, 200);
  window->SetTitle(u"Checked");
  auto* pane = new NimUIPaneContaining(window->GetRootPane(), 0, nullptr);
  pane->SetFrame(NimUIRect{0, 0, 100, 200});
  auto* button = new NimUIPaneButton(pane, 0u, u"Browse...");
  button->SetFrame(NimUIRect{20, 150, 60, 290});
  pane->SetImageSize(300, 100);
  ASSERT_TRUE(ShowPane(window, button));
  const std::string findings = Joined(PGtkLayoutCheck::Check(GTK_WINDOW(gtk_widget_get_toplevel(WidgetOf(button)))));
  EXPECT_NE(std::string::npos, findings.find("outside its container")) << findings;
  delete window;
}

// A list whose rows reach below its view must show its vertical bar, or the user never reaches
// the last rows; a list whose rows fit needs none.
TEST_F(LayoutCheckTest, FindsAListWhoseRowsReachBelowItsViewWithoutAVerticalBar) {
  struct Case {
    const char* fault;
    int32_t rows;
    bool hideBar;
    bool found;
  };
  for (const Case& c :
       {Case{"rows below the view, the bar hidden", 40, true, true},
        Case{"rows below the view with the bar", 40, false, false}, Case{"rows that fit", 2, true, false}}) {
    NimUIWindow* window = MakeWindow(400, 200);
    window->SetTitle(u"Checked");
    NimUIStringListModel model;
    for (int32_t row = 0; row < c.rows; ++row) model.AppendString(u"Job " + std::u16string(1, u'A' + row % 26));
    auto* list = new NimUIPaneListView(window->GetRootPane(), 0);
    list->SetFrame(NimUIRect{10, 10, 150, 300});
    list->SetColumnRenderer(0, new NimUIStringModelRenderer(2, 2));
    list->SetModel(&model);
    ASSERT_TRUE(ShowPane(window, list)) << c.fault;
    if (c.hideBar) list->GetVerticalBar()->Hide();
    const std::string findings = Joined(PGtkLayoutCheck::Check(GTK_WINDOW(gtk_widget_get_toplevel(WidgetOf(list)))));
    EXPECT_EQ(c.found, findings.find("without a vertical scroll bar") != std::string::npos) << c.fault << ":\n"
                                                                                            << findings;
    delete window;
  }
}

// A group laid out while its "Created by" line was short and its location field hidden, as a
// page is before its profile is chosen: the line then gets its whole text and the field shows.
// Each takes its room (the window grows for them), and the check finds nothing cut or squeezed.
TEST_F(LayoutCheckTest, ALineFilledAndAFieldShownAfterTheirGroupWasLaidOutTakeTheirRoom) {
  NimUIWindow* window = MakeWindow(300, 150);
  window->SetTitle(u"Checked");
  NimUIPane* root = window->GetRootPane();
  auto* group = new NimUIPaneLabelledGroup(root, 0, u"Selected PDF Profile");
  auto* name = new NimUIPaneDataEntry(group, 0u);
  name->GetImp()->SetAccessibleName(u"Name");
  auto* author = new NimUIPaneStaticText(group, 0, u"Created by: ", 0);
  auto* description = new NimUIPaneEditText(group, 0, true);
  description->GetImp()->SetAccessibleName(u"Description");
  auto* location = new NimUIPaneDataEntry(group, 0u);
  location->GetImp()->SetAccessibleName(u"Location");
  location->Hide();
  auto* left = new NimUIBoxLayout(1, 5, 5);
  left->AddPane(name, 0, 0, 0);
  auto* right = new NimUIBoxLayout(1, 5, 5);
  right->AddPane(author, 0, 0, 0);
  right->AddPane(description, 1, 0, 0);
  right->AddPane(location, 0, 0, 0);
  auto* columns = new NimUIGridLayout(2, 1, 0, 5);
  columns->SetCell(0, 0, left);
  columns->SetCell(1, 0, right);
  columns->SetRowWeight(0, 1);
  group->SetLayout(columns);
  auto* page = new NimUIBoxLayout(1, 5, 5);
  page->AddPane(group, 1, 0, 0);
  root->SetLayout(page);
  window->FitToRootPane();
  ASSERT_TRUE(ShowPane(window, group));

  author->SetText(u"Created by: Quarrix - Warns about documents newer than PDF 1.4.");
  location->SetText(u"Default PDF Profiles");
  location->Show();
  Pump();
  int32_t authorWidth = 0;
  int32_t locationHeight = 0;
  author->GetMinimumSize(&authorWidth, nullptr);
  location->GetMinimumSize(nullptr, &locationHeight);
  EXPECT_GE(author->GetFrame().Width(), authorWidth);
  EXPECT_GE(location->GetFrame().Height(), locationHeight);
  const NimUIRect& inGroup = location->GetFrame();
  EXPECT_LE(inGroup.bottom, group->GetFrame().Height()) << "the field lies below its group's edge";
  GtkWidget* widget = WidgetOf(location);
  ASSERT_TRUE(WaitUntil([&] {
    return gtk_widget_get_mapped(widget) && gtk_widget_get_allocated_height(widget) == location->GetFrame().Height() &&
           gtk_widget_get_allocated_width(WidgetOf(author)) == author->GetFrame().Width();
  }));
  const std::string findings = Joined(PGtkLayoutCheck::Check(GTK_WINDOW(gtk_widget_get_toplevel(widget))));
  EXPECT_TRUE(findings.empty()) << findings;
  delete window;
}
}  // namespace
