#include <gtest/gtest.h>

#include "gui/control/NimUIPaneCustom.h"
#include "gui/control/NimUIPaneCustomImp.h"
#include "gui/control/NimUIPaneDivider.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPaneProgressBar.h"
#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/gtk/PGtkPaneBox.h"
#include "gui/gtk/controls/PGtkPaneLabelledGroupImp.h"
#include "gui/gtk/controls/PGtkPaneProgressBarImp.h"
#include "gui/gtk/controls/PGtkPaneScrollBarImp.h"
#include "gui/gtk/controls/tests/ControlTestSupport.h"
#include "gui/pane/NimUIPaneContaining.h"

namespace {
using RangeImpTest = ControlTest;

// A custom pane that paints nothing.
class BlankPane : public NimUIPaneCustom {
 public:
  explicit BlankPane(NimUIPane* super) : NimUIPaneCustom(super, 0u) {}
  void Draw(const NimUIRect&) override {}
};

// A pane that paints itself red, straight on the paint in progress.
class RedPane : public NimUIPaneContaining {
 public:
  RedPane(NimUIPane* super, const NimUIRect& frame) : NimUIPaneContaining(super, frame) {}
  void Draw(const NimUIRect&) override {
    PGtkPaneImp* imp = PGtkPaneImp::FromPane(this);
    // Without an Imp object or a paint in progress there is nothing to draw on, and the pane
    // leaves quietly.
    cairo_t* cr = imp != nullptr ? imp->GetPaintContext() : nullptr;
    if (cr == nullptr) return;
    cairo_set_source_rgb(cr, 1.0, 0.0, 0.0);
    // Fills whatever the current clip lets through, so the pane needs no rectangle of its own
    // here.
    cairo_paint(cr);
  }
};
using FrameImpTest = ControlTest;

// Counts how often a message code stands in a log's text: "scrv scrv" gives 2 for "scrv". The
// search goes on one character after each hit, so overlapping hits would count too.
size_t CountOf(const std::string& text, const std::string& code) {
  size_t count = 0;
  for (size_t at = text.find(code); at != std::string::npos; at = text.find(code, at + 1)) ++count;
  return count;
}

TEST_F(RangeImpTest, ProgressBarPlacesValuesOnTheFixedNativeRange) {
  NimUIWindow* window = MakeWindow();
  auto* bar = new NimUIPaneProgressBar(window->GetRootPane(), 0u);
  bar->SetFrame(NimUIRect{20, 20, 40, 220});
  ASSERT_TRUE(ShowPane(window, bar));
  auto* imp = dynamic_cast<PGtkPaneProgressBarImp*>(bar->GetImp());
  ASSERT_NE(nullptr, imp);
  GtkProgressBar* native = GTK_PROGRESS_BAR(WidgetOf(bar));
  imp->SetValue(50.0f);
  // Half of 65535 is 32767.5 and the fraction is dropped; rounding up to 32768 would fail here.
  EXPECT_EQ(32767, imp->GetPosition());
  // The native fraction comes from the whole-number position, not from the value: a plain 0.5
  // differs from 32767 / 65535 by more than this comparison allows.
  EXPECT_DOUBLE_EQ(32767.0 / 65535.0, gtk_progress_bar_get_fraction(native));
  imp->SetMaximum(200.0f);
  EXPECT_FLOAT_EQ(200.0f, imp->GetMaximum());
  // The same value has to be placed anew once the maximum has changed: 50 of 200 is a quarter,
  // 16383.75, cut to 16383.
  imp->SetValue(50.0f);
  EXPECT_EQ(16383, imp->GetPosition());
  imp->StartIndeterminate();
  EXPECT_TRUE(imp->IsIndeterminate());
}

TEST_F(RangeImpTest, ScrollBarDisablesWhileThePageCoversTheTotalAndClampsThePosition) {
  NimUIWindow* window = MakeWindow();
  auto* bar = new NimUIPaneScrollBar(window->GetRootPane(), 0u, 1);
  bar->SetFrame(NimUIRect{10, 10, 210, 26});
  ASSERT_TRUE(ShowPane(window, bar));
  auto* imp = dynamic_cast<PGtkPaneScrollBarImp*>(bar->GetImp());
  ASSERT_NE(nullptr, imp);
  MessageLog log(bar);

  // The three values are total, page and position. A page of 100 covers the total of 100, so
  // nothing is left to scroll and the pane itself goes disabled.
  imp->SetValues(NimUIScrollBarValues{100, 100, 0});
  EXPECT_FALSE(bar->IsEnabled());
  NimUIScrollBarValues values;
  imp->GetValues(&values);
  EXPECT_EQ((NimUIScrollBarValues{100, 100, 0}), values);

  // The last position is total less page, 100 - 10 = 90, so 150 comes back as 90, and the bar is
  // enabled again.
  imp->SetValues(NimUIScrollBarValues{100, 10, 150});
  EXPECT_TRUE(bar->IsEnabled());
  imp->GetValues(&values);
  EXPECT_EQ((NimUIScrollBarValues{100, 10, 90}), values);
  const std::string afterTwo = log.Text();
  // The same values again change nothing and report nothing.
  imp->SetValues(NimUIScrollBarValues{100, 10, 90});
  EXPECT_EQ(afterTwo, log.Text());

  // The user's step moves by the pane's line step.
  bar->SetStep(7);
  // Starts again from 0 so that one step must land on 7, and clears the log afterwards so that
  // only the user's step is counted below.
  imp->SetValues(NimUIScrollBarValues{100, 10, 0});
  log.Clear();
  // The signal GtkRange's own key bindings emit, so the step takes the path of a user's key press
  // and not that of SetValues.
  g_signal_emit_by_name(WidgetOf(bar), "move-slider", GTK_SCROLL_STEP_FORWARD);
  imp->GetValues(&values);
  EXPECT_EQ(7, values.position);
  EXPECT_EQ(1u, CountOf(log.Text(), "scrv")) << log.Text();

  // An upright bar asks only for its thickness; the height of 1 leaves the length to the layout.
  NimUIRect best;
  imp->GetBestRect(&best);
  EXPECT_EQ(1, best.Height());
  EXPECT_GT(best.Width(), 1);
}

TEST_F(FrameImpTest, LabelledGroupFramesItsSubPanesBelowTheTitle) {
  NimUIWindow* window = MakeWindow();
  auto* group = new NimUIPaneLabelledGroup(window->GetRootPane(), 0u, u"Output & archive");
  group->SetFrame(NimUIRect{10, 10, 200, 300});
  auto* inner = new NimUIPaneContaining(group, NimUIRect{40, 10, 80, 100});
  inner->Show();
  ASSERT_TRUE(ShowPane(window, group));
  auto* imp = dynamic_cast<PGtkPaneLabelledGroupImp*>(group->GetImp());
  ASSERT_NE(nullptr, imp);
  // The ampersand has to arrive as plain text, neither dropped nor doubled, in the native label
  // and on the way back through GetText.
  EXPECT_STREQ("Output & archive", gtk_frame_get_label(GTK_FRAME(imp->GetFrame())));
  std::u16string title;
  imp->GetText(&title);
  EXPECT_EQ(u"Output & archive", title);

  NimUIRect withTitle;
  imp->GetContentInsets(&withTitle);
  imp->SetText(u"");
  NimUIRect without;
  imp->GetContentInsets(&without);
  EXPECT_EQ(3, withTitle.left);
  EXPECT_EQ(3, withTitle.bottom);
  // Without a title the top inset keeps half of what the title added to the 3 of the border: if
  // the title made it 19, the rest is (19 - 3) / 2 + 3 = 11.
  EXPECT_EQ((withTitle.top - 3) / 2 + 3, without.top);

  // The sub-pane's widget lies in the group's box above the frame, which is its first child.
  GtkWidget* innerWidget = WidgetOf(inner);
  EXPECT_EQ(WidgetOf(group), gtk_widget_get_parent(innerWidget));
  GList* children = gtk_container_get_children(GTK_CONTAINER(WidgetOf(group)));
  // GLib's empty list is a null pointer, so this also guards the read of the first child below.
  // The list belongs to the caller, the widgets in it do not.
  ASSERT_NE(nullptr, children);
  EXPECT_EQ(imp->GetFrame(), children->data);
  g_list_free(children);
}

TEST_F(FrameImpTest, TheGroupsFrameNeverPaintsOverItsSubPanes) {
  NimUIWindow* window = MakeWindow();
  auto* group = new NimUIPaneLabelledGroup(window->GetRootPane(), 0u, u"Colour");
  group->SetFrame(NimUIRect{10, 10, 150, 200});
  // Across the frame's left edge and its title, where the frame draws.
  auto* red = new RedPane(group, NimUIRect{0, 0, 40, 60});
  red->Show();
  ASSERT_TRUE(ShowPane(window, group));
  auto* imp = dynamic_cast<PGtkPaneLabelledGroupImp*>(group->GetImp());
  // Invalidates the frame alone, once everything is shown: a repaint that starts at the frame must
  // leave the sub-pane's pixels red as well.
  gtk_widget_queue_draw(imp->GetFrame());
  Pump();
  cairo_surface_t* shot = Screenshot(window);
  ASSERT_NE(nullptr, shot);
  SavePng(shot, "labelled-group-over-sub-pane");
  int x = 0;
  int y = 0;
  PGtkPaneImp::WidgetScreenOrigin(WidgetOf(red), &x, &y);
  // The widget's origin is in screen coordinates and the screenshot starts at the content's
  // corner, so the content's left and top are taken off each point.
  const NimUIRect content = window->GetContentRect();
  // The red pane is 40 high and 60 wide, so all nine points lie inside it; those at 1 sit close to
  // its top left corner, where the frame's line and title would show through.
  for (int dy : {1, 10, 30}) {
    for (int dx : {1, 20, 50}) EXPECT_EQ(0xFF0000u, PixelAt(shot, x - content.left + dx, y - content.top + dy));
  }
  cairo_surface_destroy(shot);
}

TEST_F(FrameImpTest, CustomPaneReportsTheBestSizeItWasTold) {
  NimUIWindow* window = MakeWindow();
  auto* custom = new BlankPane(window->GetRootPane());
  custom->SetFrame(NimUIRect{10, 10, 60, 60});
  ASSERT_TRUE(ShowPane(window, custom));
  NimUIRect best;
  custom->GetImp()->GetBestRect(&best);
  // Until it is told otherwise, a custom pane reports 1 by 1.
  EXPECT_EQ((NimUIRect{0, 0, 1, 1}), best);
  dynamic_cast<NimUIPaneCustomImp*>(custom->GetImp())->SetBestRect(NimUIRect{0, 0, 30, 80});
  custom->GetImp()->GetBestRect(&best);
  EXPECT_EQ((NimUIRect{0, 0, 30, 80}), best);
  EXPECT_TRUE(PGtkIsPaneBox(WidgetOf(custom)));
}

TEST_F(FrameImpTest, DividerRunsAlongItsOrientation) {
  NimUIWindow* window = MakeWindow();
  // The last argument picks the direction: 0 stands upright here, with a frame 90 high and 2 wide,
  // and 1 lies flat. In the scroll bar test above, 1 goes with the upright frame.
  auto* vertical = new NimUIPaneDivider(window->GetRootPane(), 0u, 0);
  vertical->SetFrame(NimUIRect{10, 10, 100, 12});
  auto* horizontal = new NimUIPaneDivider(window->GetRootPane(), 0u, 1);
  horizontal->SetFrame(NimUIRect{120, 10, 122, 200});
  // ShowPane is given the upright divider only, so the other one is shown by hand.
  horizontal->Show();
  ASSERT_TRUE(ShowPane(window, vertical));
  EXPECT_EQ(GTK_ORIENTATION_VERTICAL, gtk_orientable_get_orientation(GTK_ORIENTABLE(WidgetOf(vertical))));
  EXPECT_EQ(GTK_ORIENTATION_HORIZONTAL, gtk_orientable_get_orientation(GTK_ORIENTABLE(WidgetOf(horizontal))));
  NimUIRect best;
  vertical->GetImp()->GetBestRect(&best);
  // Only the thickness of 2 is asked for, in both directions; the length comes from the frame.
  EXPECT_EQ((NimUIRect{0, 0, 2, 2}), best);
}
}  // namespace
