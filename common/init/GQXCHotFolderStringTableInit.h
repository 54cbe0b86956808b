#pragma once

#include "base/locale/GBuiltInString.h"

// The hot folder configuration messages ("enUS", WinAnsiEncoding): the errors of the hot folder
// definition files and list files, and of copying files between folders. The processes that
// render or report them (the engine, the logger, the cleaner) register this one table.
extern const GBuiltInString GQXCHotFolderStringTableInit[];
extern const int GQXCHotFolderStringTableInitCount;

// Registers the table for "enUS" (again on a later call, which changes nothing).
void GQXCRegisterHotFolderStringTable();
