/*
 * Maps the item's enabled state onto the text's read-only flag, in both directions.
 */
#include "monitor/widgets/GauSecureEditText.h"

GauSecureEditText::GauSecureEditText(NimUIPane* superPane, uint32_t id, bool wrap)
    : NimUIPaneEditText(superPane, id, wrap), GauSecureItem(true), mReadOnlyWish(false) {
  GauSecureItem::Attach(this);
}

void GauSecureEditText::SetReadOnly(bool readOnly) {
  mReadOnlyWish = readOnly;
  GauSecureItem::SetEnabled(!readOnly);
}

// The read-only wish is tested again because Enable sets only the item's wish; a text its owner
// made read-only stays so.
void GauSecureEditText::ApplyEnabled(bool enabled) { NimUIPaneEditText::SetReadOnly(!(enabled && !mReadOnlyWish)); }

bool GauSecureEditText::GetControlEnabledFlag() { return !IsReadOnly(); }

bool GauSecureEditText::IsControlEnabled() { return !IsReadOnly() && NimUIPane::IsEnabled(); }
