#pragma once

#include <string>

// What the program asks of its about box: show it, and show a message in its style.
class GFlavorAboutDialog {
 public:
  virtual ~GFlavorAboutDialog() = default;
  // True when the user closed the box with "OK".
  virtual bool ShowAbout() = 0;
  virtual void ShowMessage(const std::u16string& title, const std::u16string& message) = 0;
};
