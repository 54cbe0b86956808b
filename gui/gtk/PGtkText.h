#pragma once

#include <string>

// The framework's 16-bit texts and GTK's UTF-8 strings.
namespace PGtkText {
std::string ToUtf8(const std::u16string& text);
// A malformed sequence gives the text up to it.
std::u16string FromUtf8(const std::string& text);
}  // namespace PGtkText
