#pragma once

#include <string>

#include "monitor/widgets/GFlavorAboutDialog.h"

// The about dialog that the about-box module installs: it shows the about box for as long as
// the user keeps it open, and messages as error alerts.
class GabAboutDialog : public GFlavorAboutDialog {
 public:
  // True when the user closed the box with "OK"; false for "Quit" and the close box.
  bool ShowAbout() override;
  // An error alert with the title, the message and one "OK" button.
  void ShowMessage(const std::u16string& title, const std::u16string& message) override;
};
