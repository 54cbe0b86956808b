#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/pane/NimUIPane.h"

class NimUIPanePopupMenuImp;

// A popup menu ('popm'): a list of texts of which one is chosen, with separators (empty texts)
// and disabled entries that cannot be chosen. The user's choice broadcasts 'pvlu' then 'pval'; a
// choice by program 'pval' only.
class NimUIPanePopupMenu : public NimUIPane {
 public:
  NimUIPanePopupMenu(NimUIPane* superPane, uint32_t id);

  uint32_t GetPaneKind() const override;
  void ValueEdited() override;

  void SetItems(const std::vector<std::u16string>& texts);
  std::vector<std::u16string> GetItems() const;
  void SetItemEnabled(int32_t index, bool enabled);
  bool IsItemEnabled(int32_t index) const;
  // Nothing for the current index or a disabled entry.
  void SetSelectedIndex(int32_t index);
  int32_t GetSelectedIndex() const;

 private:
  NimUIPanePopupMenuImp* mMenuImp;
};
