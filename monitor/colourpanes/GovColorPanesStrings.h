#pragma once

#include <cstdint>
#include <string>

// The colour panes' built-in English texts, registered once per base library life by the first
// pane built, so that the panes read their texts wherever they are embedded.
void GovColorPanesStringsInit();
std::u16string GovColorPanesText(int32_t stringID);
