#pragma once

// The engine's messages ("enUS") and the characterisation tables of the standard printing
// conditions: ids 500000 + n (identifier) and 500100 + n (registry) "Neutral", 500200 + n
// (identifier) and 500300 + n (identifier, a blank, a line feed and the description) "enUS",
// 500400 + n (colour space) "Neutral", for the 64 rows n. Registered in WinAnsiEncoding; the
// first text registered for an id wins, so registering again changes nothing.
void BCMRegisterStringTables();

constexpr int kBCMCharacterizationCount = 64;
// The identifier and the description of row n.
const char* BCMCharacterizationId(int row);
const char* BCMCharacterizationDescription(int row);
