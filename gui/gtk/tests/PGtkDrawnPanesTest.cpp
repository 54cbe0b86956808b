#include <gtest/gtest.h>

#include <gdk/gdkx.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneHyperlink.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/gtk/PGtkPaneContainingImp.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/testing/PGtkTestFixture.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUICardLayout.h"
#include "gui/model/NimUIStringTableModel.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/splitview/NimUIPaneSplitView.h"
#include "gui/view/NimUIPaneListView.h"
#include "gui/view/NimUIPaneListViewFrame.h"
#include "gui/view/NimUIStringModelRenderer.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

// Panes nested the way the monitor's windows nest them, each holding text that must reach the
// screen: a view of a split view, the page of a card layout, the cells of a list and a wrapped
// label, each with a sibling after it that holds native controls of its own.
namespace {
// Each test runs at the window scales 1 and 2, as GDK_SCALE=2 sets it for a screen of twice the
// pixels: GTK's coordinates stay, the screen shows every pane at twice its size.
class PGtkDrawnPanesTest : public PGtkTestFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    // A program started with GDK_SCALE set keeps that scale, as a user's program does.
    if (Configured() != 0 && Configured() != GetParam()) GTEST_SKIP() << "GDK_SCALE is " << Configured();
    PGtkTestFixture::SetUp();
    gdk_x11_display_set_window_scale(gdk_display_get_default(), GetParam());
  }
  void TearDown() override {
    PGtkTestFixture::TearDown();
    if (gdk_display_get_default() != nullptr && Configured() == 0) {
      gdk_x11_display_set_window_scale(gdk_display_get_default(), 1);
    }
  }
  // The scale GDK_SCALE sets for the program, 0 without one.
  static int Configured() {
    const char* configured = std::getenv("GDK_SCALE");
    return configured != nullptr && std::atoi(configured) > 0 ? std::atoi(configured) : 0;
  }
  NimUIWindow* MakeWindow(int32_t width, int32_t height) {
    auto* window = new NimUIWindow(0x1000, FourCharCode("test"));
    window->SetContentSize(width, height);
    window->MoveTo(NimUIPoint{60.0, 60.0});
    return window;
  }
  // A container at a place of its super-pane holding a label at (5, 5), 180 wide: a row of a form.
  static NimUIPaneContaining* Row(NimUIPane* superPane, const NimUIRect& frame, const std::u16string& text) {
    auto* row = new NimUIPaneContaining(superPane, frame);
    auto* label = new NimUIPaneStaticText(row, 0, text, 0);
    label->SetFrame(NimUIRect{5, 5, 25, 185});
    label->Show();
    row->Show();
    return row;
  }
  // Shows the window and takes what the screen shows of it once it settled; the picture is kept
  // in the test's output folder.
  cairo_surface_t* ShowAndShoot(NimUIWindow* window, const std::string& name) {
    if (!ShowAndWait(window)) return nullptr;
    cairo_surface_t* shot = Screenshot(window);
    SavePng(shot, name);
    return shot;
  }
  // Whether the pane's rectangle on the screen shows more than one colour: something was drawn
  // over the background there.
  static bool ShowsSomething(cairo_surface_t* shot, NimUIWindow* window, NimUIPane* pane) {
    GtkWidget* widget = WidgetOf(pane);
    if (shot == nullptr || widget == nullptr) return false;
    int left = 0;
    int top = 0;
    PGtkPaneImp::WidgetScreenOrigin(widget, &left, &top);
    const NimUIRect content = window->GetContentRect();
    left -= content.left;
    top -= content.top;
    int width = gtk_widget_get_allocated_width(widget);
    int height = gtk_widget_get_allocated_height(widget);
    // The screenshot has the screen's pixels, the scale's square for each of GTK's.
    const int scale = std::max(1, cairo_image_surface_get_width(shot) / std::max(1, content.Width()));
    left *= scale;
    top *= scale;
    width *= scale;
    height *= scale;
    const uint32_t background = PixelAt(shot, left, top);
    for (int y = top; y < top + height; ++y) {
      for (int x = left; x < left + width; ++x) {
        if (PixelAt(shot, x, y) != background) return true;
      }
    }
    return false;
  }

  // Outlives the windows, which go at the test's end.
  NimUIStringTableModel mTable{3};
};

TEST_P(PGtkDrawnPanesTest, BothViewsOfASplitViewAreDrawn) {
  NimUIWindow* window = MakeWindow(420, 200);
  auto* split = new NimUIPaneSplitView(window->GetRootPane(), 0, NimUIPaneSplitView::kSideBySide);
  split->SetFrame(NimUIRect{10, 10, 190, 410});
  auto* left = Row(split, NimUIRect{}, u"Hot folders");
  auto* right = Row(split, NimUIRect{}, u"Jobs in progress");
  split->AppendView(left, 1);
  split->AppendView(right, 1);
  split->SetDividerPosition(0, 200);
  split->Show();

  cairo_surface_t* shot = ShowAndShoot(window, "split-view");
  ASSERT_NE(nullptr, shot);
  EXPECT_EQ(200, left->GetFrame().Width());
  EXPECT_TRUE(ShowsSomething(shot, window, left));
  EXPECT_TRUE(ShowsSomething(shot, window, right));
  cairo_surface_destroy(shot);
}

TEST_P(PGtkDrawnPanesTest, TheShownPageOfACardLayoutIsDrawnAboveTheButtonRow) {
  // A settings window: pages in one place, the one chosen shown, the buttons below them.
  NimUIWindow* window = MakeWindow(400, 240);
  auto* pages = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{10, 10, 190, 390});
  auto* cards = new NimUICardLayout();
  NimUIPaneContaining* first = Row(pages, NimUIRect{}, u"General");
  NimUIPaneContaining* second = Row(pages, NimUIRect{}, u"Notification");
  Row(second, NimUIRect{40, 0, 70, 380}, u"Send a mail on every error");
  cards->AddCard(0, first);
  cards->AddCard(1, second);
  pages->SetLayout(cards);
  pages->Layout();
  pages->Show();
  auto* buttons = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{195, 10, 235, 390});
  auto* ok = new NimUIPaneButton(buttons, 0, u"OK");
  ok->SetFrame(NimUIRect{5, 290, 35, 375});
  ok->Show();
  buttons->Show();

  cairo_surface_t* shot = ShowAndShoot(window, "card-layout-first");
  ASSERT_NE(nullptr, shot);
  EXPECT_TRUE(ShowsSomething(shot, window, first));
  cairo_surface_destroy(shot);

  NimUIPane* heading = second->GetSubPane(0);
  bool drawn = false;
  const gulong handler = g_signal_connect_after(WidgetOf(heading), "draw",
                                                G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer data) {
                                                  *static_cast<bool*>(data) = true;
                                                  return FALSE;
                                                }),
                                                &drawn);
  cards->ShowCard(1);
  ASSERT_TRUE(WaitUntil([&] { return drawn; }));
  g_signal_handler_disconnect(WidgetOf(heading), handler);
  shot = Screenshot(window);
  SavePng(shot, "card-layout-second");
  ASSERT_NE(nullptr, shot);
  EXPECT_TRUE(ShowsSomething(shot, window, heading));
  cairo_surface_destroy(shot);
}

TEST_P(PGtkDrawnPanesTest, EveryCellOfEveryColumnOfAListIsDrawn) {
  NimUIWindow* window = MakeWindow(420, 160);
  for (int32_t row = 0; row < 3; ++row) {
    mTable.AppendRow();
    const std::u16string number(1, static_cast<char16_t>(u'1' + row));
    mTable.SetItemText(row, 0, u"Folder " + number);
    mTable.SetItemText(row, 1, u"Active");
    mTable.SetItemText(row, 2, u"Job " + number);
  }
  auto* list = new NimUIPaneListView(window->GetRootPane(), 0);
  list->SetFrame(NimUIRect{10, 10, 150, 410});
  list->SetColumnCount(3);
  for (int32_t column = 0; column < 3; ++column) list->SetColumnRenderer(column, new NimUIStringModelRenderer(2, 2));
  list->SetModel(&mTable);
  list->Show();

  cairo_surface_t* shot = ShowAndShoot(window, "list-columns");
  ASSERT_NE(nullptr, shot);
  NimUIPaneListViewFrame* frame = list->GetListFrame();
  for (int32_t row = 0; row < 3; ++row) {
    for (int32_t column = 0; column < 3; ++column) {
      EXPECT_TRUE(ShowsSomething(shot, window, frame->GetCellPane(row, column)))
          << "row " << row << ", column " << column;
    }
  }
  cairo_surface_destroy(shot);
}

TEST_P(PGtkDrawnPanesTest, AWrappedLabelIsDrawnAboveTheLinks) {
  // The contact block of an about box: an address wrapped in a narrow width, a link below
  // it.
  NimUIWindow* window = MakeWindow(400, 160);
  auto* address = new NimUIPaneStaticText(window->GetRootPane(), 0,
                                          u"Corvane Software, 12 Harbour Street, 4000 Riverton, Somewhere", 0);
  address->SetWordWrap(true);
  address->SetFrame(NimUIRect{10, 10, 80, 160});
  address->Show();
  auto* links = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{90, 10, 140, 390});
  auto* link = new NimUIPaneHyperlink(links, 0, u"Mail to support", u"mailto:support@example.com");
  link->SetFrame(NimUIRect{5, 5, 25, 150});
  link->Show();
  links->Show();

  cairo_surface_t* shot = ShowAndShoot(window, "wrapped-label");
  ASSERT_NE(nullptr, shot);
  EXPECT_TRUE(ShowsSomething(shot, window, address));
  EXPECT_TRUE(ShowsSomething(shot, window, links));
  cairo_surface_destroy(shot);
}

TEST_P(PGtkDrawnPanesTest, APageLargerThanItsRoomScrollsToItsLastControlAndAPageThatFitsLooksTheSame) {
  // A settings page of three columns side by side whose last control is a button at its right
  // edge, above a row of the window's own buttons; small enough for the screen at either scale.
  NimUIWindow* window = MakeWindow(500, 160);
  NimUIPane* root = window->GetRootPane();
  auto* page = new NimUIPaneContaining(root, 0, nullptr);
  auto* row = new NimUIBoxLayout(0, 5, 5);
  for (int32_t column = 0; column < 3; ++column) {
    auto* label = new NimUIPaneStaticText(page, 0, u"On success", 0);
    label->SetMinimumSizeFloor(100, 20);
    row->AddPane(label, 1, 0, 1);
  }
  auto* last = new NimUIPaneButton(page, 0, u"Browse");
  row->AddPane(last, 0, 1, 1);
  page->SetLayout(row);
  auto* ok = new NimUIPaneButton(root, 0, u"OK");
  auto* column = new NimUIBoxLayout(1, 5, 5);
  column->AddPane(page, 1, 0, 0);
  column->AddPane(ok, 0, 1, 1);
  root->SetLayout(column);
  int32_t wholeWidth = 0;
  root->GetMinimumSize(&wholeWidth, nullptr);
  ASSERT_LT(wholeWidth, 500);
  page->SetScrollsContent(true);
  root->Layout();
  auto* imp = dynamic_cast<PGtkPaneContainingImp*>(page->GetImp());
  ASSERT_NE(nullptr, imp);

  // With room for everything the page neither scrolls nor moves its controls.
  const NimUIRect roomy = last->GetFrame();
  cairo_surface_t* shot = ShowAndShoot(window, "page-that-fits");
  ASSERT_NE(nullptr, shot);
  EXPECT_TRUE(ShowsSomething(shot, window, last));
  cairo_surface_destroy(shot);
  EXPECT_FALSE(gtk_widget_get_visible(imp->GetHorizontalBar()));
  EXPECT_FALSE(gtk_widget_get_visible(imp->GetVerticalBar()));
  EXPECT_EQ(page->GetFrame().Width(), page->GetImageRect().Width());

  // Cut to a narrower screen: the page keeps its content's width and shows a bar along its
  // bottom, and the window's OK button stays in the window.
  window->SetContentSize(wholeWidth - 150, 160);
  ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_mapped(imp->GetHorizontalBar()); }));
  EXPECT_LE(page->GetFrame().right, wholeWidth - 150);
  EXPECT_EQ(roomy.Width(), last->GetFrame().Width());
  EXPECT_GT(last->GetPortFrame().right, wholeWidth - 150) << "the last control starts out of view";
  EXPECT_LE(ok->GetPortFrame().bottom, 160);
  // A turn of the wheel over a label scrolls the page a step.
  GtkWidget* first = WidgetOf(page->GetSubPane(0));
  int firstLeft = 0;
  int firstTop = 0;
  PGtkPaneImp::WidgetScreenOrigin(first, &firstLeft, &firstTop);
  MovePointer(firstLeft + 5, firstTop + 5);
  PressButton(5, true);
  PressButton(5, false);
  ASSERT_TRUE(WaitUntil([&] { return page->GetImageRect().left < 0; }));
  // The user clicks the bar's far end: the page scrolls until its last control shows whole.
  GtkWidget* bar = imp->GetHorizontalBar();
  int barLeft = 0;
  int barTop = 0;
  ASSERT_TRUE(WaitUntil([&] {
    PGtkPaneImp::WidgetScreenOrigin(bar, &barLeft, &barTop);
    return gtk_widget_get_allocated_width(bar) > 20;
  }));
  cairo_surface_t* narrow = Screenshot(window);
  SavePng(narrow, "page-too-narrow");
  cairo_surface_destroy(narrow);
  const int barHeight = gtk_widget_get_allocated_height(bar);
  ClickAt(barLeft + gtk_widget_get_allocated_width(bar) - 3, barTop + barHeight / 2);
  ASSERT_TRUE(WaitUntil([&] { return last->GetPortFrame().right <= page->GetPortFrame().right; }))
      << last->GetPortFrame().right << " " << page->GetPortFrame().right;
  bool drawn = false;
  ASSERT_TRUE(WaitUntil([&] {
    cairo_surface_t* scrolled = Screenshot(window);
    drawn = ShowsSomething(scrolled, window, last);
    SavePng(scrolled, "page-scrolled");
    cairo_surface_destroy(scrolled);
    return drawn;
  }));
}

TEST_P(PGtkDrawnPanesTest, AnImageButtonIsDrawnWithItsFaceBesideAField) {
  // A folder row: a field and the browse button after it (its face, here without its pictures).
  NimUIWindow* window = MakeWindow(300, 80);
  NimUIPaneContaining* row = Row(window->GetRootPane(), NimUIRect{10, 10, 60, 290}, u"Input Folder");
  auto* browse = new NimUIPaneImagePushButton(row, 0u, "Browse", "NoSuchGroup");
  int32_t width = 0;
  int32_t height = 0;
  browse->GetMinimumSize(&width, &height);
  browse->SetFrame(NimUIRect{5, 200, 5 + height, 200 + width});
  browse->Show();

  cairo_surface_t* shot = ShowAndShoot(window, "image-button");
  ASSERT_NE(nullptr, shot);
  EXPECT_GT(gtk_widget_get_allocated_width(WidgetOf(browse)), 1);
  EXPECT_TRUE(ShowsSomething(shot, window, browse));
  cairo_surface_destroy(shot);
}

INSTANTIATE_TEST_SUITE_P(Scales, PGtkDrawnPanesTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& scale) {
                           return "Scale" + std::to_string(scale.param);
                         });
}  // namespace
