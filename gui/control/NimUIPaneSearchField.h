#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/pane/NimUIPane.h"

class NimUIPaneSearchFieldImp;

// A search field ('srch'): shows its prompt until the user clicks into it, then takes the typed
// text, which is the pane's text. While the text changes it broadcasts 'vale'; Return is a hit
// ('phit'); the menu button broadcasts 'vala'; the cancel button drops the text. The search menu
// is a list of texts that listeners of 'sfum' fill in when the pane asks for it.
class NimUIPaneSearchField : public NimUIPane {
 public:
  NimUIPaneSearchField(NimUIPane* superPane, uint32_t id);

  uint32_t GetPaneKind() const override;
  void ValueEdited() override;

  void SetPrompt(const std::u16string& text);
  void SetAlternatePrompt(const std::u16string& text);
  void ShowCancelButton(bool show);
  void EndEditing();

  const std::vector<std::u16string>& GetSearchMenuItems() const { return mMenuItems; }
  void SetSearchMenuItems(const std::vector<std::u16string>& items) { mMenuItems = items; }
  // Rebuilds the search menu: broadcasts 'sfum' so that its owner can set the items again, and
  // shows the menu button when there are items.
  void RefreshSearchMenu();
  // Called by the imp: the search menu's update ('sfum'), and the menu button's press ('vala').
  virtual void UpdateSearchMenu();
  virtual void MenuButtonPressed();

 private:
  NimUIPaneSearchFieldImp* mSearchImp;
  std::vector<std::u16string> mMenuItems;
};
