#pragma once

#include <cstdint>
#include <string>

#include "gui/control/NimUIPanePopup.h"
#include "monitor/widgets/GauSecureItem.h"

// A popup that the settings lock disables.
class GauSecurePopup : public NimUIPanePopup, public GauSecureItem {
 public:
  GauSecurePopup(NimUIPane* superPane, uint32_t id);

  // Enabling goes through the item, so that the lock and the owner's wish both count.
  using GauSecureItem::Disable;
  using GauSecureItem::Enable;
  using GauSecureItem::IsEnabled;
  using GauSecureItem::SetEnabled;
};
