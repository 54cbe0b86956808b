#pragma once

#include <string>

// The framework's 16-bit texts and GTK's UTF-8 strings.
namespace PGtkText {
std::string ToUtf8(const std::u16string& text);
// A malformed sequence gives the text up to it.
std::u16string FromUtf8(const std::string& text);
// A menu text with the framework's access-key marker ("&File", "&&" for an ampersand) as a GTK
// mnemonic label ("_File"; an underscore of the text doubled).
std::string ToMnemonic(const std::u16string& text);
}  // namespace PGtkText
