#pragma once

#include <cstdint>
#include <string>

// The text of a string id in the current language, as the panes show it; empty when the id has
// none.
std::u16string GauLocalText(int32_t stringID);
