#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/pane/NimUIPane.h"

class NimUIPaneContaining;
class NimUIPaneTabsImp;

// A tab control ('ctab') whose pages are containers, one per tab, sub-panes of the control: only
// the selected page is visible, sized to the content area. 'pval' goes out whenever another page
// is shown, 'pvlu' after the user picked a tab.
class NimUIPaneTabs : public NimUIPane {
 public:
  // A 'cont' list for the id builds the tabs: an entry with a name ('name' a string id, 'nams' an
  // 8-bit text, 'namu' a 16-bit text) starts tab n (its id, else the next number from 1), the
  // entries after it without an id belong to that tab; for n = 1, 2, ... while tab n has a 'tnfo'
  // pane list, the tab is added and its page built from that list. Ids are raised by the
  // control's 'offs', else they start after the highest id so far.
  NimUIPaneTabs(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description = nullptr);

  uint32_t GetPaneKind() const override;
  void ValueEdited() override;
  // The keys of a tab row: Left and Right pick the tab beside while the row holds the focus;
  // Ctrl+Page Up and Ctrl+Page Down the previous and next tab, round, from anywhere in the pages.
  // A tab picked by key is reported as one the user clicked.
  bool HandleKey(const NimUIKeyRecord& key) override;
  void DoLayout() override;
  bool HasHeightForWidth() override;
  int32_t HeightForWidth(int32_t width) override;
  void CalcMinimumSize(int32_t* width, int32_t* height) override;

  int32_t GetTabCount() const { return static_cast<int32_t>(mPages.size()); }
  // Null outside the tabs.
  NimUIPaneContaining* GetPage(int32_t index) const;
  int32_t GetSelectedIndex() const { return mSelectedIndex; }
  // Null for an index outside 0 .. count, or when no page could be made. The first page is shown,
  // later ones hidden; the selection stays on its page.
  NimUIPaneContaining* InsertTab(int32_t index, const std::u16string& title);
  NimUIPaneContaining* AddTab(const std::u16string& title) { return InsertTab(GetTabCount(), title); }
  // The page is hidden and handed back, not deleted; null outside the tabs. When the selected tab
  // goes, the tab now at its index (or the last) is selected and shown.
  NimUIPaneContaining* RemoveTab(int32_t index);
  void DeleteTab(int32_t index);
  // Nothing for the selected index or one outside the tabs.
  void SelectTab(int32_t index);
  // A new, empty page over the content area, for the back end's InsertTab.
  NimUIPaneContaining* NewPage();
  NimUIPaneTabsImp* GetTabsImp() const { return mTabsImp; }

 private:
  void ShowPage(int32_t index);
  void PickTab(int32_t index);
  void FitToContent(NimUIPane* page);
  void BuildTabs(const NimUIDescriptionEntry* description);

  int32_t mSelectedIndex;
  // Sub-panes of the control, not owned by the list.
  std::vector<NimUIPaneContaining*> mPages;
  NimUIPaneTabsImp* mTabsImp;
};
