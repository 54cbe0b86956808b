#include "monitor/widgets/GauImageMenuPushButton.h"

#include "gui/image/NimUIPaneImageMenuButton.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/layout/NimUIBoxLayout.h"

GauImageMenuPushButton::GauImageMenuPushButton(NimUIPane* superPane, uint32_t paneID, const std::string& pushImageName,
                                               const std::string& menuImageName, const std::string& imageGroup)
    : NimUIPaneContaining(superPane, paneID, nullptr),
      mPushButton(new NimUIPaneImagePushButton(this, 0, pushImageName, imageGroup)),
      mMenuButton(new NimUIPaneImageMenuButton(this, 0, menuImageName, imageGroup)) {
  // The arrow is a button of its own: a click opens its menu, as a GTK menu button's does (a
  // menu shown only while the button is held is gone when the user lets go).
  mMenuButton->SetOpensOnClick(true);
  auto* layout = new NimUIBoxLayout(0, 0, 0);
  layout->AddPane(mPushButton, 0, 0, 1);
  layout->AddPane(mMenuButton, 0, 0, 1);
  SetLayout(layout);
}
