/*
 * Joins an image menu button, built from a description, to the settings lock.
 */
#include "monitor/widgets/GauSecureImageMenuButton.h"

GauSecureImageMenuButton::GauSecureImageMenuButton(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPaneImageMenuButton(superPane, id, description), GauSecureItem(true) { GauSecureItem::Attach(this); }
