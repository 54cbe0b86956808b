/*
 * Keeps the items and selection of drop-down lists and tab controls in plain vectors. Changes made
 * by the program through the imp interface alter the state silently, while UserChoose and
 * UserSelect play the user and tell the pane through ValueEdited. Inserting and removing shift the
 * selected index, with -1 standing for no selection.
 */
#include "gui/testing/NimUITestChoiceImps.h"

#include <algorithm>
#include <stdexcept>

#include "gui/control/NimUIPaneTabs.h"
#include "gui/pane/NimUIPane.h"
#include "gui/testing/NimUITestControlImps.h"

NimUIPaneImp* NimUITestControlImpFactory::CreatePopupImp(NimUIPane* pane) { return new NimUITestPopupImp(pane); }
NimUIPaneImp* NimUITestControlImpFactory::CreateTabsImp(NimUIPane* pane) { return new NimUITestTabsImp(pane); }

void NimUITestPopupImp::RemoveAllItems() {
  mTexts.clear();
  mEnabled.clear();
  mSelected = -1;
}

void NimUITestPopupImp::InsertItems(int32_t index, const std::vector<std::u16string>& texts) {
  const int32_t count = static_cast<int32_t>(texts.size());
  // The index must lie between 0 and the present item count, as the iterator arithmetic does not
  // check it. Texts and enabled flags grow together so that one index serves both.
  mTexts.insert(mTexts.begin() + index, texts.begin(), texts.end());
  mEnabled.insert(mEnabled.begin() + index, texts.size(), true);
  // Keeps the same item selected: with item 2 selected, inserting 3 texts at 1 moves the selection
  // to 5. No selection (-1) is below any valid index and stays.
  if (mSelected >= index) mSelected += count;
  for (int32_t i = 0; i < count; ++i) {
    // An empty text is a separator, which the user cannot pick. The flags must already have been
    // inserted, or the index could be refused.
    if (texts[static_cast<size_t>(i)].empty()) SetItemEnabled(index + i, false);
  }
}

void NimUITestPopupImp::SetItemEnabled(int32_t index, bool enabled) {
  // Setting a bad index throws, while IsItemEnabled answers false for one.
  if (index < 0 || index >= static_cast<int32_t>(mEnabled.size())) {
    throw std::out_of_range("invalid vector<bool> subscript");
  }
  mEnabled[static_cast<size_t>(index)] = enabled;
}

bool NimUITestPopupImp::IsItemEnabled(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(mEnabled.size())) return false;
  return mEnabled[static_cast<size_t>(index)];
}

void NimUITestPopupImp::GetBestRect(NimUIRect* rect) const {
  size_t widest = 0;
  // A widest text of 5 characters gives 35 + 26 = 61 pixels; an empty list is 26 wide.
  for (const std::u16string& text : mTexts) widest = std::max(widest, text.size());
  *rect = NimUIRect{0, 0, kTextHeight + 8, static_cast<int32_t>(widest) * kCharWidth + 16 + 10};
}

void NimUITestPopupImp::UserChoose(int32_t index) {
  if (!IsEnabled() || index == mSelected || !IsItemEnabled(index)) return;
  // Stored before the report, so the pane reads the new choice when it is told.
  mSelected = index;
  GetPane()->ValueEdited();
}

NimUITestTabsImp::NimUITestTabsImp(NimUIPane* pane) : NimUITestPaneImp(pane) {
  SetContentInsets(NimUIRect{24 + 3, 3, 3, 3});
}

NimUIPaneContaining* NimUITestTabsImp::InsertTab(int32_t index, const std::u16string& title) {
  auto* tabs = dynamic_cast<NimUIPaneTabs*>(GetPane());
  // Leaves before the titles change, so a failed insert adds no tab.
  if (tabs == nullptr) return nullptr;
  mTitles.insert(mTitles.begin() + index, title);
  // The first tab becomes selected by itself. Later ones only push the selection along when they
  // land at or before it.
  if (mTitles.size() == 1) {
    mSelected = 0;
  } else if (index <= mSelected) {
    ++mSelected;
  }
  return tabs->NewPage();
}

void NimUITestTabsImp::RemoveTab(int32_t index) {
  mTitles.erase(mTitles.begin() + index);
  const int32_t count = static_cast<int32_t>(mTitles.size());
  if (index == mSelected) {
    // The tab that moves into the gap is selected, or the new last one: removing tab 2 of 0 to 2
    // selects 1. Removing the only tab leaves -1.
    mSelected = count == 0 ? -1 : std::min(mSelected, count - 1);
  } else if (index < mSelected) {
    --mSelected;
  }
}

void NimUITestTabsImp::UserSelect(int32_t index) {
  if (!IsEnabled() || index == mSelected || index < 0 || index >= static_cast<int32_t>(mTitles.size())) return;
  mSelected = index;
  GetPane()->ValueEdited();
}
