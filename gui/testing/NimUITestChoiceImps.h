#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/control/NimUIPanePopupImp.h"
#include "gui/control/NimUIPaneTabsImp.h"
#include "gui/testing/NimUITestImps.h"

// Headless choices: a drop-down list and a tab control that keep their items and selection as the
// desktop controls do. The user's picks are played with UserChoose and UserSelect.

// Height 28; as wide as its widest text plus room for the arrow.
class NimUITestPopupImp : public NimUITestPaneImp, public NimUIPanePopupImp {
 public:
  explicit NimUITestPopupImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect&) override { mCreatedIn = superPane; }
  void RemoveAllItems() override;
  void InsertItems(int32_t index, const std::vector<std::u16string>& texts) override;
  void GetItems(std::vector<std::u16string>* texts) const override { *texts = mTexts; }
  void SetItemEnabled(int32_t index, bool enabled) override;
  bool IsItemEnabled(int32_t index) const override;
  void SetSelectedIndex(int32_t index) override { mSelected = index; }
  int32_t GetSelectedIndex() const override { return mSelected; }
  void GetBestRect(NimUIRect* rect) const override;

  // The user picks an item: a disabled one (a separator) is refused and the selection stays;
  // another one than the selected is committed and reported.
  void UserChoose(int32_t index);
  NimUIPane* GetCreatedIn() const { return mCreatedIn; }

 private:
  NimUIPane* mCreatedIn = nullptr;
  std::vector<std::u16string> mTexts;
  std::vector<bool> mEnabled;
  int32_t mSelected = -1;
};

// Tabs 24 pixels high above a content area with a 3-pixel border.
class NimUITestTabsImp : public NimUITestPaneImp, public NimUIPaneTabsImp {
 public:
  explicit NimUITestTabsImp(NimUIPane* pane);

  void Create(NimUIPane* superPane, const NimUIRect&) override { mCreatedIn = superPane; }
  NimUIPaneContaining* InsertTab(int32_t index, const std::u16string& title) override;
  void RemoveTab(int32_t index) override;
  void SelectTab(int32_t index) override { mSelected = index; }
  int32_t GetSelectedTab() const override { return mSelected; }

  // The user clicks a tab: another one than the selected is selected and reported.
  void UserSelect(int32_t index);
  const std::vector<std::u16string>& GetTitles() const { return mTitles; }
  NimUIPane* GetCreatedIn() const { return mCreatedIn; }

 private:
  NimUIPane* mCreatedIn = nullptr;
  std::vector<std::u16string> mTitles;
  int32_t mSelected = -1;
};
