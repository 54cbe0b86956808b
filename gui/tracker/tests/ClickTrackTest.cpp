/*
 * Checks the tracker group with hand-made mouse records, and the press-and-hold timer with a
 * window and a test clock. The group tests compare callback logs, return values and deletion
 * counts. The hold tests send presses through the window, advance the clock by milliseconds and
 * read the holds that the test back end recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/testing/NimUITestRepeaterImps.h"
#include "gui/tracker/ClickAndHoldHelper.h"
#include "gui/tracker/NimUIClickTrackDragObject.h"
#include "gui/tracker/NimUIClickTrackGroup.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
NimUIMouseRecord Press(double v, double h, int32_t button = 0) {
  NimUIMouseRecord record;
  record.pressed = 1;
  record.v = v;
  record.h = h;
  record.button = button;
  return record;
}
// Leaves pressed and button at the record's defaults; the group takes the release path only when
// both are 0.
NimUIMouseRecord Release(double v, double h, uint32_t modifiers = 0) {
  NimUIMouseRecord record;
  record.v = v;
  record.h = h;
  record.modifiers = modifiers;
  return record;
}
NimUIMouseRecord Move(double v, double h, bool held) {
  NimUIMouseRecord record;
  record.pressed = held ? 1 : 0;
  record.v = v;
  record.h = h;
  // Move records carry button bits here, unlike press records, where 0 means the left button.
  record.button = held ? static_cast<int32_t>(kNimUIButtonBitLeft) : 0;
  return record;
}

// A tracker that writes its callbacks into a shared log.
NimUIClickTrackDragObject* Logging(const NimUIRect& rect, const std::string& name, std::vector<std::string>* log) {
  // The caller must hand the tracker to a group, which then owns it. The log is held by pointer
  // and has to outlive the callbacks.
  auto* tracker = new NimUIClickTrackDragObject(rect);
  auto entry = [log, name](const char* what) {
    return [log, name, what](const NimUIMouseRecord&) {
      log->push_back(name + " " + what);
      // Answering true lets a test tell from the group's result that a callback ran, since the
      // defaults answer false.
      return true;
    };
  };
  tracker->pressed = entry("pressed");
  tracker->released = entry("released");
  tracker->dragBegan = entry("began");
  tracker->dragMoved = entry("moved");
  tracker->dragEnded = entry("ended");
  tracker->hover = entry("hover");
  return tracker;
}
}  // namespace

TEST(ClickTrackGroup, FindAtRoundsHalvesAwayFromZeroAndTheFirstAddedWins) {
  NimUIClickTrackGroup group;
  auto* a = new NimUIClickTrackDragObject(NimUIRect{0, 0, 10, 10});
  auto* b = new NimUIClickTrackDragObject(NimUIRect{0, 0, 100, 100});
  group.Add(a);
  group.Add(b);
  struct Case {
    double v, h;
    NimUIClickTrackDragObject* expected;
  };
  // 9.5 becomes 10, still on a's bottom edge, while 10.5 becomes 11 and falls through to b. At the
  // far edge 100.4 becomes 100 and hits, 100.5 becomes 101 and misses. Below zero, -0.4 becomes 0
  // but -0.5 becomes -1, outside both.
  for (const Case& c : std::vector<Case>{{9.5, 10, a},
                                         {10.5, 5, b},
                                         {10.0, 10.0, a},
                                         {100.4, 0, b},
                                         {100.5, 0, nullptr},
                                         {-0.4, 0, a},
                                         {-0.5, 0, nullptr}}) {
    EXPECT_EQ(c.expected, group.FindAt(NimUIPoint{c.v, c.h})) << c.v << ", " << c.h;
  }
}

TEST(ClickTrackGroup, PressDragAndReleaseRunTheCallbacksInOrder) {
  std::vector<std::string> log;
  NimUIClickTrackGroup group;
  group.Add(Logging(NimUIRect{0, 0, 10, 10}, "A", &log));
  NimUIMouseRecord ended;
  group.Add(Logging(NimUIRect{20, 0, 30, 10}, "B", &log));

  EXPECT_TRUE(group.MouseButton(Press(5, 5)));
  // The point lies far outside A, yet A gets the move because the press made it the current
  // tracker.
  EXPECT_TRUE(group.MouseMove(Move(50, 50, true)));
  EXPECT_TRUE(group.MouseMove(Move(60, 50, true)));
  EXPECT_TRUE(group.MouseMove(Move(70, 50, true)));
  EXPECT_TRUE(group.MouseButton(Release(70, 50)));
  EXPECT_FALSE(group.IsDragging());
  EXPECT_EQ(nullptr, group.GetCurrent());

  EXPECT_TRUE(group.MouseButton(Press(25, 5)));
  EXPECT_TRUE(group.MouseButton(Release(25, 5)));
  EXPECT_FALSE(group.MouseButton(Release(25, 5))) << "no press is pending";
  EXPECT_FALSE(group.MouseButton(Press(5, 5, 1))) << "the right button is not tracked";
  // Hover needs no press: 25 is inside B's 20 to 30, while 15 in the next line falls in the gap
  // between A and B.
  EXPECT_TRUE(group.MouseMove(Move(25, 5, false)));
  EXPECT_FALSE(group.MouseMove(Move(15, 5, false)));

  // A press beside every tracker starts no sequence, but a drag still ends with the release.
  EXPECT_FALSE(group.MouseButton(Press(15, 5)));
  EXPECT_FALSE(group.MouseMove(Move(16, 5, true)));
  EXPECT_TRUE(group.IsDragging());
  EXPECT_FALSE(group.MouseButton(Release(16, 5)));
  EXPECT_FALSE(group.IsDragging());

  // A has no released entry, since a release after a drag runs dragEnded instead. The second
  // release, the right press and the press in the gap add nothing.
  EXPECT_EQ((std::vector<std::string>{"A pressed", "A began", "A moved", "A moved", "A ended", "B pressed",
                                      "B released", "B hover"}),
            log);
}

TEST(ClickTrackGroup, TheDragEndSeesTheReleaseAsAMoveWithTheLeftButtonHeld) {
  NimUIClickTrackGroup group;
  auto* tracker = new NimUIClickTrackDragObject(NimUIRect{0, 0, 10, 10});
  NimUIMouseRecord seen;
  tracker->dragEnded = [&seen](const NimUIMouseRecord& move) {
    seen = move;
    // False here must come back out of MouseButton, which shows that the callback's own answer is
    // passed on.
    return false;
  };
  group.Add(tracker);
  group.MouseButton(Press(5, 5));
  group.MouseMove(Move(6, 6, true));
  // Position and modifiers must come through unchanged, while pressed and button are rewritten for
  // the callback.
  EXPECT_FALSE(group.MouseButton(Release(40, 41, kNimUIModifierShift)));
  EXPECT_EQ(1, seen.pressed);
  EXPECT_EQ(40.0, seen.v);
  EXPECT_EQ(41.0, seen.h);
  EXPECT_EQ(kNimUIModifierShift, seen.modifiers);
  EXPECT_EQ(static_cast<int32_t>(kNimUIButtonBitLeft), seen.button);
}

TEST(ClickTrackGroup, ClearingInsideACallbackKeepsThatTrackerUntilItReturns) {
  struct Counted : NimUIClickTrackDragObject {
    Counted(int* deleted) : NimUIClickTrackDragObject(NimUIRect{0, 0, 10, 10}), mDeleted(deleted) {}
    // Counts deletions, so the test can tell when the group really lets its trackers go.
    ~Counted() override { ++*mDeleted; }
    int* mDeleted;
  };
  int deleted = 0;
  NimUIClickTrackGroup group;
  auto* tracker = new Counted(&deleted);
  tracker->SetParam(FourCharCode("divi"), 3);
  // Starts at -1 so that a callback that never ran is not mistaken for one that saw 0 deletions.
  int deletedDuringCallback = -1;
  long paramAfterClear = 0;
  tracker->released = [&, tracker](const NimUIMouseRecord&) {
    group.Clear();
    deletedDuringCallback = deleted;
    // Reads through the tracker after Clear, which works only because the group still holds it.
    paramAfterClear = *tracker->GetParam(FourCharCode("divi"));
    return true;
  };
  group.Add(tracker);
  group.Add(new Counted(&deleted));
  group.MouseButton(Press(5, 5));
  EXPECT_TRUE(group.MouseButton(Release(5, 5)));
  EXPECT_EQ(0, deletedDuringCallback);
  EXPECT_EQ(3, paramAfterClear);
  // Both trackers are gone once MouseButton has returned: the one whose callback ran and the one
  // that was merely in the same group.
  EXPECT_EQ(2, deleted);
  EXPECT_EQ(0, group.Count());
  EXPECT_EQ(nullptr, group.FindAt(NimUIPoint{5, 5}));
}

TEST(ClickTrackDragObject, ParametersAreSetInPlaceOrAppended) {
  NimUIClickTrackDragObject tracker(NimUIRect{});
  EXPECT_EQ(nullptr, tracker.GetParam(FourCharCode("indx")));
  tracker.SetParam(FourCharCode("indx"), 4);
  tracker.SetParam(FourCharCode("size"), -2);
  // Has to overwrite the 4. Were 7 appended as a second entry, GetParam would still find the 4
  // first.
  tracker.SetParam(FourCharCode("indx"), 7);
  ASSERT_NE(nullptr, tracker.GetParam(FourCharCode("indx")));
  EXPECT_EQ(7, *tracker.GetParam(FourCharCode("indx")));
  EXPECT_EQ(-2, *tracker.GetParam(FourCharCode("size")));
  EXPECT_FALSE(tracker.pressed(NimUIMouseRecord{})) << "callbacks do nothing until replaced";
}

namespace {
class PressAndHoldTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    mWindow = new NimUIWindow(0, FourCharCode("test"));
    mWindow->Show();
    // The two panes cover separate vertical ranges, 10 to 60 and 70 to 90, so a press can only
    // land on one of them.
    mPane = new NimUIPaneContaining(mWindow->GetRootPane(), NimUIRect{10, 20, 60, 120});
    mOther = new NimUIPaneContaining(mWindow->GetRootPane(), NimUIRect{70, 20, 90, 120});
  }
  // A left press (or release) at a pane's local point, as the platform reports it.
  void Button(NimUIPane* pane, double v, double h, bool down, uint32_t modifiers = 0, int32_t clicks = 1) {
    int32_t sv = 0;
    int32_t sh = 0;
    // The window is given screen coordinates, so the local point is converted first and the hold
    // code has to bring it back.
    NimUIClickDriver::LocalToScreen(pane, v, h, &sv, &sh);
    NimUIMouseRecord record;
    record.pressed = down ? 1 : 0;
    record.v = sv;
    record.h = sh;
    record.modifiers = modifiers;
    record.clickCount = clicks;
    if (down) {
      mWindow->DispatchMouseButton(record);
    } else {
      mWindow->DispatchMouseUp(record);
    }
  }
  const std::vector<NimUITestClickAndHoldImp::HoldRecord>& Holds() {
    // Works only with the test back end installed, because the cast gives null for another class.
    // Instance makes the helper if there is none yet, so an empty list can be read too.
    return dynamic_cast<NimUITestClickAndHoldImp*>(ClickAndHoldHelper::Instance()->GetImp())->GetHolds();
  }

  NimUIWindow* mWindow = nullptr;
  NimUIPane* mPane = nullptr;
  NimUIPane* mOther = nullptr;
};
}  // namespace

TEST_F(PressAndHoldTest, AHeldPressFiresAfterHalfASecondWithTheLocalPoint) {
  Button(mPane, 7, 9, true);
  // 499 ms is one short of the 0.5 second delay; the next step of 1 ms reaches it exactly.
  NimUITestClock::Advance(499);
  EXPECT_TRUE(Holds().empty());
  NimUITestClock::Advance(1);
  ASSERT_EQ(1u, Holds().size());
  EXPECT_EQ(mPane, Holds()[0].pane);
  EXPECT_EQ(7.0, Holds()[0].point.v);
  EXPECT_EQ(9.0, Holds()[0].point.h);
  // The button is still down, yet ten more delays pass without a second hold, because the timer is
  // started for one shot.
  NimUITestClock::Advance(5000);
  EXPECT_EQ(1u, Holds().size());
  Button(mPane, 7, 9, false);
}

TEST_F(PressAndHoldTest, OnlyAPlainSingleLeftPressOnASubPaneHolds) {
  Button(mPane, 5, 5, true);
  // Released at 300 ms, before the delay is up, so this press must leave nothing behind that fires
  // during the later waits.
  NimUITestClock::Advance(300);
  Button(mPane, 5, 5, false);
  Button(mPane, 5, 5, true, kNimUIModifierControl);
  // Twice the delay, so a hold wrongly started by the control press would have shown up. The
  // double click and the root pane press get the same wait.
  NimUITestClock::Advance(1000);
  Button(mPane, 5, 5, false);
  Button(mPane, 5, 5, true, 0, 2);
  NimUITestClock::Advance(1000);
  Button(mPane, 5, 5, false);
  // Point 150, 150 is beyond both sub-panes, so the press lands on the root pane itself.
  Button(mWindow->GetRootPane(), 150, 150, true);
  NimUITestClock::Advance(1000);
  Button(mWindow->GetRootPane(), 150, 150, false);
  EXPECT_TRUE(Holds().empty());
}

TEST_F(PressAndHoldTest, ASecondStartRestartsTheDelayForTheNewPane) {
  Button(mPane, 5, 5, true);
  NimUITestClock::Advance(400);
  // Start expects window coordinates, so the pane's root position is added to the offsets 2 and 3,
  // which must come back as the local point.
  ClickAndHoldHelper::Instance()->Start(
      mOther, NimUIPoint{mOther->GetRootFrame().top + 2.0, mOther->GetRootFrame().left + 3.0});
  NimUITestClock::Advance(400);
  // 800 ms have gone by since the first press but only 400 since the restart, so neither pane may
  // have fired. The next 100 ms complete the second delay.
  EXPECT_TRUE(Holds().empty());
  NimUITestClock::Advance(100);
  ASSERT_EQ(1u, Holds().size());
  EXPECT_EQ(mOther, Holds()[0].pane);
  EXPECT_EQ(2.0, Holds()[0].point.v);
  EXPECT_EQ(3.0, Holds()[0].point.h);
}

TEST_F(PressAndHoldTest, APaneThatGoesTakesItsHoldWithIt) {
  Button(mPane, 5, 5, true);
  // Deleted in mid-hold, with the timer running. mPane dangles from here on, so the rest of the
  // test uses mOther.
  delete mPane;
  EXPECT_EQ(nullptr, ClickAndHoldHelper::Instance()->GetHeldPane());
  NimUITestClock::Advance(1000);
  EXPECT_TRUE(Holds().empty());

  // Another pane's going leaves a hold alone.
  Button(mOther, 5, 5, true);
  // This pane is not the held one, so its deletion must leave the pending hold to fire at 500 ms.
  delete new NimUIPaneContaining(mWindow->GetRootPane(), NimUIRect{0, 0, 5, 5});
  NimUITestClock::Advance(500);
  EXPECT_EQ(1u, Holds().size());
}
