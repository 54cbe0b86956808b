/*
 * Lets the lock item take over the image button once its pane is built.
 */
#include "monitor/widgets/GauSecureImagePushButton.h"

GauSecureImagePushButton::GauSecureImagePushButton(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPaneImagePushButton(superPane, id, description), GauSecureItem(true) { GauSecureItem::Attach(this); }
