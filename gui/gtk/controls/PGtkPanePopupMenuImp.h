#pragma once

#include <string>
#include <vector>

#include "gui/control/NimUIPanePopupMenuImp.h"
#include "gui/gtk/controls/PGtkPanePopupImp.h"

// The popup menu: the popup's control under the popup menu's interface. An index outside the
// entries is ignored when enabling, where the popup raises an error.
class PGtkPanePopupMenuImp : public NimUIPanePopupMenuImp, public PGtkPanePopupImp {
 public:
  explicit PGtkPanePopupMenuImp(NimUIPane* pane) : PGtkPanePopupImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override { PGtkPanePopupImp::Create(superPane, rect); }
  void RemoveAllItems() override { PGtkPanePopupImp::RemoveAllItems(); }
  void InsertItems(int32_t index, const std::vector<std::u16string>& texts) override {
    PGtkPanePopupImp::InsertItems(index, texts);
  }
  void GetItems(std::vector<std::u16string>* texts) const override { PGtkPanePopupImp::GetItems(texts); }
  void SetItemEnabled(int32_t index, bool enabled) override {
    std::vector<std::u16string> texts;
    GetItems(&texts);
    if (index >= 0 && index < static_cast<int32_t>(texts.size())) PGtkPanePopupImp::SetItemEnabled(index, enabled);
  }
  bool IsItemEnabled(int32_t index) const override { return PGtkPanePopupImp::IsItemEnabled(index); }
  void SetSelectedIndex(int32_t index) override { PGtkPanePopupImp::SetSelectedIndex(index); }
  int32_t GetSelectedIndex() const override { return PGtkPanePopupImp::GetSelectedIndex(); }
};
