/*
 * Stores the new value or text before calling the hook, so an override reads the current state.
 */
#include "base/text/GProgressReport.h"

GProgressReport::~GProgressReport() = default;

void GProgressReport::RaiseValue(int32_t value) {
  if (value <= mValue) return;
  mValue = value;
  ValueChanged();
}

void GProgressReport::SetText(const GString& text) {
  if (GStringEqual(text, mText)) return;
  mText = text;
  TextChanged();
}
