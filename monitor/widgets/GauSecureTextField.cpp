/*
 * Gives the data entry field to the lock item after building it.
 */
#include "monitor/widgets/GauSecureTextField.h"

GauSecureTextField::GauSecureTextField(NimUIPane* superPane, uint32_t id, bool password)
    : NimUIPaneDataEntry(superPane, id, password), GauSecureItem(true) { GauSecureItem::Attach(this); }
