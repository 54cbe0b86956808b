#pragma once

#include <cstdint>
#include <string>

#include "gui/image/NimUIPaneImagePushButton.h"
#include "monitor/widgets/GauSecureItem.h"

// An image push button, built from a description, that the settings lock disables.
class GauSecureImagePushButton : public NimUIPaneImagePushButton, public GauSecureItem {
 public:
  GauSecureImagePushButton(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  // Enabling goes through the item, so that the lock and the owner's wish both count.
  using GauSecureItem::Disable;
  using GauSecureItem::Enable;
  using GauSecureItem::IsEnabled;
  using GauSecureItem::SetEnabled;
};
