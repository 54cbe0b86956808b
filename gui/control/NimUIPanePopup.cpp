/*
 * Keeps the 32-bit values of a drop-down's items in step with the texts held by the native
 * control. Insertions all pass through InsertItems, which adds to both sides, so an index means
 * the same item in each. Selection and enabled state live in the imp alone. A described popup
 * fills itself during construction, through the same AppendItem that callers use.
 */
#include "gui/control/NimUIPanePopup.h"

#include <algorithm>
#include <stdexcept>

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIDescribedText.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPanePopupImp.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPane* NimUIPanePopup::Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description) {
  return new NimUIPanePopup(superPane, id, description);
}

NimUIPanePopup::NimUIPanePopup(NimUIPane* superPane, uint32_t id)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreatePopupImp(this)),
      mPopupImp(NimUIImpCast<NimUIPanePopupImp>(GetImp(), "NimUIPanePopup")) {
  mPopupImp->Create(superPane, GetImpRect());
  CompleteConstruction();
}

NimUIPanePopup::NimUIPanePopup(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPane(superPane, id, description, NimUIControlImpFactory::Get()->CreatePopupImp(this)),
      mPopupImp(NimUIImpCast<NimUIPanePopupImp>(GetImp(), "NimUIPanePopup")) {
  mPopupImp->Create(superPane, GetImpRect());
  CompleteConstruction();
  intptr_t list = 0;
  // The value of 'menu' is a pointer to another description list, carried as an integer. Without
  // that property the popup starts empty.
  if (NimUIDescription::FindProperty(HasAssignedID() ? 0 : GetPaneID(), FourCharCode("menu"), &list, description)) {
    AppendDescribedItems(reinterpret_cast<const NimUIDescriptionEntry*>(list));
  }
}

void NimUIPanePopup::AppendDescribedItems(const NimUIDescriptionEntry* list) {
  using NimUIDescription::FindProperty;
  NimUIWindow* window = GetWindow();
  if (window != nullptr) {
    // The window's current table and context are the starting values; the list's own 'strn' and
    // 'ctxt' take their place where present.
    intptr_t table = reinterpret_cast<intptr_t>(window->GetStringTable());
    intptr_t context = window->GetStringContext();
    FindProperty(0, FourCharCode("strn"), &table, list);
    FindProperty(0, FourCharCode("ctxt"), &context, list);
    const std::string collection = window->GetStringCollection();
    window->PushStringContext(static_cast<uint32_t>(context), reinterpret_cast<const NimUIIdName*>(table),
                              collection.c_str());
  }
  using Kind = NimUIDescribedText::Kind;
  // Only title entries make items; the others, such as 'id  ', 'strn' and 'ctxt', are passed over.
  for (const NimUIDescriptionEntry* entry = list; !NimUIDescription::IsEndEntry(entry);
       entry = NimUIDescription::NextEntry(entry)) {
    Kind kind = Kind::kStringID;
    if (entry->key == FourCharCode("titl")) {
      kind = Kind::kStringID;
    } else if (entry->key == FourCharCode("tits")) {
      kind = Kind::kNarrow;
    } else if (entry->key == FourCharCode("titu")) {
      kind = Kind::kWide;
    } else {
      continue;
    }
    // '----' stands where a title would be: no text and no string id, so it is never looked up.
    const bool separator = entry->value == static_cast<intptr_t>(FourCharCode("----"));
    // The empty text is what the imp takes as a separator. It still occupies an index: in A,
    // '----', B the last item is number 2.
    const std::u16string text = separator ? std::u16string() : NimUIDescribedText::Resolve(kind, entry->value, window);
    int32_t value = 0;
    // Title and value are paired by entry id: a title entry with id 3 takes its value from the 'id
    // ' entry with id 3.
    NimUIDescription::FindIntegerProperty(entry->id, FourCharCode("id  "), &value, list);
    AppendItem(text, value);
  }
  // Balances the push above, so the window's earlier string context applies again once the titles
  // are read.
  if (window != nullptr) window->PopStringContext();
}

uint32_t NimUIPanePopup::GetPaneKind() const { return FourCharCode("popp"); }

void NimUIPanePopup::ValueEdited() {
  BroadcastMessage(FourCharCode("pvlu"), nullptr);
  BroadcastMessage(FourCharCode("pval"), nullptr);
}

int32_t NimUIPanePopup::GetSelectedIndex() const { return mPopupImp->GetSelectedIndex(); }

void NimUIPanePopup::SetSelectedIndex(int32_t index) {
  // IsItemEnabled is false outside the items, so this also turns away -1 and indexes past the end;
  // the selection cannot be cleared this way.
  if (index == mPopupImp->GetSelectedIndex() || !mPopupImp->IsItemEnabled(index)) return;
  mPopupImp->SetSelectedIndex(index);
  BroadcastMessage(FourCharCode("pval"), nullptr);
}

int32_t NimUIPanePopup::GetItemValue(int32_t index) const {
  if (index < 0 || index >= GetItemCount()) throw std::out_of_range("invalid vector<T> subscript");
  return mValues[static_cast<size_t>(index)];
}

std::vector<std::u16string> NimUIPanePopup::GetItems() const {
  std::vector<std::u16string> texts;
  mPopupImp->GetItems(&texts);
  return texts;
}

void NimUIPanePopup::InsertItems(int32_t index, const std::vector<std::u16string>& texts) {
  const bool wasEmpty = mValues.empty();
  // Texts and values stay in step: an index outside the items inserts at the nearer end.
  const int32_t at = std::max(0, std::min(index, GetItemCount()));
  mPopupImp->InsertItems(at, texts);
  // One 0 for each new text keeps both sides the same length; InsertItem writes its real value
  // over it afterwards.
  mValues.insert(mValues.begin() + at, texts.size(), 0);
  // If the first text is a separator, item 0 is disabled and SetSelectedIndex returns without
  // selecting it. Later insertions do not try again, as the popup is no longer empty.
  if (wasEmpty && !mValues.empty()) SetSelectedIndex(0);
}

void NimUIPanePopup::InsertItem(int32_t index, const std::u16string& text, int32_t value) {
  // Limited here as well as in InsertItems, because the value is stored at this position: with 3
  // items, index 9 becomes 3 in both places and the value lands on the new item.
  const int32_t at = std::max(0, std::min(index, GetItemCount()));
  InsertItems(at, {text});
  mValues[static_cast<size_t>(at)] = value;
}

void NimUIPanePopup::AppendItem(const std::u16string& text, int32_t value) {
  InsertItem(static_cast<int32_t>(GetItems().size()), text, value);
}

void NimUIPanePopup::RemoveAllItems() {
  // Texts and values must go together, or GetItemCount would still count the removed items. No
  // 'pval' is broadcast here, although the selection is lost.
  mPopupImp->RemoveAllItems();
  mValues.clear();
  Refresh();
}

void NimUIPanePopup::SetItemEnabled(int32_t index, bool enabled) { mPopupImp->SetItemEnabled(index, enabled); }

bool NimUIPanePopup::IsItemEnabled(int32_t index) const { return mPopupImp->IsItemEnabled(index); }
