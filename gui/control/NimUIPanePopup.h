#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/pane/NimUIPane.h"

class NimUIPanePopupImp;

// The drop-down choice ('popp'): texts, each with a 32-bit value, one of them selected. Selecting
// by program broadcasts 'pval'; a choice of the user 'pvlu' and then 'pval'.
class NimUIPanePopup : public NimUIPane {
 public:
  // The form descriptions name with 'clsf'.
  static NimUIPane* Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  NimUIPanePopup(NimUIPane* superPane, uint32_t id);
  // The items come from the 'menu' list of the popup's id: an entry with a title ('titl', 'tits',
  // 'titu'; the value '----' makes a separator) appends an item whose value is the entry's
  // 'id  ' (0 without). The list's 'strn' and 'ctxt' name the string table and context of the
  // titles while they are read.
  NimUIPanePopup(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  uint32_t GetPaneKind() const override;
  void ValueEdited() override;

  int32_t GetSelectedIndex() const;
  // Nothing for the selected index or an item that is not enabled.
  void SetSelectedIndex(int32_t index);
  int32_t GetItemCount() const { return static_cast<int32_t>(mValues.size()); }
  // Throws std::out_of_range for an index outside the items.
  int32_t GetItemValue(int32_t index) const;
  std::vector<std::u16string> GetItems() const;
  // The values of the new items are 0. The first items of an empty popup select item 0.
  void InsertItems(int32_t index, const std::vector<std::u16string>& texts);
  void InsertItem(int32_t index, const std::u16string& text, int32_t value);
  void AppendItem(const std::u16string& text, int32_t value);
  void RemoveAllItems();
  void SetItemEnabled(int32_t index, bool enabled);
  bool IsItemEnabled(int32_t index) const;
  NimUIPanePopupImp* GetPopupImp() const { return mPopupImp; }

 private:
  void AppendDescribedItems(const NimUIDescriptionEntry* list);

  std::vector<int32_t> mValues;
  NimUIPanePopupImp* mPopupImp;
};
