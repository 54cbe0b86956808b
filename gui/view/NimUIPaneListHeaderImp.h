#pragma once

#include <cstdint>

#include "gui/core/NimUIGeometry.h"
#include "gui/core/NimUIInputRecords.h"
#include "gui/view/NimUIListHeaderItem.h"

class NimUIPane;

// The list-header interface of a pane imp: the platform's header control. It keeps one item per
// visible column in item order and the selected item (the sort column's indicator, -1 for none);
// the header pane keeps everything else. The control turns the user's clicks into sort changes and
// enforces minimum widths after a divider drag, and then reports through the three callbacks
// below. In a header whose sizing mode is not 0 it starts no divider drag.
class NimUIPaneListHeaderImp {
 public:
  // The header pane the control reports to.
  explicit NimUIPaneListHeaderImp(NimUIPane* header) : mHeader(header) {}
  NimUIPaneListHeaderImp(const NimUIPaneListHeaderImp&) = delete;
  NimUIPaneListHeaderImp& operator=(const NimUIPaneListHeaderImp&) = delete;
  virtual ~NimUIPaneListHeaderImp() = default;

  // Makes the native control inside the super-pane's; false on failure.
  virtual bool Create(NimUIPane* superPane, const NimUIRect& frame) = 0;
  // The selected item becomes -1.
  virtual void RemoveAllItems() = 0;
  // A selected item at or after the index moves up by one.
  virtual void InsertItem(int32_t index, const NimUIListHeaderItem& item) = 0;
  // A selected item at or after the index moves down by one.
  virtual void RemoveItem(int32_t index) = 0;
  virtual void SetSelectedItem(int32_t index) = 0;
  // Replaces every field of the item; an index outside the items throws std::out_of_range
  // before anything changes.
  virtual void SetItem(int32_t index, const NimUIListHeaderItem& item) = 0;
  virtual int32_t GetSelectedItem() const = 0;
  // A copy with the control's current width; an index outside the items throws.
  virtual NimUIListHeaderItem GetItem(int32_t index) const = 0;
  // The width the item's title needs.
  virtual int32_t GetItemPreferredWidth(int32_t index) const = 0;
  // Mouse input the pane passes on; the native control sees its input itself.
  virtual void MouseButton(const NimUIMouseRecord&) {}
  virtual void MouseMove(const NimUIMouseRecord&) {}

 protected:
  // The user clicked a sortable item that was not the selected one, and the control selected it.
  void ItemSelected(int32_t index);
  // The user clicked the selected item, and the control flipped its sort direction.
  void SortDirectionToggled(int32_t index);
  // An item's width changed in the control (a divider drag ended) and the minimum was enforced.
  void ItemResized(int32_t index);
  NimUIPane* GetHeaderPane() const { return mHeader; }

 private:
  NimUIPane* mHeader;
};
