/*
 * Supplies the built-in English texts of the monitor's views as one table of ids and texts, and
 * hands it to GLocalization on demand. Registration first probes one id and returns when it
 * resolves, so callers need no agreement on who comes first. Code elsewhere finds a text by its
 * number alone: the wording may change, the id may not.
 */
#include "monitor/shell/GQXMUViewStrings.h"

#include "base/locale/GLocalization.h"
#include "base/string/GString.h"

// A text must keep the %1 and %2 places that its users fill. Singular and plural are separate
// rows, such as 41000343 for one item and 41000342 for other counts.
const GBuiltInString GQXMUViewStringTableInit[] = {
    {41000100, "Hot Folders"},
    {41000101, "(unknown user)"},
    {41000105, "Select Hot Folder For Import"},
    {41000106, "Export Hot Folder"},
    {41000170, "Remove Hot Folder(s)"},
    {41000171, "Are you sure you want to remove hot folder %1?"},
    {41000172, "Are you sure you want to remove the selected hot folders?"},
    {41000180, "Create a new hot folder"},
    {41000181, "Edit the selected hot folder"},
    {41000182, "Duplicate the selected hot folder(s)"},
    {41000183, "Remove the selected hot folder(s)"},
    {41000184, "Import a hot folder"},
    {41000185, "Export a hot folder"},
    {41000190, "Monitor viewed by: %1"},
    {41000191, "Files processed by: %1"},
    {41000192, "(unknown)"},
    {41000200, "Progress"},
    {41000210, "Pause all jobs"},
    {41000211, "Resume all jobs"},
    {41000212, "Cancel the selected job(s)"},
    {41000300, "History"},
    {41000305, "Export the selected job(s)"},
    {41000306, "Show statistics"},
    {41000307, "Remove from history"},
    {41000310, "Export as XML"},
    {41000311, "Export as TXT"},
    {41000312, "Export as TXT (detailed)"},
    {41000315, "History log"},
    {41000321, "Show columns"},
    {41000340, "Retrieving data (%1)"},
    {41000341, "Filtering"},
    {41000342, "Ready (%1 items)"},
    {41000343, "Ready (%1 item)"},
    {41001003, "Failed to submit hot folder"},
    {41004000, "Statistics (%1 / %2)"},
    {41004001, "Files Per Hot Folder"},
    {41004002, "Processing Time"},
    {41004003, "Pages Per Job"},
    {41004004, "Minimum"},
    {41004005, "Average"},
    {41004006, "Maximum"},
    {41004007, "Total"},
    {41004008, "Number Of Files"},
    {41004009, "Number Of Hot Folders"},
    {41004010, "Number Of Failed Jobs"},
    {41004011, "Number Of Successful Jobs"},
    {41004012, "Number Of Non-PDF Jobs"},
    {41004013, "Number Of Quarantined Jobs"},
    {41100001, "Status"},
    {41100004, "Files In Queue"},
};
// Taken from the array, so a new row needs no second edit. It has to be computed here, because the
// header declares the array without its size.
const int GQXMUViewStringTableInitCount = sizeof(GQXMUViewStringTableInit) / sizeof(GQXMUViewStringTableInit[0]);

void GQXMURegisterViewStrings() {
  GString probe;
  // The first row stands for the whole table. If that id were dropped, the lookup could no longer
  // detect an earlier registration by this function.
  if (GLocalization::LookupString(41000100, probe)) return;
  GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", GQXMUViewStringTableInit,
                                     GQXMUViewStringTableInitCount, false);
}
