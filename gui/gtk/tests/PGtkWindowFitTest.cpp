// A window never shows larger than its screen's work area: whatever its content asks, it opens
// inside the work area, lays its content out at the content's minimum and scrolls it; a window
// that fits keeps its size and never scrolls. Each holds on a bare display and under a window
// manager that decorates the window and keeps a panel out of the work area: there the title bar
// and borders, which the window learns only once the manager shows it, are inside the work area too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gtk/PGtkLayoutCheck.h"
#include "gui/gtk/PGtkPaneContainingImp.h"
#include "gui/gtk/PGtkWindowImp.h"
#include "gui/gtk/testing/PGtkTestDisplay.h"
#include "gui/gtk/testing/PGtkTestFixture.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
class PGtkWindowFitTest : public PGtkTestFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    const bool managed = GetParam();
    ASSERT_TRUE(PGtkTestDisplay::UseWindowManager(managed)) << PGtkTestDisplay::GetError();
    PGtkTestDisplay::UsePanel(managed ? 32 : 0);
    PGtkTestFixture::SetUp();
  }
  void TearDown() override {
    PGtkTestFixture::TearDown();
    PGtkTestDisplay::UsePanel(0);
  }
  // The work area of the test screen, in GTK's units.
  static GdkRectangle WorkArea() {
    GdkRectangle area{};
    gdk_monitor_get_workarea(gdk_display_get_monitor(gdk_display_get_default(), 0), &area);
    return area;
  }
  // Where the window's frame is on the screen.
  static GdkRectangle Frame(NimUIWindow* window) {
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gtk_widget_get_window(GTK_WIDGET(GtkOf(window))), &frame);
    return frame;
  }
  static bool Inside(const GdkRectangle& frame, const GdkRectangle& area) {
    return frame.x >= area.x && frame.y >= area.y && frame.x + frame.width <= area.x + area.width &&
           frame.y + frame.height <= area.y + area.height;
  }
  static std::string Describe(const GdkRectangle& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
  }
  static GtkWindow* GtkOf(NimUIWindow* window) { return PGtkWindowImp::FromWindow(window)->GetGtkWindow(); }
  static PGtkPaneContainingImp* RootImp(NimUIWindow* window) {
    return dynamic_cast<PGtkPaneContainingImp*>(window->GetRootPane()->GetImp());
  }
  static bool Shows(GtkWidget* bar) { return bar != nullptr && gtk_widget_get_mapped(bar); }
  // A window whose content asks for the size: one pane of that minimum inside the window's margins.
  static NimUIPane* WindowWithContent(NimUIWindow* window, int32_t width, int32_t height) {
    NimUIPane* root = window->GetRootPane();
    auto* content = new NimUIPaneContaining(root, 0, nullptr);
    content->SetMinimumSizeFloor(width, height);
    auto* column = new NimUIBoxLayout(1, 5, 5);
    column->AddPane(content, 1, 0, 0);
    root->SetLayout(column);
    window->FitToRootPane();
    window->MoveTo(NimUIPoint{60, 60});
    return content;
  }
};

TEST_P(PGtkWindowFitTest, AWindowWhoseContentIsLargerThanTheWorkAreaOpensInsideItAndScrolls) {
  const GdkRectangle area = WorkArea();
  // A window the user may size, and one of fixed size, which a window manager cannot shrink itself.
  for (const uint32_t attributes : {0x1000u, 0x0u}) {
    SCOPED_TRACE(attributes);
    auto* window = new NimUIWindow(attributes, FourCharCode("big "));
    NimUIPane* content = WindowWithContent(window, area.width + 300, area.height + 200);
    ASSERT_TRUE(ShowAndWait(window));
    ASSERT_TRUE(WaitUntil([&] { return Inside(Frame(window), area); }))
        << Describe(Frame(window)) << " on " << Describe(area);
    // The content keeps its minimum and the window's root scrolls it both ways.
    EXPECT_EQ(area.width + 300, content->GetFrame().Width());
    EXPECT_EQ(area.height + 200, content->GetFrame().Height());
    PGtkPaneContainingImp* root = RootImp(window);
    ASSERT_NE(nullptr, root);
    ASSERT_TRUE(WaitUntil([&] { return Shows(root->GetVerticalBar()) && Shows(root->GetHorizontalBar()); }));
    for (const std::string& finding : PGtkLayoutCheck::Check(GtkOf(window))) ADD_FAILURE() << finding;
    // Moved to its end, the bar brings the content's bottom edge into view. (A window manager may
    // size the window once more as it takes it: the bar is moved to the end of its range as it is.)
    GtkAdjustment* down = gtk_range_get_adjustment(GTK_RANGE(root->GetVerticalBar()));
    ASSERT_TRUE(WaitUntil([&] {
      gtk_adjustment_set_value(down, gtk_adjustment_get_upper(down));
      return content->GetPortFrame().bottom <= window->GetContentRect().Height();
    })) << content->GetPortFrame().bottom << " in " << window->GetContentRect().Height();
    delete window;
  }
}

TEST_P(PGtkWindowFitTest, AShownWindowThatGrowsPastTheWorkAreaIsCutToItAndStaysInsideIt) {
  // The main window sets its minimum once it shows: one larger than the screen's work area.
  const GdkRectangle area = WorkArea();
  auto* window = new NimUIWindow(0x1000, FourCharCode("grow"));
  NimUIPane* content = WindowWithContent(window, 300, 200);
  ASSERT_TRUE(ShowAndWait(window));
  window->SetSizeLimits(area.width + 100, area.height + 60, 0, 0);
  content->SetMinimumSizeFloor(area.width + 90, area.height + 50);
  window->GetRootPane()->Layout();
  ASSERT_TRUE(WaitUntil([&] {
    const GdkRectangle frame = Frame(window);
    return Inside(frame, area) && frame.width == area.width && frame.height == area.height;
  })) << Describe(Frame(window)) << " on " << Describe(area);
  ASSERT_TRUE(WaitUntil([&] { return Shows(RootImp(window)->GetVerticalBar()); }));
  EXPECT_EQ(area.height + 50, content->GetFrame().Height());
}

TEST_P(PGtkWindowFitTest, AWindowThatFitsKeepsItsSizeAndDoesNotScroll) {
  auto* window = new NimUIWindow(0x1000, FourCharCode("fits"));
  NimUIPane* content = WindowWithContent(window, 400, 300);
  ASSERT_TRUE(ShowAndWait(window));
  EXPECT_EQ(410, window->GetContentRect().Width());
  EXPECT_EQ(310, window->GetContentRect().Height());
  EXPECT_EQ((NimUIRect{5, 5, 305, 405}), content->GetFrame());
  // The root never made its scroll bars.
  EXPECT_EQ(nullptr, RootImp(window)->GetVerticalBar());
  EXPECT_EQ(nullptr, RootImp(window)->GetHorizontalBar());
}
// The manager keeps the docked panel where it asks to be, along the screen's top edge above the
// work area: placed as any other window (across the screen's middle), it would cover the windows
// below it and take their clicks.
TEST_P(PGtkWindowFitTest, ThePanelStandsAlongTheScreensTopEdge) {
  if (!GetParam()) GTEST_SKIP() << "a bare display has no panel";
  GdkWindow* root = gdk_get_default_root_window();
  const int height = gdk_window_get_height(root);
  // The rows of the screen's middle column in the panel's colour.
  const auto panelRows = [&] {
    std::vector<int> rows;
    GdkPixbuf* column = gdk_pixbuf_get_from_window(root, gdk_window_get_width(root) / 2, 0, 1, height);
    if (column == nullptr) return rows;
    const guchar* pixels = gdk_pixbuf_read_pixels(column);
    const int stride = gdk_pixbuf_get_rowstride(column);
    const int channels = gdk_pixbuf_get_n_channels(column);
    for (int y = 0; y < gdk_pixbuf_get_height(column); ++y) {
      const guchar* pixel = pixels + static_cast<size_t>(y) * stride;
      if (pixel[0] == 0x30 && pixel[1] == 0x30 && pixel[2] == 0x30 && channels >= 3) rows.push_back(y);
    }
    g_object_unref(column);
    return rows;
  };
  std::vector<int> rows;
  EXPECT_TRUE(WaitUntil([&] {
    rows = panelRows();
    return rows.size() == 32 && rows.front() == 0 && rows.back() == 31;
  })) << rows.size() << " rows from " << (rows.empty() ? -1 : rows.front());
  EXPECT_EQ(32, WorkArea().y);
}
INSTANTIATE_TEST_SUITE_P(OnABareDisplayAndUnderAWindowManager, PGtkWindowFitTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "UnderAWindowManager" : "OnABareDisplay");
                         });
}  // namespace
