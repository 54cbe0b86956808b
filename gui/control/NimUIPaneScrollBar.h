#pragma once

#include <cstdint>

#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIScrollingControl.h"

class NimUIPaneScrollBarImp;

// A native scroll bar that mirrors the scroll state of a target pane (its image against its
// frame) and reports the user's scrolling as 'scrh' (horizontal) or 'scrv' (vertical) with the new
// position; the target listens to the bar and scrolls its image there, the bar listens to the
// target's 'pgeo' and follows it. A vertical bar makes its target scroll with the wheel. A target
// that goes before the bar is forgotten.
class NimUIPaneScrollBar : public NimUIPane, public NimUIScrollingControl {
 public:
  static constexpr int32_t kHorizontal = 0;
  static constexpr int32_t kVertical = 1;
  // ScrollBy kinds.
  static constexpr int32_t kLineUp = 0;
  static constexpr int32_t kLineDown = 1;
  static constexpr int32_t kPageUp = 2;
  static constexpr int32_t kPageDown = 3;
  static constexpr int32_t kToStart = 4;
  static constexpr int32_t kToEnd = 5;

  NimUIPaneScrollBar(NimUIPane* superPane, uint32_t id, int32_t orientation);
  ~NimUIPaneScrollBar() override;

  uint32_t GetPaneKind() const override;
  // Broadcasts 'scrh' or 'scrv' with the position.
  void ValueEdited() override;
  // 'pgeo' from the target updates the bar.
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;
  // Keys reaching the bar are the target's.
  bool HandleKey(const NimUIKeyRecord& key) override;
  NimUIPane* GetScrolledPane() const override { return GetTarget(); }

  // The pane the bar scrolls; null detaches. Not the commander's target in the command chain,
  // which these names hide here.
  void SetTarget(NimUIPane* target);
  NimUIPane* GetTarget() const;
  void UpdateFromTarget();
  void GetState(int32_t* total, int32_t* page, int32_t* position) const;
  // Negative extents count as 0; the position is 0 unless the page is smaller than the total.
  void SetState(int32_t total, int32_t page, int32_t position);
  void ScrollBy(int32_t kind);
  void SetStep(int32_t lineStep) { mLineStep = lineStep; }
  int32_t GetStep() const { return mLineStep; }
  void SetPageStep(int32_t pageStep) { mPageStep = pageStep; }
  int32_t GetPageStep() const { return mPageStep; }
  int32_t GetScrollUnit() const { return mScrollUnit; }
  int32_t GetOrientation() const { return mOrientation; }
  bool IsVertical() const { return mOrientation == kVertical; }

 private:
  NimUIPane* mTarget;
  // The target as the broadcaster the bar listens to, kept while it is alive: the bar compares
  // against it to learn whether the target still exists.
  NimSys::Broadcaster* mTargetBroadcaster;
  int32_t mOrientation;
  int32_t mLineStep;
  int32_t mPageStep;
  int32_t mScrollUnit;
  NimUIPaneScrollBarImp* mScrollBarImp;
};
