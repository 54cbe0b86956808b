#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/pane/NimUIPaneContaining.h"

class NimUIClickTrackGroup;
class NimUIDrawing;

// A row (orientation 1) or column (any other value) of container views with draggable dividers
// between them ('splv'). Dragging a divider gives the change to its two neighbours, each keeping
// at least its minimum size; resizing the split view shares the difference by the views'
// weights, so views of weight 0 keep the size the user gave them. The views' sizes and collapsed
// flags are kept in the window's preferences under the pane's id. Broadcasts 'pval' after every
// layout of the views and 'pvlu' after each step of a user's drag.
// Restoring takes the saved sizes and collapsed flags only when one was saved for each view; the
// next layout uses them.
class NimUIPaneSplitView : public NimUIPaneContaining {
 public:
  static constexpr int32_t kSideBySide = 1;
  static constexpr int32_t kStacked = 0;
  // Resize kinds of views.
  static constexpr int32_t kFlexible = 0;
  // Keeps its minimum size.
  static constexpr int32_t kNatural = 1;
  // Keeps its current size.
  static constexpr int32_t kFixed = 2;

  NimUIPaneSplitView(NimUIPane* superPane, uint32_t id, int32_t orientation);
  ~NimUIPaneSplitView() override;

  uint32_t GetPaneKind() const override;
  void RestoreState() override;
  void SaveState() override;
  void CalcMinimumSize(int32_t* width, int32_t* height) override;
  void DoLayout() override;
  void Draw(const NimUIRect& updateRect) override;
  void MouseButton(const NimUIMouseRecord& mouse) override;
  void MouseMove(const NimUIMouseRecord& mouse) override;
  // Draws the framework's "DividerKnob" image centred in the divider; nothing without it.
  virtual void DrawDivider(NimUIDrawing* drawing, const NimUIRect& rect);

  // The view becomes a sub-pane of the split view when it is not one yet.
  void InsertView(int32_t index, NimUIPaneContaining* view, int32_t weight);
  void AppendView(NimUIPaneContaining* view, int32_t weight) { InsertView(CountViews(), view, weight); }
  // Moves a divider as the user would and keeps the sizes that result.
  void SetDividerPosition(int32_t divider, int32_t position);
  // The leading edge of the divider; -1 for an index outside 0 to the view count - 1.
  int32_t GetDividerPosition(int32_t divider) const;
  void MoveDivider(int32_t divider, int32_t position);
  // The position the divider may take nearest to the one proposed; -1 for an index outside 0 to
  // the view count - 2.
  int32_t ConstrainDividerPosition(int32_t divider, int32_t position);

  int32_t GetOrientation() const { return mOrientation; }
  int32_t CountViews() const { return static_cast<int32_t>(mViews.size()); }
  NimUIPaneContaining* GetView(int32_t index) const;
  int32_t GetViewSize(int32_t index) const;
  int32_t GetRememberedSize(int32_t index) const;
  int32_t GetDividerWidth() const { return mDividerWidth; }
  // The divider's rectangle in the split view's coordinates.
  NimUIRect GetDividerRect(int32_t divider) const;
  void SetCollapsible(int32_t index, bool collapsible);
  bool IsCollapsed(int32_t index) const;
  NimUIClickTrackGroup* GetTrackers() const { return mTrackers.get(); }

 private:
  struct Item {
    int32_t minimum;
    int32_t preferred;
    int32_t weight;
    // A collapsed view keeps its extent of 0: it takes no share of what is left over.
    bool collapsed;
  };
  // The sizes that share the available space among the items by their weights.
  static std::vector<int32_t> Distribute(const std::vector<Item>& items, int32_t available);

  bool SideBySide() const { return mOrientation == kSideBySide; }
  int32_t Length() const;
  int32_t Across() const;
  int32_t MinimumOf(int32_t index);
  bool IsFlexible(int32_t index) const;
  bool IsValid(int32_t index) const { return index >= 0 && index < CountViews(); }
  void PlaceViews(bool showAndHide);
  // A move of a divider towards a collapsible neighbour collapses it, one away from a collapsed
  // neighbour opens it; false when the divider stays where it is. Adjusts the items and the space
  // left of the divider.
  bool CollapseOrExpand(int32_t divider, int32_t current, int32_t target, std::vector<Item>* items, int32_t* leftSpace);
  void RememberSizes() { mRemembered = mSizes; }
  void RebuildTrackers();
  // The divider's position under the mouse, the divider centred on it.
  int32_t PositionAt(const NimUIMouseRecord& mouse) const;

  int32_t mOrientation;
  bool mLiveResize;
  int32_t mSharedResizeMode;
  std::vector<NimUIPaneContaining*> mViews;
  std::vector<int32_t> mSizes;
  std::vector<int32_t> mWeights;
  std::vector<int32_t> mResizeKinds;
  std::vector<bool> mCollapsible;
  std::vector<bool> mCollapsed;
  int32_t mTotalWeight;
  std::vector<int32_t> mRemembered;
  int32_t mDividerWidth;
  std::unique_ptr<NimUIClickTrackGroup> mTrackers;
};
