/*
 * Copies the localized text unit by unit into a standard UTF-16 string, which the caller then owns
 * independently of the lookup.
 */
#include "monitor/widgets/GauLocalText.h"

#include "base/locale/GLocalization.h"
#include "base/string/GString.h"

std::u16string GauLocalText(int32_t stringID) {
  const GString& text = GGetString(stringID);
  std::u16string units;
  const int length = text.UnitLength();
  units.reserve(static_cast<size_t>(length));
  for (int index = 0; index < length; ++index) units.push_back(text.UnitAt(index));
  return units;
}
