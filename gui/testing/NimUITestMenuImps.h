#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "gui/menu/NimUIMenuBarImp.h"
#include "gui/menu/NimUIMenuImp.h"

// Platform menus that keep their items' state. Showing a menu takes the next scripted choice: a
// command the "user" picks, or 0 to dismiss the menu; with no choice scripted the menu is
// dismissed.
class NimUITestMenuImp : public NimUIMenuImp {
 public:
  explicit NimUITestMenuImp(NimUIMenu* menu) : NimUIMenuImp(menu) {}

  void InsertItem(int32_t index, NimUIMenuItem* item) override;
  void RemoveItem(int32_t index) override;
  void SetTitle(const std::u16string& title) override { mTitle = title; }
  std::u16string GetTitle() const override { return mTitle; }
  NimUIMenuItem* Popup(int32_t v, int32_t h) override;

  const std::vector<NimUIMenuItem*>& GetShownItems() const { return mItems; }

  static void ScriptChoice(uint32_t command);
  static void ClearScript();
  // How often a menu was shown, and where the last one was.
  static int32_t GetPopupCount();
  static int32_t GetLastPopupV();
  static int32_t GetLastPopupH();
  static void ResetCounters();

 private:
  std::u16string mTitle;
  std::vector<NimUIMenuItem*> mItems;
};

class NimUITestMenuItemImp : public NimUIMenuItemImp {
 public:
  NimUITestMenuItemImp(NimUIMenuItem* item, bool separator) : NimUIMenuItemImp(item), mSeparator(separator) {}

  void SetText(const std::u16string& text) override { mText = text; }
  void SetShortcut(uint16_t key, uint32_t modifiers) override {
    mKey = key;
    mModifiers = modifiers;
  }
  void SetMark(uint16_t mark) override { mMark = mark; }
  void SetSubMenu(NimUIMenu* subMenu) override { mSubMenu = subMenu; }
  void SetEnabled(bool enabled) override { mEnabled = enabled; }
  bool IsSeparator() const override { return mSeparator; }

  const std::u16string& GetShownText() const { return mText; }
  bool IsShownEnabled() const { return mEnabled; }
  // Marks 17 to 20 and 165 show as a check.
  bool ShowsCheck() const { return (mMark >= 17 && mMark <= 20) || mMark == 165; }

 private:
  bool mSeparator;
  std::u16string mText;
  uint16_t mKey = 0;
  uint32_t mModifiers = 0;
  uint16_t mMark = 0;
  NimUIMenu* mSubMenu = nullptr;
  bool mEnabled = true;
};

class NimUITestMenuBarImp : public NimUIMenuBarImp {
 public:
  explicit NimUITestMenuBarImp(NimUIMenuBar* bar) : NimUIMenuBarImp(bar) {}

  void Create(uint32_t flags) override { mFlags = flags; }
  void InsertMenu(int32_t index, NimUIMenu* menu) override;
  void RemoveMenu(int32_t index) override;
  void Install() override { mInstalled = true; }
  void Refresh() override { ++mRefreshCount; }

  int32_t GetRefreshCount() const { return mRefreshCount; }
  bool IsInstalled() const { return mInstalled; }
  const std::vector<NimUIMenu*>& GetShownMenus() const { return mMenus; }

 private:
  uint32_t mFlags = 0;
  bool mInstalled = false;
  int32_t mRefreshCount = 0;
  std::vector<NimUIMenu*> mMenus;
};
