/*
 * Holds the base library's built-in texts as arrays of ids and strings and registers them under
 * the default language, array by array.
 */
#include "base/locale/GBaseStringTables.h"

#include "base/error/GStringTableInit.h"
#include "base/locale/GLocalization.h"

namespace {
// The eleven entries of -1 after 2401 count on to 2412, so the months must stay complete and in
// order.
const GBuiltInString kDateStrings[] = {
    {2401, "January"}, {-1, "February"}, {-1, "March"},     {-1, "April"},   {-1, "May"},      {-1, "June"},
    {-1, "July"},      {-1, "August"},   {-1, "September"}, {-1, "October"}, {-1, "November"}, {-1, "December"},
    {2413, "%2 %1, %3"},
    {2414, "%3:%2:%1"},
};

const GBuiltInString kUnitStrings[] = {
    {1300, "Points"}, {-1, "Picas"}, {-1, "Inches"}, {-1, "Centimeters"}, {-1, "Millimeters"},
};

// The language's name in Roman and in Japanese script.
const GBuiltInString kLanguageNames[] = {
    {921032, "English"},
    {921033, "English"},
};

// N is deduced from the array, so an added entry is counted without a second edit.
template <int N>
void Register(const GBuiltInString (&entries)[N]) {
  GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", entries, N, false);
}
}  // namespace

void GRegisterBaseStringTables() {
  Register(kDateStrings);
  Register(kUnitStrings);
  GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", GStringTableInit,
                                     GStringTableInitCount, false);
  Register(kLanguageNames);
}
