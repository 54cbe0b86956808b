#pragma once

#include <cstdint>
#include <string>

// Conversions between 16-bit text, UTF-8, percent-encoded text and the system's code pages.
// Every converter writes into a caller's buffer whose capacity counts output units (bytes or
// 16-bit units) including the terminator, unless said otherwise, and never writes beyond it.
// Overflow and invalid input show only in the result and the buffer's state; nothing throws.
namespace NimSys {
// Code page 0 is the system code page (UTF-8 unless the base library is told otherwise).
constexpr uint32_t kSystemCodePage = 0;
constexpr uint32_t kUtf8CodePage = 65001;

// Bytes written without the terminator, or -1 when the text did not fit; on -1 the buffer holds
// the converted prefix (whole characters), terminated. A surrogate pair becomes one 4-byte
// sequence; a lone surrogate its own 3-byte sequence.
int32_t Uni16ToUtf8(const char16_t* text, char* buffer, int32_t capacity);
// Units written without the terminator, or -1 with an empty text in the buffer: for malformed
// input (stray or missing continuation bytes, over-long forms, values beyond U+10FFFF), for input
// left over when the buffer is full and when no room is left for the terminator. An over-long
// form is refused because it would smuggle "/" or "." past the checks made on the bytes.
int32_t Utf8ToUni16(const char* text, char16_t* buffer, int32_t capacity);
// Digits, ASCII letters and "." stay; every other byte becomes "%" and two lower-case hex digits.
// -1 when the whole text did not fit (the buffer holds what did, terminated).
int32_t UrlEscape(const char* text, char* buffer, int32_t capacity);
// "%%" gives "%", "%" and two characters give one byte. Here the capacity counts characters
// without the terminator and the buffer holds one byte more. -1 when the input was not fully
// decoded within the capacity.
int32_t UrlUnescape(const char* text, char* buffer, int32_t capacity);
// UTF-8, then percent-encoded; an empty input gives an empty output and 0.
int32_t Uni16ToUrl(const char16_t* text, char* buffer, int32_t capacity);
// Percent-decoded, then UTF-8 decoded; an empty input gives an empty output and -1.
int32_t UrlToUni16(const char* text, char16_t* buffer, int32_t capacity);
// When the converted text and its terminator need more than the capacity, nothing is written and
// the answer is 0; else the units written. A failed conversion leaves an empty text and 0.
int32_t MultiByteToUni16(const char* text, uint32_t codePage, char16_t* buffer, int32_t capacity);
// When the text has more units than the capacity, nothing is written and the answer is 0; else
// the bytes written. A failed conversion (or one that does not fit) leaves an empty text and 0.
int32_t Uni16ToMultiByte(const char16_t* text, char* buffer, uint32_t codePage, int32_t capacity);
int32_t AnsiToUni16(const char* text, char16_t* buffer, int32_t capacity);
int32_t Uni16ToAnsi(const char16_t* text, char* buffer, int32_t capacity);

// Whole-text forms in the system code page, for the framework's 8-bit arguments and results. A
// text that does not convert gives the empty text.
std::u16string MakeWString(const char* text);
std::u16string NarrowToWString(const std::string& text);
std::string WideToNarrowString(const std::u16string& text);
// The 16-bit form of an 8-bit text (NarrowToWString); an empty text gives an empty string.
std::u16string WStringFromString(const std::string& text);
// Strict UTF-8 forms of the same; false (and an empty result) for malformed input.
bool Utf8ToWide(const std::string& text, std::u16string& out);
std::string WideToUtf8(const std::u16string& text);
}  // namespace NimSys
