/*
 * Keeps a list of pages in step with the tabs of a native control: the page at an index in mPages
 * belongs to the tab at that index, and mSelectedIndex names the visible one. A user's pick
 * arrives in ValueEdited, which reads the tab back from the imp; a key goes through PickTab, which
 * sets the imp first and then takes the same path. A selection by code goes from SelectTab to
 * ShowPage directly. The size methods measure all the pages, while layout resizes the selected
 * one.
 */
#include "gui/control/NimUIPaneTabs.h"

#include <algorithm>
#include <memory>

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIDescribedText.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneTabsImp.h"
#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIInputRecords.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneTabs::NimUIPaneTabs(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPane(superPane, id, description, NimUIControlImpFactory::Get()->CreateTabsImp(this)),
      mSelectedIndex(0),
      mTabsImp(NimUIImpCast<NimUIPaneTabsImp>(GetImp(), "NimUIPaneTabs")) {
  // The control is created and the pane completed before BuildTabs, which inserts tabs through the
  // imp and sizes pages from the pane's frame.
  mTabsImp->Create(superPane, GetImpRect());
  CompleteConstruction();
  BuildTabs(description);
}

uint32_t NimUIPaneTabs::GetPaneKind() const { return FourCharCode("ctab"); }

NimUIPaneContaining* NimUIPaneTabs::GetPage(int32_t index) const {
  if (index < 0 || index >= GetTabCount()) return nullptr;
  return mPages[static_cast<size_t>(index)];
}

NimUIPaneContaining* NimUIPaneTabs::NewPage() {
  NimUIRect insets;
  GetContentInsets(&insets);
  const NimUIRect& frame = GetFrame();
  // The rectangle is top, left, bottom, right in the pane's coordinates. With a height of 200 and
  // insets of 24 and 2 the page runs from 24 to 198; in a pane 10 high, max keeps the bottom at
  // 24, so the height is 0 and not negative.
  const NimUIRect page{insets.top, insets.left, std::max(insets.top, frame.Height() - insets.bottom),
                       std::max(insets.left, frame.Width() - insets.right)};
  return new NimUIPaneContaining(this, page);
}

void NimUIPaneTabs::FitToContent(NimUIPane* page) {
  NimUIRect insets;
  GetContentInsets(&insets);
  const NimUIRect& frame = GetFrame();
  // Changes the size alone; the page keeps the origin NewPage gave it.
  page->ResizeFrameToAdjusting(std::max(0, frame.Width() - insets.left - insets.right),
                               std::max(0, frame.Height() - insets.top - insets.bottom));
}

NimUIPaneContaining* NimUIPaneTabs::InsertTab(int32_t index, const std::u16string& title) {
  if (index < 0 || index > GetTabCount()) return nullptr;
  NimUIPaneContaining* page = mTabsImp->InsertTab(index, title);
  if (page == nullptr) return nullptr;
  // Done after the imp succeeded, so a failed insertion leaves list and selection unchanged.
  mPages.insert(mPages.begin() + index, page);
  if (GetTabCount() == 1) {
    page->Show();
  } else {
    page->Hide();
  }
  // A tab put at or before the selected one moves it up: with 1 selected, inserting at 0 makes it
  // 2. The first tab is excepted, as index 0 is already right for it.
  if (mSelectedIndex >= index && GetTabCount() >= 2) ++mSelectedIndex;
  return page;
}

NimUIPaneContaining* NimUIPaneTabs::RemoveTab(int32_t index) {
  if (index < 0 || index >= GetTabCount()) return nullptr;
  mTabsImp->RemoveTab(index);
  NimUIPaneContaining* page = mPages[static_cast<size_t>(index)];
  mPages.erase(mPages.begin() + index);
  // The caller owns the page now; it no longer stands for a tab.
  page->Hide();
  if (index == mSelectedIndex) {
    // With three tabs and the last selected, removing index 2 gives min(2, 1) = 1. When no tab is
    // left, min gives -1 and max brings it back to 0, for which GetPage returns null.
    mSelectedIndex = std::max(0, std::min(index, GetTabCount() - 1));
    NimUIPaneContaining* shown = GetPage(mSelectedIndex);
    if (shown != nullptr) {
      FitToContent(shown);
      shown->Show();
    }
  } else if (index < mSelectedIndex) {
    --mSelectedIndex;
  }
  return page;
}

void NimUIPaneTabs::DeleteTab(int32_t index) { delete RemoveTab(index); }

void NimUIPaneTabs::SelectTab(int32_t index) {
  if (index == mSelectedIndex || index < 0 || index >= GetTabCount()) return;
  mTabsImp->SelectTab(index);
  // ShowPage and not ValueEdited, so that this path sends 'pval' but no 'pvlu'.
  ShowPage(index);
}

void NimUIPaneTabs::ShowPage(int32_t index) {
  if (index == mSelectedIndex || index < 0 || index >= GetTabCount()) return;
  NimUIPaneContaining* page = mPages[static_cast<size_t>(index)];
  // Sized while still hidden, since DoLayout passes over pages that are not selected and this one
  // may have an old size.
  FitToContent(page);
  NimUIPaneContaining* previous = GetPage(mSelectedIndex);
  // Asked before Hide, while the focus is still where the user left it.
  const bool heldFocus = previous != nullptr && NimUIWindow::HoldsFocus(previous);
  if (previous != nullptr) previous->Hide();
  // Set before the broadcast, so listeners to 'pval' read the new index.
  mSelectedIndex = index;
  page->Show();
  // The keyboard does not go with the page it was on, where nothing would hold it and the next
  // Ctrl+Page Down would reach no tab row: as in a GTK notebook, the first control of the page
  // shown takes it, or the tab row where the page has none.
  if (heldFocus && !NimUIWindow::FocusFirstStop(page)) TakeFocus();
  BroadcastMessage(FourCharCode("pval"), nullptr);
}

void NimUIPaneTabs::ValueEdited() {
  // ShowPage ignores the -1 of an empty control and an unchanged tab; 'pvlu' goes out even then.
  ShowPage(mTabsImp->GetSelectedTab());
  BroadcastMessage(FourCharCode("pvlu"), nullptr);
}

bool NimUIPaneTabs::HandleKey(const NimUIKeyRecord& key) {
  const int32_t count = GetTabCount();
  if (count > 0 && key.modifiers == kNimUIModifierControl &&
      (key.keyCode == kNimUIKeyPageUp || key.keyCode == kNimUIKeyPageDown)) {
    // Going back is a step of count - 1, which keeps the remainder from turning negative: with
    // three tabs, Page Up from 0 gives (0 + 2) % 3 = 2.
    const int32_t step = key.keyCode == kNimUIKeyPageUp ? count - 1 : 1;
    PickTab((mSelectedIndex + step) % count);
    return true;
  }
  NimUIApplication* application = NimUIApplication::Get();
  const bool rowFocused = application != nullptr && application->GetTargetPane() == this;
  if (rowFocused && key.modifiers == 0 && (key.keyCode == kNimUIKeyLeft || key.keyCode == kNimUIKeyRight)) {
    // Stops at the ends instead of going round; the key counts as handled there too. Without tabs
    // the result is 0, equal to the selected index, so PickTab does nothing.
    PickTab(std::max(0, std::min(count - 1, mSelectedIndex + (key.keyCode == kNimUIKeyLeft ? -1 : 1))));
    return true;
  }
  return NimUIPane::HandleKey(key);
}

void NimUIPaneTabs::PickTab(int32_t index) {
  if (index == mSelectedIndex) return;
  // The imp must change first, because ValueEdited asks it for the selected tab.
  mTabsImp->SelectTab(index);
  ValueEdited();
}

void NimUIPaneTabs::DoLayout() {
  NimUIPaneContaining* page = GetPage(mSelectedIndex);
  if (page != nullptr) FitToContent(page);
}

bool NimUIPaneTabs::HasHeightForWidth() {
  // One such page is enough to make the whole control's height depend on its width.
  return std::any_of(mPages.begin(), mPages.end(), [](NimUIPane* page) { return page->HasHeightForWidth(); });
}

int32_t NimUIPaneTabs::HeightForWidth(int32_t width) {
  NimUIRect insets;
  GetContentInsets(&insets);
  const int32_t pageWidth = std::max(0, width - insets.left - insets.right);
  int32_t tallest = 0;
  // Takes the tallest of all pages, hidden ones included, so the height does not depend on which
  // tab is selected.
  for (NimUIPane* page : mPages) {
    int32_t height = 0;
    if (page->HasHeightForWidth()) {
      height = page->HeightForWidth(pageWidth);
    } else {
      page->GetMinimumSize(nullptr, &height);
    }
    tallest = std::max(tallest, height);
  }
  return tallest + insets.top + insets.bottom;
}

void NimUIPaneTabs::CalcMinimumSize(int32_t* width, int32_t* height) {
  NimUIRect insets;
  GetContentInsets(&insets);
  int32_t ownWidth = 0;
  int32_t ownHeight = 0;
  NimUIPane::CalcMinimumSize(&ownWidth, &ownHeight);
  int32_t widest = 0;
  for (NimUIPane* page : mPages) {
    int32_t pageWidth = 0;
    page->GetMinimumSize(&pageWidth, nullptr);
    widest = std::max(widest, pageWidth);
  }
  // The widths need a pass of their own, since wrapped heights are measured at the final page
  // width. With an own width of 120, insets of 5 on both sides and a widest page of 90, pages are
  // measured at 110.
  const int32_t measureWidth = std::max(widest, ownWidth - insets.left - insets.right);
  int32_t tallest = 0;
  for (NimUIPane* page : mPages) {
    int32_t pageHeight = 0;
    if (page->HasHeightForWidth()) {
      pageHeight = page->HeightForWidth(measureWidth);
    } else {
      page->GetMinimumSize(nullptr, &pageHeight);
    }
    tallest = std::max(tallest, pageHeight);
  }
  if (width != nullptr) *width = std::max(ownWidth, widest + insets.left + insets.right);
  if (height != nullptr) *height = std::max(ownHeight, tallest + insets.top + insets.bottom);
}

void NimUIPaneTabs::BuildTabs(const NimUIDescriptionEntry* description) {
  using NimUIDescription::IsEndEntry;
  using NimUIDescription::NextEntry;
  intptr_t value = 0;
  const uint32_t owner = HasAssignedID() ? 0 : GetPaneID();
  if (!NimUIDescription::FindProperty(owner, FourCharCode("cont"), &value, description)) return;
  const auto* list = reinterpret_cast<const NimUIDescriptionEntry*>(value);

  // The tab numbers are written into a copy: descriptions are static tables.
  const NimUIDescriptionEntry* end = list;
  while (!IsEndEntry(end)) end = NextEntry(end);
  // Includes the end entry, on which the loop below and the later lookups rely to stop.
  std::vector<NimUIDescriptionEntry> entries(list, end + 1);
  uint32_t current = 0;
  uint32_t next = 1;
  for (size_t index = 0; !IsEndEntry(&entries[index]);
       index = static_cast<size_t>(NextEntry(&entries[index]) - entries.data())) {
    NimUIDescriptionEntry& entry = entries[index];
    const bool names =
        entry.key == FourCharCode("name") || entry.key == FourCharCode("nams") || entry.key == FourCharCode("namu");
    // Names without an id take the next free number, and the entries after them inherit it. The
    // sequence name, 'tnfo', name with id 4, name becomes 1, 1, 4, 5.
    if (names) {
      if (entry.id == 0) entry.id = next;
      current = entry.id;
      next = std::max(next, entry.id + 1);
    } else if (entry.id == 0 && current != 0) {
      entry.id = current;
    }
  }

  NimUIWindow* window = GetWindow();
  const int32_t spacing = window != nullptr ? window->GetSpacing() : 5;
  int32_t fixedOffset = 0;
  const bool hasOffset = NimUIDescription::FindIntegerProperty(owner, FourCharCode("offs"), &fixedOffset, description);
  // The first number without a 'tnfo' ends the loop, so tabs numbered 1 and 4 give one page.
  for (uint32_t tab = 1;; ++tab) {
    intptr_t panes = 0;
    if (!NimUIDescription::FindProperty(tab, FourCharCode("tnfo"), &panes, entries.data())) break;
    std::u16string title;
    NimUIDescribedText::Find(tab, FourCharCode("name"), FourCharCode("nams"), FourCharCode("namu"), entries.data(),
                             window, &title);
    NimUIPaneContaining* page = AddTab(title);
    if (page == nullptr) break;
    // A fixed offset is the same for all pages; otherwise the free id is asked for anew per tab,
    // after the earlier pages were built.
    const uint32_t offset =
        hasOffset ? static_cast<uint32_t>(fixedOffset) : NimUIPane::NextFreePaneID(NimUIPane::kFirstAssignedID);
    // The page already lies inside the content insets; the window spacing keeps its panes off
    // the page's edges.
    page->BuildFromDescription(reinterpret_cast<const NimUIDescriptionEntry*>(panes), offset, false, 0, spacing, 0,
                               spacing, 0, -spacing, 0, -spacing);
  }
}
