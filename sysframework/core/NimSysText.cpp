/*
 * Zero-terminated 16-bit texts are measured, copied, compared, searched and edited here, one unit
 * at a time. The raw-pointer helpers take no capacity except Uni16CopyN, so the caller must
 * provide room for the result and its terminator. Nothing is shared between calls.
 */
#include "sysframework/core/NimSysText.h"

#include <cwctype>

namespace NimSys {
namespace Core {
int32_t Uni16Length(const char16_t* text) {
  if (text == nullptr) return 0;
  int32_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

int32_t Uni16Copy(char16_t* destination, const char16_t* source) {
  int32_t n = 0;
  if (source != nullptr) {
    for (; source[n] != 0; ++n) destination[n] = source[n];
  }
  destination[n] = 0;
  return n;
}

int32_t Uni16CopyN(char16_t* destination, const char16_t* source, int32_t size) {
  if (size <= 0) return 0;
  int32_t n = 0;
  if (source != nullptr) {
    // Stopping at size - 1 keeps the last unit for the terminator: with size 3, "abc" leaves "ab"
    // and the answer is 2.
    for (; n < size - 1 && source[n] != 0; ++n) destination[n] = source[n];
  }
  destination[n] = 0;
  return n;
}
}  // namespace Core

int32_t Uni16Concat(char16_t* destination, const char16_t* source) {
  int32_t start = Core::Uni16Length(destination);
  // The copy starts on the old terminator and writes a new one; a null source therefore leaves the
  // text and its length unchanged.
  return start + Core::Uni16Copy(destination + start, source);
}

int32_t Uni16Compare(const char16_t* a, const char16_t* b) {
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  return static_cast<int32_t>(*a) - static_cast<int32_t>(*b);
}

int32_t Uni16CompareN(const char16_t* a, const char16_t* b, int32_t n) {
  if (n <= 0) return 0;
  // The loop ends at index n - 1 at the latest, so the subtraction below never reads past the n-th
  // unit.
  int32_t i = 0;
  while (i < n - 1 && a[i] != 0 && a[i] == b[i]) ++i;
  return static_cast<int32_t>(a[i]) - static_cast<int32_t>(b[i]);
}

const char16_t* Uni16FindChar(const char16_t* text, char16_t unit, int32_t n) {
  for (int32_t i = 0; i < n && text[i] != 0; ++i) {
    if (text[i] == unit) return text + i;
  }
  return nullptr;
}

int32_t Uni16CompareWithFlags(const char16_t* a, const char16_t* b, uint32_t flags) {
  bool ignoreCase = (flags & kUni16CompareIgnoreCase) != 0;
  if (!ignoreCase && (flags & (kUni16CompareUnsupported2 | kUni16CompareUnsupported4)) != 0) return -1;
  int32_t difference = 0;
  for (;; ++a, ++b) {
    wint_t x = *a;
    wint_t y = *b;
    if (ignoreCase) {
      x = std::towlower(x);
      y = std::towlower(y);
    }
    difference = static_cast<int32_t>(x) - static_cast<int32_t>(y);
    if (difference != 0 || *a == 0) break;
  }
  return difference < 0 ? 1 : difference > 0 ? 2 : 0;
}

int32_t Uni16FromUnsigned(uint32_t value, char16_t* destination) {
  // Ten digits hold the largest value, 4294967295. They come out lowest first and are reversed
  // below.
  char16_t digits[10];
  int32_t n = 0;
  do {
    digits[n++] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int32_t i = 0; i < n; ++i) destination[i] = digits[n - 1 - i];
  destination[n] = 0;
  return n;
}

void ReplaceAll(std::u16string& text, const char16_t* searched, const char16_t* replacement) {
  if (searched == nullptr || searched[0] == 0) return;
  // Both arguments are copied first, so they may point into the text that is being changed.
  std::u16string what(searched);
  std::u16string with(replacement != nullptr ? replacement : u"");
  size_t at = text.find(what);
  while (at != std::u16string::npos) {
    text.replace(at, what.size(), with);
    at = text.find(what, at + with.size());
  }
}

int32_t Uni16Precompose(const char16_t* text) { return Core::Uni16Length(text); }
}  // namespace NimSys
