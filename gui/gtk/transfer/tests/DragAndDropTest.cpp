/*
 * Runs GTK drags between two panes of one window with pointer, button and key events injected
 * through the XTest extension. Drag presses on the source and starts the drag; the timed steps of
 * Hand then move, press keys and release while the drag's loop runs. The panes record the calls
 * they get, and the tests check these records afterwards. The last test checks the mapping between
 * GDK's actions and the framework's and needs no window.
 */
#include <gtest/gtest.h>
#include <gdk/gdkkeysyms.h>

#include <vector>

#include "gui/cursor/NimUIDragManager.h"
#include "gui/dragdrop/NimUIDragActions.h"
#include "gui/dragdrop/NimUIDragParameter.h"
#include "gui/dragdrop/NimUIDragStartParameter.h"
#include "gui/dragdrop/NimUIDropParameter.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/dragdrop/NimUIStringMimeData.h"
#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/testing/PGtkTestFixture.h"
#include "gui/gtk/transfer/PGtkDragManagerImp.h"
#include "gui/gtk/transfer/PGtkDragSourceImp.h"
#include "gui/gtk/transfer/PGtkDropTarget.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

// Last: the X headers define macros (None, Status) that other headers use as names.
#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>

namespace {
constexpr int32_t kMove = kNimUIDragActionMove;
constexpr int32_t kCopy = kNimUIDragActionCopy;

// Offers a text when a drag starts on it, and remembers how its drags ended.
class SourcePane : public NimUIPaneContaining {
 public:
  SourcePane(NimUIPane* super, const NimUIRect& frame) : NimUIPaneContaining(super, frame) {}
  void SetupDrag(NimUIDragStartParameter* drag) override {
    auto* map = new NimUIMimeDataMap;
    map->Put(new NimUIStringMimeData(u"job-17.pdf"));
    drag->SetMimeData(map);
    // Both actions are offered, so the keys held at the drop decide: a move without Control, a
    // copy with it.
    drag->SetActions(kMove | kCopy);
  }
  void DragFinished(int32_t action, NimUIPane* dropPane) override {
    // Collected in a list instead of a single value, so that a second call for the same drag would
    // make the comparison fail.
    finished.push_back(action);
    droppedOn = dropPane;
  }
  std::vector<int32_t> finished;
  NimUIPane* droppedOn = nullptr;
};

// Takes texts; reads the dropped text when the drop comes.
class TargetPane : public NimUIPaneContaining {
 public:
  TargetPane(NimUIPane* super, const NimUIRect& frame) : NimUIPaneContaining(super, frame) { SetAcceptsDrops(true); }
  bool DragEnter(NimUIDragParameter* drag) override {
    ++enters;
    source = drag->GetDragSourcePane();
    return drag->GetMimeDataMap() != nullptr && drag->GetMimeDataMap()->Contains(NimUIStringMimeData::kMimeType);
  }
  bool DragOver(NimUIDragParameter* drag) override {
    return drag->GetMimeDataMap() != nullptr && drag->GetMimeDataMap()->Contains(NimUIStringMimeData::kMimeType);
  }
  void DragLeave() override { ++leaves; }
  bool Drop(NimUIDropParameter* drop) override {
    NimUIStringMimeData text;
    // Needs no check for a missing entry, because DragEnter and DragOver turn down a map without
    // text.
    text.SetData(drop->GetMimeDataMap()->Get(NimUIStringMimeData::kMimeType)->GetData());
    dropped.push_back(text.GetText());
    actions.push_back(drop->GetAction());
    return true;
  }
  int enters = 0;
  int leaves = 0;
  NimUIPane* source = nullptr;
  std::vector<std::u16string> dropped;
  std::vector<int32_t> actions;
};

// The user's hand during a drag: the drag runs its own event loop, so the pointer moves and the
// release come from timed steps inside it.
struct Hand {
  // Points in screen coordinates, visited one per timer tick.
  std::vector<std::pair<int, int>> path;
  size_t next = 0;
  // Holds Control over the last two points. With the nine points that Drag makes, the key goes
  // down at next == 7, since 7 + 2 == 9, and comes up one tick after the button.
  bool control = false;
  bool escape = false;
  bool released = false;
  static gboolean Step(gpointer data) {
    // Each call does one thing: a move while points are left, then the release, then the clean-up
    // that removes the timer. Nine points therefore take eleven ticks.
    auto* hand = static_cast<Hand*>(data);
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const KeyCode control = XKeysymToKeycode(display, GDK_KEY_Control_L);
    if (hand->next < hand->path.size()) {
      // Control goes down before the last moves, as a user presses it while dragging.
      if (hand->control && hand->next + 2 == hand->path.size()) XTestFakeKeyEvent(display, control, True, CurrentTime);
      // Screen -1 means the screen the pointer is on, and CurrentTime as the delay means at once.
      XTestFakeMotionEvent(display, -1, hand->path[hand->next].first, hand->path[hand->next].second, CurrentTime);
      ++hand->next;
    } else if (!hand->released) {
      // Escape comes before the button goes up; the other way round the release would already have
      // dropped the data.
      if (hand->escape) {
        const KeyCode escape = XKeysymToKeycode(display, GDK_KEY_Escape);
        XTestFakeKeyEvent(display, escape, True, CurrentTime);
        XTestFakeKeyEvent(display, escape, False, CurrentTime);
      }
      XTestFakeButtonEvent(display, 1, False, CurrentTime);
      hand->released = true;
    } else {
      // Released a tick later than the button, so that the drop still sees the key held, and
      // released at all so that the next test does not start with Control down.
      if (hand->control) XTestFakeKeyEvent(display, control, False, CurrentTime);
      XFlush(display);
      return G_SOURCE_REMOVE;
    }
    // Xlib buffers the injected events; without the flush they could wait there until something
    // else sends them.
    XFlush(display);
    return G_SOURCE_CONTINUE;
  }
};

class GtkDragAndDropTest : public PGtkTestFixture {
 protected:
  void SetUp() override {
    PGtkTestFixture::SetUp();
    mWindow = new NimUIWindow(0x1000, NimSys::FourCharCode("drag"));
    mWindow->SetContentSize(400, 200);
    mWindow->MoveTo(NimUIPoint{50.0, 50.0});
    // The frames give top, left, bottom, right: two squares of 100 by 100 on the same height, with
    // a gap of 100 between them.
    mSource = new SourcePane(mWindow->GetRootPane(), NimUIRect{20, 20, 120, 120});
    mTarget = new TargetPane(mWindow->GetRootPane(), NimUIRect{20, 220, 120, 320});
    mSource->Show();
    mTarget->Show();
    ASSERT_TRUE(ShowAndWait(mWindow));
  }

  // Adds half of the widget's allocated size to its screen origin, because the injected pointer
  // events take screen coordinates.
  static void CentreOf(NimUIPane* pane, int* x, int* y) {
    GtkWidget* widget = WidgetOf(pane);
    PGtkPaneImp::WidgetScreenOrigin(widget, x, y);
    *x += gtk_widget_get_allocated_width(widget) / 2;
    *y += gtk_widget_get_allocated_height(widget) / 2;
  }

  // Presses on the source, moves past the drag threshold and lets the hand carry it on.
  void Drag(Hand* hand) {
    int sx = 0;
    int sy = 0;
    CentreOf(mSource, &sx, &sy);
    int tx = 0;
    int ty = 0;
    CentreOf(mTarget, &tx, &ty);
    // Multiplies before dividing, so the steps stay even and i == 8 lands exactly on the target's
    // centre. With centres 200 apart, x grows by 25 a step.
    for (int i = 1; i <= 8; ++i) hand->path.emplace_back(sx + (tx - sx) * i / 8, sy + (ty - sy) * i / 8);
    // One more point on the target, so both points visited with Control held lie on it.
    hand->path.emplace_back(tx + 2, ty + 2);
    MovePointer(sx, sy);
    PressButton(1, true);
    // Has to be set before the move that starts the drag: from then on the drag's own loop is in
    // charge, and only sources already added can end it.
    const guint step = g_timeout_add(40, Hand::Step, hand);
    MovePointer(sx + 10, sy);
    // The source hears of the end of each drag, cancelled or not, so its record is the sign to
    // wait for.
    ASSERT_TRUE(WaitUntil([&] { return !mSource->finished.empty(); }));
    // The hand lets go of Control after the drop.
    WaitUntil([&] { return g_main_context_find_source_by_id(nullptr, step) == nullptr; });
  }

  NimUIWindow* mWindow = nullptr;
  SourcePane* mSource = nullptr;
  TargetPane* mTarget = nullptr;
};

TEST_F(GtkDragAndDropTest, AMoveBetweenTwoPanesCarriesTheTextAndTellsBothSides) {
  Hand hand;
  Drag(&hand);
  ASSERT_EQ(1u, mTarget->dropped.size());
  EXPECT_EQ(u"job-17.pdf", mTarget->dropped[0]);
  EXPECT_EQ(kMove, mTarget->actions[0]);
  EXPECT_EQ(mSource, mTarget->source);
  EXPECT_EQ(1, mTarget->enters);
  // A drop ends the visit without a DragLeave, so a target has to clean up in Drop as well.
  EXPECT_EQ(0, mTarget->leaves);
  EXPECT_EQ((std::vector<int32_t>{kMove}), mSource->finished);
  EXPECT_EQ(mTarget, mSource->droppedOn);
}

TEST_F(GtkDragAndDropTest, ControlHeldAtTheDropMakesACopy) {
  Hand hand;
  hand.control = true;
  Drag(&hand);
  ASSERT_EQ(1u, mTarget->actions.size());
  EXPECT_EQ(kCopy, mTarget->actions[0]);
  EXPECT_EQ((std::vector<int32_t>{kCopy}), mSource->finished);
}

TEST_F(GtkDragAndDropTest, EscapeCancelsTheDrag) {
  Hand hand;
  hand.escape = true;
  Drag(&hand);
  EXPECT_TRUE(mTarget->dropped.empty());
  // 0 stands for no action; the source is still told, exactly once.
  EXPECT_EQ((std::vector<int32_t>{0}), mSource->finished);
  // Waited for, because the target's leave may come after the source has been told.
  ASSERT_TRUE(WaitUntil([&] { return mTarget->leaves == 1; }));
}

TEST(DragActionTest, ActionsMapBothWays) {
  EXPECT_EQ(kMove | kCopy, PGtkDropTarget::ActionsFromGdk(
                               static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK)));
  // The framework has no counterpart for a link, so it is dropped from a set, and alone it gives
  // 0.
  EXPECT_EQ(0, PGtkDropTarget::ActionsFromGdk(GDK_ACTION_LINK));
  EXPECT_EQ(GDK_ACTION_COPY, PGtkDropTarget::GdkFromAction(kCopy));
  EXPECT_EQ(GDK_ACTION_MOVE, PGtkDropTarget::GdkFromAction(kMove));
  EXPECT_EQ(0, PGtkDropTarget::GdkFromAction(0));
  EXPECT_EQ(kCopy, PGtkDragSourceImp::PerformedAction(true, GDK_ACTION_COPY));
  EXPECT_EQ(kMove, PGtkDragSourceImp::PerformedAction(true, GDK_ACTION_MOVE));
  // With false as the first argument the result is 0 even for a move, so the source does not take
  // its data as moved.
  EXPECT_EQ(0, PGtkDragSourceImp::PerformedAction(false, GDK_ACTION_MOVE));
  EXPECT_EQ(0, PGtkDragSourceImp::PerformedAction(true, GDK_ACTION_LINK));
}
}  // namespace
