#pragma once

#include <cstdint>
#include <string>

// Helpers for zero-terminated 16-bit texts (UTF-16 code units). Units are handled one by one:
// nothing here combines or checks surrogate pairs.
namespace NimSys {
namespace Core {
// Units before the terminator.
int32_t Uni16Length(const char16_t* text);
// Copies the source with its terminator; answers the units copied without it.
int32_t Uni16Copy(char16_t* destination, const char16_t* source);
// Copies at most size - 1 units and always terminates (nothing is written when size is 0).
int32_t Uni16CopyN(char16_t* destination, const char16_t* source, int32_t size);
}  // namespace Core

// Appends the source to the destination's text; answers the new length.
int32_t Uni16Concat(char16_t* destination, const char16_t* source);
// Unit of a minus unit of b where they first differ (unsigned units), 0 when equal.
int32_t Uni16Compare(const char16_t* a, const char16_t* b);
int32_t Uni16CompareN(const char16_t* a, const char16_t* b, int32_t n);
// The first occurrence of the unit among the first n units before the terminator, else null.
const char16_t* Uni16FindChar(const char16_t* text, char16_t unit, int32_t n);

enum : uint32_t {
  kUni16CompareIgnoreCase = 1,
  kUni16CompareUnsupported2 = 2,
  kUni16CompareUnsupported4 = 4,
};
// 1 when a sorts first, 0 when equal, 2 when b sorts first; -1 for flags 2 or 4 without flag 1.
int32_t Uni16CompareWithFlags(const char16_t* a, const char16_t* b, uint32_t flags);
// Decimal digits and a terminator; answers the number of digits.
int32_t Uni16FromUnsigned(uint32_t value, char16_t* destination);
// Replaces every occurrence from the start; the search goes on behind each inserted text, so a
// replacement is never searched again. An empty searched text changes nothing.
void ReplaceAll(std::u16string& text, const char16_t* searched, const char16_t* replacement);
// Texts are kept as given: answers the length.
int32_t Uni16Precompose(const char16_t* text);
}  // namespace NimSys
