/*
 * Checks a scroll bar by itself and when it is tied to a pane that it scrolls. With a target the
 * two keep each other in step: the user's scrolling moves the target's image, and the target's own
 * scrolling, resizing and step changes come back to the bar. The link runs through listeners on
 * both sides, so it has to be undone whether the target is detached or deleted first. Positions
 * stay between 0 and the total minus the page.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/control/tests/ControlTestWindow.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/testing/BroadcastRecorder.h"
#include "sysframework/broadcast/BroadcastParameter.h"

using NimSys::FourCharCode;

namespace {
// Bundles the three numbers of a bar so that one comparison covers them all.
struct State {
  int32_t total;
  int32_t page;
  int32_t position;
  bool operator==(const State& other) const {
    return total == other.total && page == other.page && position == other.position;
  }
};

State StateOf(NimUIPaneScrollBar* bar) {
  State state{};
  bar->GetState(&state.total, &state.page, &state.position);
  return state;
}

// Remembers the position the last 'scrh' or 'scrv' carried.
class PositionListener : public NimSys::Listener {
 public:
  bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter* parameter) override {
    // Other messages may carry another kind of parameter or none. The cast then gives null and the
    // message is passed over.
    auto* value = dynamic_cast<NimSys::BroadcastSingleParameter<int32_t>*>(parameter);
    if (value != nullptr && (message == FourCharCode("scrh") || message == FourCharCode("scrv"))) {
      lastMessage = message;
      lastPosition = value->GetValue();
    }
    return true;
  }
  uint32_t lastMessage = 0;
  // Starts at -1, which is no valid position, so that silence can be told from a reported 0.
  int32_t lastPosition = -1;
};

class ScrollBarTest : public ControlTest {
 protected:
  NimUIPaneScrollBar* Bar(int32_t orientation) { return new NimUIPaneScrollBar(mRoot, 0, orientation); }
  static NimUITestScrollBarImp* ImpOf(NimUIPaneScrollBar* bar) {
    return dynamic_cast<NimUITestScrollBarImp*>(bar->GetImp());
  }
};

TEST_F(ScrollBarTest, ScrollingMovesByStepsAndPagesWithinTheRangeTheControlKeeps) {
  NimUIPaneScrollBar* bar = Bar(NimUIPaneScrollBar::kVertical);
  EXPECT_EQ(FourCharCode("scrb"), bar->GetPaneKind());
  EXPECT_EQ(mRoot, ImpOf(bar)->GetCreatedIn());
  // The furthest position is the total minus the page, 500 - 200 = 300.
  bar->SetState(500, 200, 0);
  bar->SetPageStep(200);
  struct Step {
    int32_t kind;
    int32_t position;
  };
  // Each row starts where the last one ended. A line is 10 and a page 200: 300 - 10 = 290, then
  // 290 - 200 = 90, and the next page up would reach -110 but stops at 0. The unknown kind 99
  // leaves the position at 10.
  const Step steps[] = {{NimUIPaneScrollBar::kToEnd, 300},   {NimUIPaneScrollBar::kLineDown, 300},
                        {NimUIPaneScrollBar::kLineUp, 290},  {NimUIPaneScrollBar::kPageUp, 90},
                        {NimUIPaneScrollBar::kPageUp, 0},    {NimUIPaneScrollBar::kPageDown, 200},
                        {NimUIPaneScrollBar::kToStart, 0},   {NimUIPaneScrollBar::kLineUp, 0},
                        {NimUIPaneScrollBar::kLineDown, 10}, {99, 10}};
  for (const Step& step : steps) {
    bar->ScrollBy(step.kind);
    EXPECT_EQ((State{500, 200, step.position}), StateOf(bar)) << "kind " << step.kind;
  }
  EXPECT_TRUE(bar->IsEnabled());

  // A page that covers the total disables the bar and keeps the position at 0.
  bar->SetState(100, 150, 40);
  EXPECT_EQ((State{100, 150, 0}), StateOf(bar));
  EXPECT_FALSE(bar->GetEnabledFlag());
  // A negative total or page counts as 0, which leaves no room for the position 3.
  bar->SetState(-5, -1, 3);
  EXPECT_EQ((State{0, 0, 0}), StateOf(bar));
}

TEST_F(ScrollBarTest, ABarMirrorsItsTargetAndTheTargetFollowsTheUsersScrolling) {
  auto* target = new NimUIPaneContaining(mRoot, NimUIRect{0, 0, 100, 150});
  // The size is given width first, so the image is 500 high in a frame 100 high. That makes the
  // total 500 and the page 100 for a vertical bar.
  target->SetImageSize(150, 500);
  NimUIPaneScrollBar* bar = Bar(NimUIPaneScrollBar::kVertical);
  PositionListener heard;
  bar->AddListener(&heard);
  bar->SetTarget(target);
  EXPECT_EQ(target, bar->GetTarget());
  EXPECT_EQ(target, bar->GetScrolledPane());
  EXPECT_TRUE(target->WheelScrolls());
  EXPECT_EQ((State{500, 100, 0}), StateOf(bar));
  EXPECT_EQ(100, bar->GetPageStep());
  EXPECT_EQ(10, bar->GetStep());

  ImpOf(bar)->UserScroll(NimUITestScrollBarImp::kUserPageDown);
  EXPECT_EQ(FourCharCode("scrv"), heard.lastMessage);
  EXPECT_EQ(100, heard.lastPosition);
  // The image moves against the bar: position 100 puts its top at -100.
  EXPECT_EQ(-100, target->GetImageRect().top);
  // Dragging to 450 is held at 500 - 100 = 400, and listeners are told the limited position.
  ImpOf(bar)->UserScroll(NimUITestScrollBarImp::kUserTrack, 450);
  EXPECT_EQ(400, heard.lastPosition);
  EXPECT_EQ(-400, target->GetImageRect().top);

  // The target's own scrolling and resizing reach the bar.
  target->ScrollImageTo(0, 120);
  EXPECT_EQ((State{500, 100, 120}), StateOf(bar));
  target->SetFrame(NimUIRect{0, 0, 50, 150});
  // Halving the frame's height halves the page and the page step. Position 120 still fits below
  // 500 - 50 = 450 and is kept.
  EXPECT_EQ((State{500, 50, 120}), StateOf(bar));
  EXPECT_EQ(50, bar->GetPageStep());

  bar->SetTarget(nullptr);
  EXPECT_FALSE(target->WheelScrolls());
  // Both directions are checked, since a listener left on either side would keep the two tied
  // together.
  EXPECT_FALSE(target->HasListener(bar));
  EXPECT_FALSE(bar->HasListener(target));
}

TEST_F(ScrollBarTest, UnusableStepsAndUnitsOfTheTargetGiveWayToTheDefaults) {
  auto* target = new NimUIPaneContaining(mRoot, NimUIRect{0, 0, 100, 150});
  target->SetImageSize(600, 100);
  NimUIPaneScrollBar* bar = Bar(NimUIPaneScrollBar::kHorizontal);
  // The first argument is the horizontal one, so this bar gets the step 0 and the unit 70000. They
  // are replaced by 10 and 1, not by the vertical values 25 and 3.
  target->SetScrollSteps(0, 25);
  target->SetScrollUnits(70000, 3);
  bar->SetTarget(target);
  // Unlike a vertical bar, a horizontal one does not make its target scroll with the wheel.
  EXPECT_FALSE(target->WheelScrolls());
  EXPECT_EQ((State{600, 150, 0}), StateOf(bar));
  EXPECT_EQ(10, bar->GetStep());
  EXPECT_EQ(1, bar->GetScrollUnit());
  // A usable step set after the bar was attached replaces the default without a new SetTarget.
  target->SetScrollSteps(30, 25);
  EXPECT_EQ(30, bar->GetStep());
}

TEST_F(ScrollBarTest, KeysReachingTheBarAreTheTargets) {
  auto* target = new NimUIPaneContaining(mRoot, NimUIRect{0, 0, 100, 150});
  target->SetImageSize(150, 500);
  NimUIPaneScrollBar* bar = Bar(NimUIPaneScrollBar::kVertical);
  NimUIKeyRecord down;
  down.keyCode = kNimUIKeyDown;
  // Without a target the bar leaves the key to others.
  EXPECT_FALSE(bar->HandleKey(down));
  bar->SetTarget(target);
  EXPECT_TRUE(bar->HandleKey(down));
  EXPECT_EQ(-10, target->GetImageRect().top);
  // The key scrolls the target, and the bar's position follows from that.
  EXPECT_EQ(10, StateOf(bar).position);
}

TEST_F(ScrollBarTest, ATargetThatGoesFirstIsForgotten) {
  auto* target = new NimUIPaneContaining(mRoot, NimUIRect{0, 0, 100, 150});
  NimUIPaneScrollBar* bar = Bar(NimUIPaneScrollBar::kVertical);
  bar->SetTarget(target);
  // The bar is still attached here, so it has to drop its pointer when the target goes.
  delete target;
  EXPECT_EQ(nullptr, bar->GetTarget());
  NimUIKeyRecord down;
  down.keyCode = kNimUIKeyDown;
  EXPECT_FALSE(bar->HandleKey(down));
  // From here on the bar has no target, and neither an update nor its own deletion may reach for
  // the old one.
  bar->UpdateFromTarget();
  delete bar;
}
}  // namespace
