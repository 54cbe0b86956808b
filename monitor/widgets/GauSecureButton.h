#pragma once

#include <cstdint>
#include <string>

#include "gui/control/NimUIPaneButton.h"
#include "monitor/widgets/GauSecureItem.h"

// A push button that the settings lock disables.
class GauSecureButton : public NimUIPaneButton, public GauSecureItem {
 public:
  GauSecureButton(NimUIPane* superPane, uint32_t id, const std::u16string& title);

  // Enabling goes through the item, so that the lock and the owner's wish both count.
  using GauSecureItem::Disable;
  using GauSecureItem::Enable;
  using GauSecureItem::IsEnabled;
  using GauSecureItem::SetEnabled;
};
