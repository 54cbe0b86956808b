/*
 * Hands the finished button to its lock item, which settles the first state.
 */
#include "monitor/widgets/GauSecureButton.h"

GauSecureButton::GauSecureButton(NimUIPane* superPane, uint32_t id, const std::u16string& title)
    : NimUIPaneButton(superPane, id, title), GauSecureItem(true) { GauSecureItem::Attach(this); }
