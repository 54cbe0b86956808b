/*
 * Puts the popup under its lock item as soon as it is built.
 */
#include "monitor/widgets/GauSecurePopup.h"

GauSecurePopup::GauSecurePopup(NimUIPane* superPane, uint32_t id)
    : NimUIPanePopup(superPane, id), GauSecureItem(true) { GauSecureItem::Attach(this); }
