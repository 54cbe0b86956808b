#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "monitor/widgets/GauSecureItem.h"
#include "monitor/widgets/GauTextGrid.h"

// A text grid that the settings lock disables.
class GauSecureTextGrid : public GauTextGrid, public GauSecureItem {
 public:
  GauSecureTextGrid(NimUIPane* superPane, uint32_t paneID, int32_t columnCount, bool showHeader,
                    const std::vector<std::u16string>* titles, int32_t selectionMode);

  // Enabling goes through the item, so that the lock and the owner's wish both count.
  using GauSecureItem::Disable;
  using GauSecureItem::Enable;
  using GauSecureItem::IsEnabled;
  using GauSecureItem::SetEnabled;
};
