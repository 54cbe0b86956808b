/*
 * Drives panes in live GTK windows and checks the portable side against the platform side: frames
 * against widget allocations, pane parents against widget parents, drawn borders against pixels,
 * and input against what the panes were told. One fixture builds windows for the layout, drawing
 * and reparenting tests. The other builds on it with a recording pane nested in another, waits
 * until the window is active, and then sends pointer and key input at screen positions. GTK
 * delivers sizes and events from its main loop, so results that come later are polled for.
 * Rectangles are written top, left, bottom, right, and points vertical first.
 */
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/dragdrop/NimUIDragSourceImp.h"
#include "gui/dragdrop/NimUIDragStartParameter.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/dragdrop/NimUITransferImpFactory.h"
#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/gtk/PGtkCursorImp.h"
#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/PGtkWindowImp.h"
#include "gui/gtk/testing/PGtkTestFixture.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
class PGtkPaneImpTest : public PGtkTestFixture {
 protected:
  // The arguments come left first while the point takes its vertical part first, so the two change
  // places here. The casts are needed because braces refuse to narrow an int32_t variable to
  // double. Tests add their panes to the returned window before they call ShowAndWait.
  NimUIWindow* MakeWindow(int32_t left, int32_t top, int32_t width, int32_t height) {
    auto* window = new NimUIWindow(0x1000, FourCharCode("test"));
    window->SetContentSize(width, height);
    window->MoveTo(NimUIPoint{static_cast<double>(top), static_cast<double>(left)});
    return window;
  }
};

TEST_F(PGtkPaneImpTest, NestedPanesFollowASizeAskedOfTheShownWindow) {
  // A window shown at a first size and given its real one at once, as a program's main window is
  // when its saved size is read after it showed. The pane bound to every edge grows with it, and
  // its sub-pane keeps its place in it.
  NimUIWindow* window = MakeWindow(50, 50, 200, 200);
  auto* outer = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{10, 10, 190, 190});
  outer->SetFlags(NimUIPane::kBindLeft | NimUIPane::kBindRight | NimUIPane::kBindTop | NimUIPane::kBindBottom);
  auto* inner = new NimUIPaneContaining(outer, NimUIRect{5, 5, 175, 175});
  outer->Show();
  inner->Show();
  ASSERT_TRUE(ShowAndWait(window));
  window->SetContentSize(768, 400);
  GtkWidget* root = WidgetOf(window->GetRootPane());
  // The new size reaches the widgets through a later layout pass, so the root's allocation is
  // polled; reading it straight after SetContentSize could still give the first size.
  ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_allocated_width(root) == 768; }));
  Pump();

  EXPECT_EQ(768, window->GetContentRect().Width());
  EXPECT_EQ(400, window->GetContentRect().Height());
  // Binding to all four edges keeps the margins. The pane began 10 short of the 200 by 200 content
  // on each side, so the bottom becomes 400 - 10 = 390 and the right 768 - 10 = 758. Its widget
  // must then be 748 by 380, while the inner pane, given no such flags here, stays at 175 - 5 =
  // 170 both ways.
  EXPECT_EQ((NimUIRect{10, 10, 390, 758}), outer->GetFrame());
  ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_allocated_width(WidgetOf(outer)) == 748; }));
  EXPECT_EQ(380, gtk_widget_get_allocated_height(WidgetOf(outer)));
  EXPECT_EQ(170, gtk_widget_get_allocated_width(WidgetOf(inner)));
  EXPECT_EQ(170, gtk_widget_get_allocated_height(WidgetOf(inner)));
}

TEST_F(PGtkPaneImpTest, AWindowWithAChildShowsOnTheScreenWhereTheFrameworkPutIt) {
  NimUIWindow* window = MakeWindow(100, 80, 300, 200);
  auto* child = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{20, 30, 120, 230});
  child->SetBorderStyle(1);
  child->Show();
  ASSERT_TRUE(ShowAndWait(window));

  const NimUIRect content = window->GetContentRect();
  EXPECT_EQ((NimUIRect{80, 100, 280, 400}), content);
  GtkWidget* widget = WidgetOf(child);
  ASSERT_NE(nullptr, widget);
  ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_allocated_width(widget) == 200; }));
  int x = 0;
  int y = 0;
  PGtkPaneImp::WidgetScreenOrigin(widget, &x, &y);
  // The window's content starts at 100 across and 80 down, and the child lies 30 across and 20
  // down in it, which gives 130 and 100 on the screen.
  EXPECT_EQ(130, x);
  EXPECT_EQ(100, y);
  EXPECT_EQ(100, gtk_widget_get_allocated_height(widget));

  cairo_surface_t* shot = Screenshot(window);
  ASSERT_NE(nullptr, shot);
  SavePng(shot, "window-with-sunken-child");
  // The sunken frame: grey along the top and left edges, white along the bottom and right ones.
  EXPECT_EQ(0x808080u, PixelAt(shot, 30, 60));
  // Right and bottom are exclusive: the frame {20, 30, 120, 230} covers columns 30 to 229 and rows
  // 20 to 119. The probes sit on those outermost pixels, away from the corners, where a grey and a
  // white edge meet.
  EXPECT_EQ(0x808080u, PixelAt(shot, 120, 20));
  EXPECT_EQ(0xFFFFFFu, PixelAt(shot, 229, 60));
  EXPECT_EQ(0xFFFFFFu, PixelAt(shot, 120, 119));
  cairo_surface_destroy(shot);

  // The pane's own picture of itself holds the same frame.
  std::unique_ptr<NimUIDrawingImage> image(child->GetImp()->CaptureImage());
  ASSERT_NE(nullptr, image);
  EXPECT_EQ(200, image->GetWidth());
  EXPECT_EQ(100, image->GetHeight());
  // Pixels take four bytes. Column 50 of row 0 needs no row offset; the right edge is read at row
  // 40, column 199, and steps by GetRowBytes because a row may be longer than 200 * 4 bytes. The
  // first byte is 255 on the grey edge, and the colour is read from the second.
  const uint8_t* topEdge = image->GetPixels() + 50 * 4;
  EXPECT_EQ(255, topEdge[0]);
  EXPECT_EQ(0x80, topEdge[1]);
  const uint8_t* rightEdge = image->GetPixels() + 40 * image->GetRowBytes() + 199 * 4;
  EXPECT_EQ(0xFF, rightEdge[1]);
}

TEST_F(PGtkPaneImpTest, APaneMovedToAnotherContainerIsPlacedInItsWidget) {
  NimUIWindow* window = MakeWindow(100, 80, 300, 200);
  auto* left = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{0, 0, 200, 150});
  auto* right = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{0, 150, 200, 300});
  auto* moving = new NimUIPaneContaining(left, NimUIRect{10, 10, 50, 50});
  EXPECT_EQ(WidgetOf(left), gtk_widget_get_parent(WidgetOf(moving)));
  // Removal detaches the widget but must leave the pane and its widget alive, since both are used
  // again below. The window is never shown here, so the parent links have to be right without any
  // layout pass.
  left->RemoveSubPane(moving);
  EXPECT_EQ(nullptr, gtk_widget_get_parent(WidgetOf(moving)));
  right->AddSubPane(moving);
  moving->SetFrame(NimUIRect{20, 20, 60, 60});
  EXPECT_EQ(WidgetOf(right), gtk_widget_get_parent(WidgetOf(moving)));
}
}  // namespace

namespace {
// A container that records what the platform reported to it through the portable side.
class RecordingPane : public NimUIPaneContaining {
 public:
  RecordingPane(NimUIPane* superPane, const NimUIRect& frame) : NimUIPaneContaining(superPane, frame) {}

  void ClickAction(const NimUIClickRecord& click) override { clicks.push_back(click); }
  void MouseMove(const NimUIMouseRecord& mouse) override { moves.push_back(mouse); }
  bool HandleKey(const NimUIKeyRecord& key) override {
    keys.push_back(key);
    return true;
  }
  void FocusGained() override { ++focusGained; }
  void SetupDrag(NimUIDragStartParameter* drag) override {
    // An offer is recorded whether or not it is taken. Leaving the mime data unset declines it,
    // and the drag then goes on to the container.
    dragOffers.push_back(drag->GetPoint());
    if (draggable) drag->SetMimeData(new NimUIMimeDataMap());
  }

  std::vector<NimUIClickRecord> clicks;
  std::vector<NimUIMouseRecord> moves;
  std::vector<NimUIKeyRecord> keys;
  std::vector<NimUIPoint> dragOffers;
  bool draggable = false;
  int focusGained = 0;
};

// The platform drag itself is not this test's: a drag source that only counts the drags.
int gDrags = 0;
class CountingDragSourceImp : public NimUIDragSourceImp {
 public:
  explicit CountingDragSourceImp(NimUIPane* pane) : NimUIDragSourceImp(pane) {}
  void SetMimeData(NimUIMimeDataMap* map) override { mMap.reset(map); }
  int32_t DoDrag(int32_t) override {
    ++gDrags;
    return 0;
  }

 private:
  std::unique_ptr<NimUIMimeDataMap> mMap;
};

class CountingTransferFactory : public NimUITransferImpFactory {
 public:
  NimUIDragSourceImp* CreateDragSourceImp(NimUIDragSource*, NimUIPane* pane) override {
    return new CountingDragSourceImp(pane);
  }
  // Only drag sources are made while this factory is installed; a request for a clipboard gets
  // null.
  NimUIClipboardImp* CreateClipboardImp(NimUIClipboard*) override { return nullptr; }
  void RegisterMimeType(const std::string&) override {}
};

class PGtkPaneInputTest : public PGtkPaneImpTest {
 protected:
  void SetUp() override {
    PGtkPaneImpTest::SetUp();
    mWindow = MakeWindow(200, 150, 300, 200);
    mOuter = new RecordingPane(mWindow->GetRootPane(), NimUIRect{10, 10, 190, 290});
    mOuter->Show();
    // In window coordinates this pane starts at 10 + 40 = 50 across and 10 + 20 = 30 down. With
    // the window at (200, 150), its corner is at (250, 180) on the screen, which is where the 50
    // and 30 in the tests' pointer positions come from.
    mInner = new RecordingPane(mOuter, NimUIRect{20, 40, 80, 140});
    mInner->SetFocusFlags(NimUIPane::kFocusOnClick);
    mInner->Show();
    ASSERT_TRUE(ShowAndWait(mWindow));
    mWindow->Select();
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an
    // active window.
    ASSERT_TRUE(WaitUntil([&] { return mWindow->IsActive(); }));
  }

  NimUIWindow* mWindow = nullptr;
  RecordingPane* mOuter = nullptr;
  RecordingPane* mInner = nullptr;
};

TEST_F(PGtkPaneInputTest, APressReachesThePaneUnderThePointerInItsOwnCoordinatesAndBubblesUpOnce) {
  // The inner pane's top-left is at (150 + 10 + 20, 200 + 10 + 40) on the screen.
  ClickAt(200 + 50 + 7, 150 + 30 + 5);
  ASSERT_TRUE(WaitUntil([&] { return !mInner->clicks.empty(); }));
  // The wait ends at the first click. Pumping once more gives a wrongly repeated report time to
  // arrive before the counts are checked.
  Pump();
  ASSERT_EQ(1u, mInner->clicks.size());
  EXPECT_DOUBLE_EQ(5.0, mInner->clicks[0].v);
  EXPECT_DOUBLE_EQ(7.0, mInner->clicks[0].h);
  EXPECT_EQ(1, mInner->clicks[0].clickCount);
  // The click bubbles to the container in its coordinates; the container's own widget does not
  // report the press a second time.
  ASSERT_EQ(1u, mOuter->clicks.size());
  // The inner pane sits at 20 down and 40 across in its container, so the press at (5, 7) becomes
  // (20 + 5, 40 + 7).
  EXPECT_DOUBLE_EQ(25.0, mOuter->clicks[0].v);
  EXPECT_DOUBLE_EQ(47.0, mOuter->clicks[0].h);
}

TEST_F(PGtkPaneInputTest, APressGivesTheFocusAndKeysThenReachTheFocusedPane) {
  ClickAt(200 + 55, 150 + 35);
  // Focus is held twice, by the portable pane and by its platform side, and keys are sent only
  // once both agree.
  ASSERT_TRUE(WaitUntil([&] { return mInner->HasFocus() && mInner->GetImp()->HasFocus(); }));
  EXPECT_EQ(mInner, mApplication->GetTargetPane());

  struct Case {
    guint keyval;
    uint32_t code;
    uint32_t character;
  };
  // Letters report their capital as both code and character, even for the unshifted key. The two
  // Enter keys differ in code but share character 13, and keys that type nothing give character 0.
  const Case cases[] = {{GDK_KEY_Return, 13, 13}, {GDK_KEY_KP_Enter, 253, 13}, {GDK_KEY_a, 'A', 'A'},
                        {GDK_KEY_F8, 119, 0},     {GDK_KEY_Left, 37, 0},       {GDK_KEY_5, '5', '5'}};
  for (const Case& c : cases) {
    // Clearing first makes keys[0] belong to this case and not to the one before.
    mInner->keys.clear();
    PressKey(c.keyval, true);
    PressKey(c.keyval, false);
    ASSERT_TRUE(WaitUntil([&] { return !mInner->keys.empty(); })) << c.keyval;
    EXPECT_EQ(c.code, mInner->keys[0].keyCode) << c.keyval;
    EXPECT_EQ(c.character, mInner->keys[0].character) << c.keyval;
  }
}

TEST_F(PGtkPaneInputTest, ADragStartsOnlyBeyondFourPixelsAndIsOfferedUpThePaneTree) {
  NimUITransferImpFactory::Install(std::make_unique<CountingTransferFactory>());
  // The count is global because the factory creates the drag sources out of the test's reach, so
  // it has to be reset here.
  gDrags = 0;
  mOuter->draggable = true;
  const int x = 200 + 50 + 10;
  const int y = 150 + 30 + 10;
  MovePointer(x, y);
  PressButton(1, true);
  MovePointer(x + 4, y);
  // Four across and four up is about 5.7 pixels in a straight line, yet no drag may start: the
  // axes are measured separately. The move to five across then starts one.
  MovePointer(x + 4, y - 4);
  EXPECT_EQ(0, gDrags);
  EXPECT_TRUE(mInner->dragOffers.empty());
  MovePointer(x + 5, y);
  ASSERT_TRUE(WaitUntil([&] { return gDrags == 1; }));
  PressButton(1, false);
  // The pressed pane is offered the press point first, its container the same point in its own
  // coordinates, which takes it.
  ASSERT_EQ(1u, mInner->dragOffers.size());
  // The offer carries the press point (10, 10), not the place five pixels on where the drag began;
  // the container sees it as (20 + 10, 40 + 10).
  EXPECT_DOUBLE_EQ(10.0, mInner->dragOffers[0].v);
  EXPECT_DOUBLE_EQ(10.0, mInner->dragOffers[0].h);
  ASSERT_EQ(1u, mOuter->dragOffers.size());
  EXPECT_DOUBLE_EQ(30.0, mOuter->dragOffers[0].v);
  EXPECT_DOUBLE_EQ(50.0, mOuter->dragOffers[0].h);
  NimUITransferImpFactory::Install(nullptr);
}

TEST_F(PGtkPaneInputTest, ASecondQuickPressIsTheDoubleClickAndAThirdStartsAgain) {
  const int x = 200 + 50 + 3;
  const int y = 150 + 30 + 3;
  ClickAt(x, y);
  ClickAt(x, y);
  ClickAt(x, y);
  ASSERT_TRUE(WaitUntil([&] { return mInner->clicks.size() == 3; }));
  Pump();
  ASSERT_EQ(3u, mInner->clicks.size());
  EXPECT_EQ(1, mInner->clicks[0].clickCount);
  EXPECT_EQ(2, mInner->clicks[1].clickCount);
  EXPECT_EQ(1, mInner->clicks[2].clickCount);
}

TEST_F(PGtkPaneInputTest, APaneWithACursorOfItsOwnShowsItUnderThePointer) {
  mInner->SetCursorID(10);
  MovePointer(200 + 50 + 20, 150 + 30 + 20);
  MovePointer(200 + 50 + 21, 150 + 30 + 20);
  GdkWindow* paneWindow = gtk_widget_get_window(WidgetOf(mInner));
  ASSERT_TRUE(WaitUntil([&] { return gdk_window_get_cursor(paneWindow) != nullptr; }));
  // The cursor manager's hand, set on the pane's own window only.
  EXPECT_EQ(PGtkCursorImp::GetApplied(), gdk_window_get_cursor(paneWindow));
  // GDK gives null for a window without a cursor of its own, so this shows that the container was
  // left untouched.
  EXPECT_EQ(nullptr, gdk_window_get_cursor(gtk_widget_get_window(WidgetOf(mOuter))));
}

TEST_F(PGtkPaneInputTest, ReleasingTheFocusLeavesTheWindowWithoutAFocusedPane) {
  mInner->TakeFocus();
  // Without this wait the later one could succeed at once, before the focus had ever arrived, and
  // the release would go untested.
  ASSERT_TRUE(WaitUntil([&] { return mInner->GetImp()->HasFocus(); }));
  mInner->ReleaseFocus();
  ASSERT_TRUE(WaitUntil([&] { return !mInner->GetImp()->HasFocus(); }));
  EXPECT_EQ(nullptr, gtk_window_get_focus(PGtkWindowImp::FromWindow(mWindow)->GetGtkWindow()));
}
}  // namespace
