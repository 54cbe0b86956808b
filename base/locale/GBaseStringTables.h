#pragma once

// Registers the base library's own built-in tables, in the order of library start-up: month
// names with the date and time formats, the unit names, the exception messages and the English
// language names. GLocalization::Init must have run.
void GRegisterBaseStringTables();
