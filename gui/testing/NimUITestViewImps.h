#pragma once

#include <cstdint>
#include <vector>

#include "gui/testing/NimUITestImps.h"
#include "gui/view/NimUIPaneListHeaderImp.h"
#include "gui/view/NimUIViewImpFactory.h"

// A headless header control that keeps what a desktop header control keeps and acts on the user
// as one does: a click on another sortable item selects it, a click on the selected item flips its
// direction, a divider drag ends with the width raised to the minimum, and while the header's
// sizing mode is not 0 no divider drag starts. Titles measure 7 pixels a character; the control is
// 24 pixels high.
class NimUITestListHeaderImp : public NimUITestPaneImp, public NimUIPaneListHeaderImp {
 public:
  static constexpr int32_t kHeight = kTextHeight + 4;
  // The cursors over a divider: resizing, or the arrow when the header sizes its columns itself.
  static constexpr int32_t kResizeCursor = 12;
  static constexpr int32_t kArrowCursor = 1;

  explicit NimUITestListHeaderImp(NimUIPane* pane) : NimUITestPaneImp(pane), NimUIPaneListHeaderImp(pane) {}

  bool Create(NimUIPane* superPane, const NimUIRect& frame) override;
  void RemoveAllItems() override;
  void InsertItem(int32_t index, const NimUIListHeaderItem& item) override;
  void RemoveItem(int32_t index) override;
  void SetSelectedItem(int32_t index) override { mSelected = index; }
  void SetItem(int32_t index, const NimUIListHeaderItem& item) override;
  int32_t GetSelectedItem() const override { return mSelected; }
  NimUIListHeaderItem GetItem(int32_t index) const override;
  int32_t GetItemPreferredWidth(int32_t index) const override;
  void GetBestRect(NimUIRect* rect) const override;

  // The user's actions. A click on an item the control does not have does nothing; whether the
  // control acted.
  bool UserClickItem(int32_t index);
  // A divider drag that leaves the item at the width; false when the control refuses to start it.
  bool UserDragDivider(int32_t index, int32_t width);
  int32_t GetDividerCursor() const;

  NimUIPane* GetCreatedIn() const { return mCreatedIn; }
  int32_t CountItems() const { return static_cast<int32_t>(mItems.size()); }
  int32_t GetSetItemCount() const { return mSetItemCount; }

 private:
  bool HasItem(int32_t index) const { return index >= 0 && index < CountItems(); }

  NimUIPane* mCreatedIn = nullptr;
  std::vector<NimUIListHeaderItem> mItems;
  int32_t mSelected = -1;
  int32_t mSetItemCount = 0;
};

class NimUITestViewImpFactory : public NimUIViewImpFactory {
 public:
  NimUIPaneImp* CreateListHeaderImp(NimUIPane* pane) override { return new NimUITestListHeaderImp(pane); }
};
