#pragma once

class GBuffer;
class GString;

// Escapes of the quoted tokens in preference and dictionary text files, and the line ends the
// library writes. Line-end style: two process-wide flags (emit CR, emit LF), both off until
// GSetLineEndStyle; the library start-up turns both on.
void GSetLineEndStyle(bool emitCR, bool emitLF);
// The line end of text files written by the library: CR LF, as an ASCII string.
GString GGetLineEnd();

// TAB -> \t; CR, LF, CR LF and LF CR -> one \n; " -> \"; \ -> \\. The string becomes Unicode.
void EscapeText(GString& s);
// The same on UTF-16LE units: out receives the escaped units.
void EscapeTextUnits(const GBuffer& units, GBuffer& out);
// EscapeText, then double quotes around the text.
void GQuoteString(GString& s);

// The escape character is the backslash or, in texts of some code pages, 0x80 or 0xA5. Followed
// by a double quote, a single quote or a backslash it gives that character; by n the configured
// line end; by t a TAB; by anything else both characters stay.
void UnescapeTextUnits(GBuffer& units);
void UnescapeTextBytes(GBuffer& bytes);
// The same on UTF-8 text, where the other introducers are the characters U+0080 and U+00A5.
void UnescapeTextUtf8(GBuffer& bytes);

// Every CR, LF and CR LF becomes the configured line end (LF CR is two line ends).
void NormalizeLineEndsUnits(GBuffer& units);
void NormalizeLineEndsBytes(GBuffer& bytes);

// Decodes count hexadecimal digits (pairs, either case) into bytes; an escape byte followed by
// a decoded n or t becomes the line end or a TAB. Returns false, keeping the bytes decoded so
// far, at a character that is not a hexadecimal digit.
bool GDecodeHexText(const char* digits, int count, GBuffer& out);
