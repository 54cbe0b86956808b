#pragma once

#include <cstdint>
#include <string>

#include "gui/control/NimUIPaneCheckBox.h"
#include "monitor/widgets/GauSecureItem.h"

// A check box that the settings lock disables.
class GauSecureCheckBox : public NimUIPaneCheckBox, public GauSecureItem {
 public:
  GauSecureCheckBox(NimUIPane* superPane, uint32_t id, const std::u16string& title);

  // Enabling goes through the item, so that the lock and the owner's wish both count.
  using GauSecureItem::Disable;
  using GauSecureItem::Enable;
  using GauSecureItem::IsEnabled;
  using GauSecureItem::SetEnabled;
};
