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

// The text with each byte that is not part of a valid UTF-8 sequence replaced by U+FFFD, for
// texts taken from documents, which carry any bytes.
std::string ToValidUtf8(const std::string& text);

// Bytes in a legacy character set that iconv knows ("CP932", "GB18030", ...) as UTF-8; false
// when the bytes are not valid in it.
bool LegacyToUtf8(const std::string& bytes, const char* charset, std::string& utf8);

// UTF-8 to the single-byte encoding of the standard PDF fonts (WinAnsiEncoding); characters it
// lacks become '?'.
std::string Utf8ToWinAnsi(const std::string& utf8);

// Lower-cases ASCII letters only, for case-insensitive keyword matches.
std::string AsciiLower(std::string text);

}  // namespace cql
