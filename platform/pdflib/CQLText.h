// Text conversions between UTF-8 (the library's inner form) and the encodings callers use.
#pragma once

#include <cstdint>
#include <string>

namespace cql {

// A zero-terminated text in a library encoding, as UTF-8. False for an unknown encoding or a text
// that is not valid in its encoding (a malformed sequence is reported, never cut short silently).
bool DecodeText(const void* text, int32_t encoding, std::string& utf8);

// The bytes of a UTF-8 text in a library encoding, without terminator. Characters that ASCII
// lacks become '?'. False for an unknown encoding.
bool EncodeText(const std::string& utf8, int32_t encoding, std::string& bytes);

// The terminator of one text in that encoding (one or two zero bytes).
size_t TerminatorBytes(int32_t encoding);

bool IsValidUtf8(const std::string& text);

// UTF-8 to the single-byte encoding of the standard PDF fonts (WinAnsiEncoding); characters it
// lacks become '?'.
std::string Utf8ToWinAnsi(const std::string& utf8);

// Lower-cases ASCII letters only, for case-insensitive keyword matches.
std::string AsciiLower(std::string text);

}  // namespace cql
