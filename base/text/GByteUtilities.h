#pragma once

class GBuffer;
class GEncoding;

// Makes the buffer own its bytes with a terminator, then swaps the bytes of each pair in place;
// an odd last byte is swapped with the terminator behind it (the length stays).
void GSwapBytePairs(GBuffer& b);
// Swaps the two bytes of every complete 16-bit unit (a borrowed buffer is copied first).
void GSwapUnits(GBuffer& b);
// Removes trailing zero units (wide) or zero bytes.
void GTrimTrailingZeros(GBuffer& b, bool wide);
// When the UTF-16 text holds two ESC units (U+001B), removes the first language-tag sequence:
// the units from the first ESC through the next one.
void GStripLanguageTag(GBuffer& units);
// The UTF-16LE bytes of a zero-terminated text given in an encoding.
void GToUnicodeBytes(GBuffer& out, const char* text, GEncoding* encoding);
// The printf format "%1.<precision>f" (precision 0 to 9) of numbers written with a precision.
void GMakeDoubleFormat(int precision, GBuffer& out);
