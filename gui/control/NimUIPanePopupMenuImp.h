#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The popup-menu interface of a pane imp: the popup's twin. Empty texts are separators and are
// disabled; disabled entries can be neither chosen nor reached with the arrow keys. Unlike the
// popup it ignores an out-of-range index in SetItemEnabled, and it draws its entries as enabled
// while its own enabled flag is set, whatever its containers say.
class NimUIPanePopupMenuImp {
 public:
  virtual ~NimUIPanePopupMenuImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
  virtual void RemoveAllItems() = 0;
  virtual void InsertItems(int32_t index, const std::vector<std::u16string>& texts) = 0;
  virtual void GetItems(std::vector<std::u16string>* texts) const = 0;
  virtual void SetItemEnabled(int32_t index, bool enabled) = 0;
  virtual bool IsItemEnabled(int32_t index) const = 0;
  virtual void SetSelectedIndex(int32_t index) = 0;
  virtual int32_t GetSelectedIndex() const = 0;
};
