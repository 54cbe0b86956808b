#pragma once

#include <cstdint>

#include "gui/pane/NimUIPaneContaining.h"

class NimUIPaneScrollBar;
class NimUIScrollViewLayout;

// A container ('scrv') that scrolls a content pane with a horizontal and a vertical bar and keeps
// an optional header above it in step horizontally. Bars in automatic mode come and go as the
// content's image outgrows or fits the view; the view also scrolls on the paging and arrow keys,
// on the wheel and during drags near the content's edges.
class NimUIPaneScrollView : public NimUIPaneContaining {
 public:
  // Bar modes.
  static constexpr int32_t kBarAutomatic = 0;
  static constexpr int32_t kBarAlways = 1;
  static constexpr int32_t kBarNever = 2;

  NimUIPaneScrollView(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description = nullptr);

  uint32_t GetPaneKind() const override;
  // A layout asked for while one runs is run once more after it.
  void DoLayout() override;
  bool MouseWheel(const NimUIWheelRecord& wheel) override;
  // `point` is in the view's image coordinates.
  bool AutoScroll(const NimUIPoint& point) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;
  // Page Up, Page Down, End, Home and the arrows move the bars; with any modifier the key is the
  // pane's.
  bool HandleKey(const NimUIKeyRecord& key) override;

  // With `attachBars` both bars scroll the content; otherwise the content drives them itself.
  void SetContainer(NimUIPane* content, bool attachBars);
  NimUIPane* GetContainer() const { return mContent; }
  void SetHeaderPane(NimUIPane* header);
  NimUIPane* GetHeaderPane() const { return mHeader; }
  // The horizontal bar's mode; nothing for an unknown mode.
  void SetScrollBarMode(int32_t mode);
  int32_t GetScrollBarMode() const { return mHorizontalMode; }
  NimUIPaneScrollBar* GetHorizontalBar() const { return mHorizontalBar; }
  NimUIPaneScrollBar* GetVerticalBar() const { return mVerticalBar; }
  NimUIScrollViewLayout* GetScrollViewLayout() const { return mLayout; }

 private:
  static bool IsNeeded(NimUIPaneScrollBar* bar);
  // Moves a bar by its line step towards the start or the end, within its range; whether it moved.
  static bool StepBar(NimUIPaneScrollBar* bar, bool towardsStart);

  int32_t mHorizontalMode;
  int32_t mVerticalMode;
  bool mHorizontalNeeded;
  bool mVerticalNeeded;
  bool mInLayout;
  bool mLayoutAgain;
  int32_t mHeaderOffset;
  NimUIPane* mHeader;
  NimUIPane* mContent;
  NimUIPaneScrollBar* mHorizontalBar;
  NimUIPaneScrollBar* mVerticalBar;
  // Owned by the pane as its layout.
  NimUIScrollViewLayout* mLayout;
};
