#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The popup interface of a pane imp: a native drop-down list of texts. An empty text is a
// separator, disabled from its insertion. The control keeps the selection away from disabled
// items; a choice the user commits reports ValueEdited to the pane.
class NimUIPanePopupImp {
 public:
  virtual ~NimUIPanePopupImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
  // Also forgets the selection (-1).
  virtual void RemoveAllItems() = 0;
  // A selection at or after the index moves with its item.
  virtual void InsertItems(int32_t index, const std::vector<std::u16string>& texts) = 0;
  virtual void GetItems(std::vector<std::u16string>* texts) const = 0;
  // Throws std::out_of_range for an index outside the items.
  virtual void SetItemEnabled(int32_t index, bool enabled) = 0;
  // False for an index outside the items.
  virtual bool IsItemEnabled(int32_t index) const = 0;
  virtual void SetSelectedIndex(int32_t index) = 0;
  // -1 when nothing is selected.
  virtual int32_t GetSelectedIndex() const = 0;
};
