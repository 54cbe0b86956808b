#pragma once

#include <cstdint>
#include <string>

#include "gui/pane/NimUIPaneContaining.h"

class NimUIBoxLayout;
class NimUIPaneImageMenuButton;
class NimUIPaneImagePushButton;

// An image push button with an image menu button right beside it, as one pane. The owner listens
// to the two buttons directly.
class GauImageMenuPushButton : public NimUIPaneContaining {
 public:
  GauImageMenuPushButton(NimUIPane* superPane, uint32_t paneID, const std::string& pushImageName,
                         const std::string& menuImageName, const std::string& imageGroup);

  NimUIPaneImagePushButton* GetPushButton() const { return mPushButton; }
  NimUIPaneImageMenuButton* GetMenuButton() const { return mMenuButton; }

 private:
  NimUIPaneImagePushButton* mPushButton;
  NimUIPaneImageMenuButton* mMenuButton;
};
