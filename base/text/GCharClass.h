#pragma once

// The blank characters of the base library: space, TAB, LF, VT, CR and backspace. Form feed is
// not blank. Takes bytes and UTF-16 units alike.
inline bool IsSpace(unsigned c) { return c == 0x20 || (c >= 0x08 && c <= 0x0B) || c == 0x0D; }
