/*
 * Passes a popup menu's items and selection through to the native control and keeps no copy, so
 * the imp alone holds texts, enabled state and choice. What the pane adds is the broadcasts.
 */
#include "gui/control/NimUIPanePopupMenu.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPanePopupMenuImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPanePopupMenu::NimUIPanePopupMenu(NimUIPane* superPane, uint32_t id)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreatePopupMenuImp(this)),
      mMenuImp(NimUIImpCast<NimUIPanePopupMenuImp>(GetImp(), "NimUIPanePopupMenu")) {
  mMenuImp->Create(superPane, GetImpRect());
  CompleteConstruction();
}

uint32_t NimUIPanePopupMenu::GetPaneKind() const { return FourCharCode("popm"); }

void NimUIPanePopupMenu::ValueEdited() {
  BroadcastMessage(FourCharCode("pvlu"), nullptr);
  BroadcastMessage(FourCharCode("pval"), nullptr);
}

// Replaces the whole list: the old items go first, so texts[0] ends up at index 0. Unlike the
// popup's InsertItems, this neither selects an item nor broadcasts.
void NimUIPanePopupMenu::SetItems(const std::vector<std::u16string>& texts) {
  mMenuImp->RemoveAllItems();
  mMenuImp->InsertItems(0, texts);
}

std::vector<std::u16string> NimUIPanePopupMenu::GetItems() const {
  std::vector<std::u16string> texts;
  mMenuImp->GetItems(&texts);
  return texts;
}

void NimUIPanePopupMenu::SetItemEnabled(int32_t index, bool enabled) { mMenuImp->SetItemEnabled(index, enabled); }
bool NimUIPanePopupMenu::IsItemEnabled(int32_t index) const { return mMenuImp->IsItemEnabled(index); }
int32_t NimUIPanePopupMenu::GetSelectedIndex() const { return mMenuImp->GetSelectedIndex(); }

void NimUIPanePopupMenu::SetSelectedIndex(int32_t index) {
  // Returning here also holds back the message: setting index 2 twice in a row broadcasts 'pval'
  // once.
  if (index == mMenuImp->GetSelectedIndex() || !mMenuImp->IsItemEnabled(index)) return;
  mMenuImp->SetSelectedIndex(index);
  BroadcastMessage(FourCharCode("pval"), nullptr);
}
