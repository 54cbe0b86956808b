#pragma once

#include <cstdint>
#include <string>

#include "gui/core/NimUIDescription.h"

class NimUIWindow;

// Texts of pane descriptions come under three keys: a string id of the window's string table, an
// 8-bit text and a 16-bit text, tried in that order (titles 'titl', 'tits', 'titu'; tab names
// 'name', 'nams', 'namu').
namespace NimUIDescribedText {
enum class Kind { kStringID, kNarrow, kWide };
// The text an entry's value stands for; a string id without a window gives an empty text.
std::u16string Resolve(Kind kind, intptr_t value, NimUIWindow* window);
// False when the description has none of the keys for the owner. `raw` (optional) receives the
// entry's value as written, before any lookup; a string id without a window gives an empty text.
bool Find(uint32_t owner, uint32_t idKey, uint32_t narrowKey, uint32_t wideKey,
          const NimUIDescriptionEntry* description, NimUIWindow* window, std::u16string* text, intptr_t* raw = nullptr);
// The title keys 'titl', 'tits', 'titu'.
bool FindTitle(uint32_t owner, const NimUIDescriptionEntry* description, NimUIWindow* window, std::u16string* text,
               intptr_t* raw = nullptr);
}  // namespace NimUIDescribedText
