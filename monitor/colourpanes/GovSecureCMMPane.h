#pragma once

#include <cstdint>

#include "monitor/colourpanes/GovColorManagementPane.h"
#include "monitor/widgets/GauSecureItem.h"

// The colour settings pane with the colour-matching module shown, disabled as a whole while the
// settings lock holds. Owners enable and disable it through its secure item.
class GovSecureCMMPane : public GovColorManagementPane, public GauSecureItem {
 public:
  GovSecureCMMPane(NimUIPane* parent, uint32_t id, GovColorManagementSettingsModel* model);

  using GauSecureItem::Disable;
  using GauSecureItem::Enable;
  using GauSecureItem::IsEnabled;
  using GauSecureItem::SetEnabled;
  using GauSecureItem::Update;
};
