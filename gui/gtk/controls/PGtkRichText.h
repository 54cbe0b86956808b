#pragma once

#include <string>

// The text of a rich-text (RTF) document as plain UTF-8: paragraphs and line breaks become line
// feeds, tabs stay tabs, escaped and Unicode characters are decoded (8-bit escapes as Windows
// code page 1252, the code page RTF files are written in), and the destinations that hold no
// text (font, colour and style tables, document information, pictures, "\*" groups) are left
// out. Formatting is not kept.
namespace PGtkRichText {
std::string ToPlainText(const std::string& rtf);
}  // namespace PGtkRichText
