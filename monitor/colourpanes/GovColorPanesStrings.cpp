/*
 * Supplies the English texts of the colour panes by number. The table is registered with the
 * localisation service under its default language, and panes then look up each text through the
 * general lookup, so registration has to come before the first lookup.
 */
#include "monitor/colourpanes/GovColorPanesStrings.h"

#include "base/locale/GBuiltInString.h"
#include "base/locale/GLocalization.h"
#include "base/string/GString.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
// The numbers are the keys the panes pass in, so one may not change without its callers. In
// 11010121, %1 takes a module's name, as in "Adobe CMM (unavailable)".
const GBuiltInString kTexts[] = {
    {11010060, "Enable color management"},
    {11010061, "Use preference"},
    {11010062, "Yes"},
    {11010063, "No"},
    {11010064, "Source:"},
    {11010065, "Target:"},
    {11010066, "Gray:"},
    {11010067, "RGB:"},
    {11010068, "CMYK:"},
    {11010069, "Lab:"},
    {11010075, "Use other ICC profile than source"},
    {11010076, "Use the same settings for all objects"},
    {11010077, "Use other settings for images than for other objects"},
    {11010080, "All Objects"},
    {11010081, "Images"},
    {11010082, "Other Objects"},
    {11010090, "Rendering intent:"},
    {11010091, "(Default)"},
    {11010092, "Object defined"},
    {11010093, "Relative colorimetric"},
    {11010094, "Absolute colorimetric"},
    {11010095, "Saturation"},
    {11010096, "Perceptual"},
    {11010111, "System CMM"},
    {11010112, "Adobe CMM"},
    {11010113, "Little CMS"},
    {11010120, "CMM Engine"},
    {11010121, "%1 (unavailable)"},
    {11010130, "The output intent overrides the selected ICC profiles"},
    {11010131, "The output intent overrides the selected ICC profiles"},
};
}  // namespace

void GovColorPanesStringsInit() {
  // A base library that stopped in between has forgotten the table; the check box text of the
  // target column is the panes' own, so finding it means the table is there.
  GString probe;
  if (GLocalization::FindLanguageString(GString(GLocalization::kDefault), 11010075, probe)) return;
  // The count comes from the array itself, so an added text is registered without further change.
  GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", kTexts,
                                     static_cast<int>(sizeof kTexts / sizeof kTexts[0]), false);
}

std::u16string GovColorPanesText(int32_t stringID) { return GauLocalizedString(stringID); }
