#pragma once

#include <string>

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The search-field interface of a pane imp: a field that shows its prompt until the user starts
// editing, a menu button (shown while the pane's search menu has items) and a cancel button that
// ends the editing. The typed text is the pane's text.
class NimUIPaneSearchFieldImp {
 public:
  virtual ~NimUIPaneSearchFieldImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
  virtual void ShowCancelButton(bool show) = 0;
  // Shows the menu button while the pane's search menu has items, hides it otherwise.
  virtual void UpdateMenuButton() = 0;
  virtual void SetPrompt(const std::u16string& text) = 0;
  // A second prompt that only widens the preferred size.
  virtual void SetAlternatePrompt(const std::u16string& text) = 0;
  // Drops the typed text and shows the prompt again.
  virtual void EndEditing() = 0;
  // Has the pane rebuild its search menu, then updates the menu button.
  virtual void RefreshMenu() = 0;
};
