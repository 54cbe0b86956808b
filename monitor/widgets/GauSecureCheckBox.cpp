/*
 * The check box is complete before the item takes control of it.
 */
#include "monitor/widgets/GauSecureCheckBox.h"

GauSecureCheckBox::GauSecureCheckBox(NimUIPane* superPane, uint32_t id, const std::u16string& title)
    : NimUIPaneCheckBox(superPane, id, title), GauSecureItem(true) { GauSecureItem::Attach(this); }
