/*
 * Turns the engine controls on and attaches the secure item once built.
 */
#include "monitor/colourpanes/GovSecureCMMPane.h"

GovSecureCMMPane::GovSecureCMMPane(NimUIPane* parent, uint32_t id, GovColorManagementSettingsModel* model)
    : GovColorManagementPane(parent, id, model, true), GauSecureItem(true) {
  GauSecureItem::Attach(this);
}
