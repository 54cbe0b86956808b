/*
 * Holds the English texts for errors in reading, writing and copying hot folder files, and hands
 * them to the localisation layer as one table.
 */
#include "common/init/GQXCHotFolderStringTableInit.h"

#include "base/locale/GLocalization.h"

// The markers are filled by position, so a sender must match the row: the error is %3 in 40100100
// but %5 in 40100101. The rows are not sorted by id.
const GBuiltInString GQXCHotFolderStringTableInit[] = {
    {40800000, "Hot folder configuration error in %1: Document does not begin with #BEGINVERSION"},
    {40800001, "Hot folder configuration error in %1: Error in block #BEGINVERSION - #ENDVERSION"},
    {40800002, "Hot folder configuration error in %1: Unsupported version specified"},
    {40800003, "Hot folder configuration error in %1: Block #BEGINVERSION - #ENDVERSION is not followed by BEGINFILENAME"},
    {40800004, "Hot folder configuration error in %1: Error in block #BEGINFILENAME - #ENDFILENAME"},
    {40800005, "An error occurred when writing hot folder %1 to file %2"},
    {40800006, "An error occurred when writing file %1"},
    {40800007, "An error occurred when reading file %1"},
    {40100100, "Unable to copy file %1 to folder %2 (Error: %3)"},
    {40100101, "Unable to copy file %1 to folder %2. File %3 has been renamed to %4 (Error: %5)"},
};
// Taken from the array's size, so a new row is counted without a second edit. This needs the
// complete array and must stay below it.
const int GQXCHotFolderStringTableInitCount =
    static_cast<int>(sizeof(GQXCHotFolderStringTableInit) / sizeof(GQXCHotFolderStringTableInit[0]));

void GQXCRegisterHotFolderStringTable() {
  GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", GQXCHotFolderStringTableInit,
                                     GQXCHotFolderStringTableInitCount, false);
}
