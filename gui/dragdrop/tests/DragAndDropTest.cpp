/*
 * Runs whole drags inside one process: a source pane offers a text and its own address, a scripted
 * platform drag source plays the hover and the drop, and a target pane records what it was told. A
 * drag test sets the switches of the two panes and a NimUITestDrop, starts the drag through
 * NimUIDragSource::StartFromPane and compares the recorded calls with the returned action. The
 * script has to be set before the drag starts. Other cases call the drop target, the clipboard,
 * the gesture test or the application directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/cursor/NimUIDragManager.h"
#include "gui/dragdrop/NimUIClipboard.h"
#include "gui/dragdrop/NimUIDragParameter.h"
#include "gui/dragdrop/NimUIDragSource.h"
#include "gui/dragdrop/NimUIDragStartParameter.h"
#include "gui/dragdrop/NimUIDropParameter.h"
#include "gui/dragdrop/NimUIDropTarget.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/dragdrop/NimUIPointerMimeData.h"
#include "gui/dragdrop/NimUIStringMimeData.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/testing/NimUITestRepeaterImps.h"
#include "gui/testing/NimUITestTransferImps.h"
#include "gui/tracker/ClickAndHoldHelper.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
constexpr int32_t kMove = kNimUIDragActionMove;
constexpr int32_t kCopy = kNimUIDragActionCopy;

// A pane that offers a text (and itself as a frame pointer) when asked to start a drag, and
// remembers how its drags ended.
class SourcePane : public NimUIPaneContaining {
 public:
  SourcePane(NimUIPane* super, const NimUIRect& frame) : NimUIPaneContaining(super, frame) {}
  void SetupDrag(NimUIDragStartParameter* drag) override {
    // Recorded before the check of offers, so a pane that declines still shows that it was asked,
    // and at which point.
    setupPoints.push_back(drag->GetPoint());
    if (!offers) return;
    auto* map = new NimUIMimeDataMap;
    map->Put(new NimUIStringMimeData(u"job.pdf"));
    map->Put(new NimUIPointerMimeData<SourcePane>(this));
    // The start parameter owns the map from here on, and the map owns its two items.
    drag->SetMimeData(map);
    drag->SetActions(actions);
  }
  void DragFinished(int32_t action, NimUIPane* dropPane) override {
    finished.push_back(action);
    finishedOn.push_back(dropPane);
    // Captured inside the call, because the drag manager no longer names a source once the drag
    // has returned.
    sourceDuringFinish = NimUIDragManager::Get()->GetDragSourcePane();
  }
  bool offers = true;
  int32_t actions = kMove | kCopy;
  std::vector<NimUIPoint> setupPoints;
  std::vector<int32_t> finished;
  std::vector<NimUIPane*> finishedOn;
  NimUIPane* sourceDuringFinish = nullptr;
};

// A pane that takes texts; it can narrow the actions, refuse late or fail the drop.
class TargetPane : public NimUIPaneContaining {
 public:
  // Without this setting the pane is not treated as a drop target and gets none of the calls
  // below.
  TargetPane(NimUIPane* super, const NimUIRect& frame) : NimUIPaneContaining(super, frame) { SetAcceptsDrops(true); }
  bool DragEnter(NimUIDragParameter* drag) override {
    log.push_back("enter");
    return Wants(drag);
  }
  bool DragOver(NimUIDragParameter* drag) override {
    log.push_back("over");
    sources.push_back(drag->GetDragSourcePane());
    // Wants stands first, so the drag's actions are narrowed by the mask even when refuseOver
    // makes the answer no.
    return Wants(drag) && !refuseOver;
  }
  void DragLeave() override { log.push_back("leave"); }
  bool Drop(NimUIDropParameter* drop) override {
    log.push_back("drop");
    dropAction = drop->GetAction();
    dropPoint = drop->GetPoint();
    NimUIStringMimeData text;
    // The text is rebuilt from its bytes, as data from another program would be. Get is not
    // checked for null because Wants has already required this type during the hover.
    text.SetData(drop->GetMimeDataMap()->Get(NimUIStringMimeData::kMimeType)->GetData());
    received = text.GetText();
    // The deletion comes before the pointer item is read. With this switch on, the drag manager
    // has no source left, so SetData below takes no address and frameReceived is null.
    if (deleteSource) {
      delete drop->GetDragSourcePane();
      sourceAfterDelete = NimUIDragManager::Get()->GetDragSourcePane();
    }
    if (NimUIMimeData* pointer = drop->GetMimeDataMap()->Get(NimUIPointerMimeDataBase::kMimeType)) {
      NimUIPointerMimeData<SourcePane> frame;
      // SetData compares the address with the drag manager's current source, so this works only
      // while the drag of that pane is running.
      frame.SetData(pointer->GetData());
      frameReceived = frame.GetPointer();
    }
    return !failDrop;
  }
  bool AutoScroll(const NimUIPoint&) override {
    scrollTimes.push_back(NimUITestClock::Now());
    return true;
  }
  // Testing the actions also changes them: RestrictActions removes those outside the mask and
  // returns false when none is left. With mask kCopy, an offer of move and copy becomes copy
  // alone.
  bool Wants(NimUIDragParameter* drag) {
    return drag->GetMimeDataMap()->Contains(NimUIStringMimeData::kMimeType) && drag->RestrictActions(mask);
  }

  int32_t mask = kMove | kCopy;
  bool refuseOver = false;
  bool failDrop = false;
  bool deleteSource = false;
  NimUIPane* sourceAfterDelete = nullptr;
  std::vector<std::string> log;
  std::vector<NimUIPane*> sources;
  // Stays -1 until a drop arrives, because 0 is a real value that means no action.
  int32_t dropAction = -1;
  NimUIPoint dropPoint;
  std::u16string received;
  SourcePane* frameReceived = nullptr;
  std::vector<int64_t> scrollTimes;
};

// A window with two panes that do not overlap: the source has its top at 10 and the target its top
// at 70, with the same left and right edges.
class DragAndDropTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    mWindow = new NimUIWindow(0, FourCharCode("test"));
    mWindow->Show();
    mSource = new SourcePane(mWindow->GetRootPane(), NimUIRect{10, 10, 60, 110});
    mTarget = new TargetPane(mWindow->GetRootPane(), NimUIRect{70, 10, 120, 110});
  }
  // A drag from the source pane at a local point, ending as scripted.
  int32_t DragTo(const NimUITestDrop& drop) {
    // The script must be in place first, because StartFromPane returns only when the drag is over
    // and has filled in performed.
    NimUITestDragSourceImp::SetNextDrop(drop);
    int32_t performed = -1;
    EXPECT_TRUE(NimUIDragSource::StartFromPane(mSource, NimUIPoint{5, 5}, &performed));
    return performed;
  }
  // The drop point is v 3, h 4 in the target's own coordinates.
  NimUITestDrop OnTarget(uint32_t modifiers = 0) {
    NimUITestDrop drop;
    drop.target = mTarget;
    drop.point = NimUIPoint{3, 4};
    drop.modifiers = modifiers;
    return drop;
  }

  NimUIWindow* mWindow = nullptr;
  SourcePane* mSource = nullptr;
  TargetPane* mTarget = nullptr;
};
}  // namespace

// Move wins when both actions are allowed, and Control then turns it into copy. With a single
// allowed action Control changes nothing, and with none the result is 0.
TEST(DropTarget, TheActionFollowsTheAllowedActionsAndTheControlKey) {
  struct Case {
    int32_t actions;
    uint32_t modifiers;
    int32_t expected;
  };
  for (const Case& c : std::vector<Case>{{kCopy, 0, kCopy},
                                         {kCopy, kNimUIModifierControl, kCopy},
                                         {kMove | kCopy, 0, kMove},
                                         {kMove | kCopy, kNimUIModifierControl, kCopy},
                                         {kMove, kNimUIModifierControl, kMove},
                                         {0, kNimUIModifierControl, 0}}) {
    EXPECT_EQ(c.expected, NimUIDropTarget::ChooseAction(c.actions, c.modifiers)) << c.actions << " " << c.modifiers;
  }
}

TEST_F(DragAndDropTest, ADropInThisProgramCarriesTheDataAndTellsTheSourceWhereItWent) {
  EXPECT_EQ(kCopy, DragTo(OnTarget(kNimUIModifierControl)));
  // The target is asked twice through DragOver before the drop; the sources list below shows that
  // it saw the source pane both times.
  EXPECT_EQ((std::vector<std::string>{"enter", "over", "over", "drop"}), mTarget->log);
  EXPECT_EQ(kCopy, mTarget->dropAction);
  EXPECT_EQ(3.0, mTarget->dropPoint.v);
  EXPECT_EQ(u"job.pdf", mTarget->received);
  EXPECT_EQ(mSource, mTarget->frameReceived) << "the frame pointer is good during its own drag";
  EXPECT_EQ((std::vector<NimUIPane*>{mSource, mSource}), mTarget->sources);
  EXPECT_EQ((std::vector<int32_t>{kCopy}), mSource->finished);
  EXPECT_EQ((std::vector<NimUIPane*>{mTarget}), mSource->finishedOn);
  // The source is still registered while DragFinished runs and is cleared by the time
  // StartFromPane returns.
  EXPECT_EQ(mSource, mSource->sourceDuringFinish);
  EXPECT_EQ(nullptr, NimUIDragManager::Get()->GetDragSourcePane());
  // The platform side is given the full set of actions the pane stored in SetupDrag, although this
  // drag ended as a copy.
  EXPECT_EQ(kMove | kCopy, NimUITestDragSourceImp::GetLastAllowedActions());

  // Without Control the same drag moves; a target that keeps only copy gets copy.
  EXPECT_EQ(kMove, DragTo(OnTarget()));
  mTarget->mask = kCopy;
  EXPECT_EQ(kCopy, DragTo(OnTarget()));
  // The source now allows only copy and the target only move. Nothing is left in common, so the
  // result is 0, and the source still hears of the end through the fourth entry below.
  mSource->actions = kCopy;
  mTarget->mask = kMove;
  EXPECT_EQ(0, DragTo(OnTarget()));
  EXPECT_EQ((std::vector<int32_t>{kCopy, kMove, kCopy, 0}), mSource->finished);
}

TEST_F(DragAndDropTest, ARefusedDropReportsNoActionToTheSource) {
  mTarget->failDrop = true;
  EXPECT_EQ(0, DragTo(OnTarget()));
  EXPECT_EQ((std::vector<int32_t>{0}), mSource->finished);
  EXPECT_EQ((std::vector<NimUIPane*>{mTarget}), mSource->finishedOn) << "the pane that was offered the drop";

  // A pane that no longer wants the data when it is dropped never sees the drop.
  mTarget->failDrop = false;
  mTarget->refuseOver = true;
  mTarget->log.clear();
  EXPECT_EQ(0, DragTo(OnTarget()));
  EXPECT_EQ((std::vector<std::string>{"enter", "over", "over"}), mTarget->log);
  // No drop was offered, so no pane is named, unlike the failed drop above, which still names the
  // target.
  EXPECT_EQ(nullptr, mSource->finishedOn.back());

  // A pane that does not accept drops is no target at all.
  mTarget->refuseOver = false;
  mTarget->SetAcceptsDrops(false);
  mTarget->log.clear();
  EXPECT_EQ(0, DragTo(OnTarget()));
  EXPECT_TRUE(mTarget->log.empty());
}

TEST_F(DragAndDropTest, ADropOnAnotherProgramNamesNoDropPane) {
  NimUITestDrop elsewhere;
  // The script names no target pane, so this action stands for the answer of the other program.
  elsewhere.foreignAction = kMove;
  EXPECT_EQ(kMove, DragTo(elsewhere));
  elsewhere.foreignAction = 0;
  EXPECT_EQ(0, DragTo(elsewhere));
  // DragFinished is called for the drag that ended with 0 as well.
  EXPECT_EQ((std::vector<int32_t>{kMove, 0}), mSource->finished);
  EXPECT_EQ((std::vector<NimUIPane*>{nullptr, nullptr}), mSource->finishedOn);
}

TEST_F(DragAndDropTest, ASourcePaneDeletedDuringItsDragHearsNothingMore) {
  // A pane of its own, so that the deletion leaves mSource valid. After StartFromPane returns,
  // source is dangling and must not be used.
  auto* source = new SourcePane(mWindow->GetRootPane(), NimUIRect{130, 10, 150, 110});
  mTarget->deleteSource = true;
  NimUITestDragSourceImp::SetNextDrop(OnTarget());
  int32_t performed = -1;
  EXPECT_TRUE(NimUIDragSource::StartFromPane(source, NimUIPoint{5, 5}, &performed));
  // The drop itself succeeded, so its action is returned even though the source pane is gone.
  EXPECT_EQ(kMove, performed);
  // Deleting the pane clears the drag manager's source at once, while the drop is still being
  // handled.
  EXPECT_EQ(nullptr, mTarget->sourceAfterDelete);
  EXPECT_EQ(nullptr, NimUIDragManager::Get()->GetDragSourcePane());
}

TEST_F(DragAndDropTest, TheOfferGoesUpThePaneChainUntilAPaneStoresData) {
  auto* inner = new SourcePane(mSource, NimUIRect{20, 30, 40, 60});
  inner->offers = false;
  int32_t performed = -1;
  ASSERT_TRUE(NimUIDragSource::StartFromPane(inner, NimUIPoint{5, 6}, &performed));
  ASSERT_EQ(1u, inner->setupPoints.size());
  ASSERT_EQ(1u, mSource->setupPoints.size());
  // The point is converted on its way up: inner lies at top 20, left 30 in its parent, so v 5, h 6
  // becomes v 25, h 36.
  EXPECT_EQ(25.0, mSource->setupPoints[0].v);
  EXPECT_EQ(36.0, mSource->setupPoints[0].h);
  // The pane that stored the data counts as the source, so it hears of the end, and inner, where
  // the drag began, does not.
  EXPECT_EQ(1u, mSource->finished.size());
  EXPECT_TRUE(inner->finished.empty());

  // When nobody up to the root stores data, no drag happens.
  mSource->offers = false;
  EXPECT_FALSE(NimUIDragSource::StartFromPane(inner, NimUIPoint{5, 6}, &performed));
  // Still 1 from the first drag, so an offer that nobody takes does not reach the platform drag
  // source.
  EXPECT_EQ(1, NimUITestDragSourceImp::GetDragCount());
}

TEST_F(DragAndDropTest, AStartingDragEndsPressAndHold) {
  // The press point is given in root coordinates, one pixel inside the source pane.
  ClickAndHoldHelper::Instance()->Start(
      mSource, NimUIPoint{mSource->GetRootFrame().top + 1.0, mSource->GetRootFrame().left + 1.0});
  // A script without a target is enough, since the hold has to end because a drag starts, not
  // because of where it drops.
  DragTo(NimUITestDrop());
  EXPECT_FALSE(ClickAndHoldHelper::Instance()->IsRunning());
  EXPECT_EQ(nullptr, ClickAndHoldHelper::Instance()->GetHeldPane());
}

TEST(DragSource, GestureNeedsMoreThanFourPixelsOnEitherAxis) {
  const NimUIPoint press{10, 10};
  // Here both axes differ by exactly 4, which is not yet a drag. Below, 4.5 on h alone or 4.1 on v
  // alone is enough, in either direction.
  EXPECT_FALSE(NimUIDragSource::IsDragGesture(press, NimUIPoint{14, 6}));
  EXPECT_TRUE(NimUIDragSource::IsDragGesture(press, NimUIPoint{10, 14.5}));
  EXPECT_TRUE(NimUIDragSource::IsDragGesture(press, NimUIPoint{5.9, 10}));
}

TEST_F(DragAndDropTest, HoveringAsksForAutoScrollAtMostOnceIn50Milliseconds) {
  NimUIDropTarget target(mTarget, 0);
  auto* map = new NimUIMimeDataMap;
  map->Put(new NimUIStringMimeData(u"x"));
  EXPECT_EQ(kMove, target.DragEnter(map, NimUIPoint{1, 1}, kMove | kCopy, 0));
  for (int64_t t : {30, 50, 51, 81, 102, 150}) {
    // Brings the test clock to t, so that the times AutoScroll records match the time passed to
    // DragOver.
    NimUITestClock::Advance(t - NimUITestClock::Now());
    target.DragOver(NimUIPoint{1, 1}, kMove | kCopy, 0, static_cast<uint32_t>(t));
  }
  // More than 50 milliseconds must pass between scrolls. At 50 it is too early and 51 scrolls; 81
  // comes 30 later and is skipped, 102 comes 51 later and scrolls, and 150 is only 48 after that.
  EXPECT_EQ((std::vector<int64_t>{51, 102}), mTarget->scrollTimes);
  target.DragLeave();
  // Leaving also makes the drop target let go of the data map.
  EXPECT_EQ(nullptr, target.GetMimeDataMap());
  EXPECT_EQ("leave", mTarget->log.back());
}

TEST_F(DragAndDropTest, TheClipboardNeverCarriesAFramePointer) {
  EXPECT_EQ(nullptr, NimUIClipboard::Get()->GetData());
  auto* map = new NimUIMimeDataMap;
  map->Put(new NimUIStringMimeData(u"abc"));
  map->Put(new NimUIPointerMimeData<SourcePane>(mSource));
  NimUIClipboard::Get()->SetData(map);
  NimUIMimeDataMap* read = NimUIClipboard::Get()->GetData();
  ASSERT_NE(nullptr, read);
  // Two items were put in, and only the text comes back.
  EXPECT_EQ(1, read->Count());
  EXPECT_EQ((std::vector<uint8_t>{'a', 0, 'b', 0, 'c', 0}), read->Get(NimUIStringMimeData::kMimeType)->GetData());
}

TEST_F(DragAndDropTest, TheApplicationRegistersTheFramePointerTypeOnItsFirstRun) {
  // The event is queued before Run, because it is what ends the loop; without it Run would not
  // return here.
  mApplication->PostEvent(new NimUIEvent(FourCharCode("quit")), [this](NimUIEvent*) { mApplication->Quit(); });
  mApplication->Run();
  EXPECT_EQ((std::vector<std::string>{"application/vnd.nox.pointer"}), NimUITestTransfer::GetRegisteredTypes());
}
