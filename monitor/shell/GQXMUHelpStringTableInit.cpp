/*
 * Holds the built-in English texts of the Help alerts by id and hands them to the localization
 * layer under its default language.
 */
#include "monitor/shell/GQXMUHelpStringTableInit.h"

#include "base/locale/GLocalization.h"

const GBuiltInString GQXMUHelpStringTableInit[] = {
    {41000086, "File does not exist"},
    {41005000, "Quarrix Server"},
    {41007873, "Remind me again in one week"},
    {41007874, "Do not remind me again"},
    {41007944, "Corvane %1 Documentation"},
    {41007945, "You have not read the Quick-Start guide for %1 yet. Do you want to do that now?"},
    {41007946, "Remind me again next time %1 is started"},
    {41007950, "Error"},
    {41007951, "The manual file '%1' is missing"},
    {41007952, "The document '%1' could not be opened. Please check that a PDF viewer is installed."},
};
// Computed from the array itself, so a new row needs no second edit. The header's extern gives
// this constant external linkage.
const int GQXMUHelpStringTableInitCount =
    static_cast<int>(sizeof(GQXMUHelpStringTableInit) / sizeof(GQXMUHelpStringTableInit[0]));

void GQXMURegisterHelpTexts() {
  GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", GQXMUHelpStringTableInit,
                                     GQXMUHelpStringTableInitCount, false);
}
