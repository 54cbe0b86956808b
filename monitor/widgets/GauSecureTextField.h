#pragma once

#include <cstdint>
#include <string>

#include "gui/control/NimUIPaneDataEntry.h"
#include "monitor/widgets/GauSecureItem.h"

// A data entry field that the settings lock disables.
class GauSecureTextField : public NimUIPaneDataEntry, public GauSecureItem {
 public:
  GauSecureTextField(NimUIPane* superPane, uint32_t id, bool password);

  // Enabling goes through the item, so that the lock and the owner's wish both count.
  using GauSecureItem::Disable;
  using GauSecureItem::Enable;
  using GauSecureItem::IsEnabled;
  using GauSecureItem::SetEnabled;
};
