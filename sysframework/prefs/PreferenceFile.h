#pragma once

#include <cstdint>
#include <string>

// The text form of a preference store: one nested "<group>" block, items as keyword, type and
// data lines, two blanks of indentation a level, every line ended by CR LF. No line holds more
// than kMaxPreferenceLine bytes, because the reader takes no longer line.
namespace NimSys {
class BasicPreferenceGroup;
class NoxFileIO;
struct PreferenceItem;

constexpr size_t kMaxPreferenceLine = 2047;

// Line feed "&nl;", carriage return "&rl;", "&amp;", "&lt;", "&gt;".
std::string EscapePreferenceText(const std::string& text);
// "&amp;" is checked first; a "&" that starts no escape stays.
std::string UnescapePreferenceText(const std::string& text);
// Two upper-case digits a byte, high digit first.
std::string HexEncodeUpper(const std::string& bytes);
// Digit pairs of either case; any other character counts as 0; a last unpaired one is ignored.
std::string HexDecode(const std::string& text);
// A count byte (the text cut to 255 bytes) and the bytes scrambled with a running key.
std::string ScramblePreferenceText(const std::string& text);
std::string UnscramblePreferenceText(const std::string& scrambled);

// Append the lines to the file's text. An item that cannot be written within the line limit (an
// over-long keyword, a group nested too deeply) is left out; a long Text or UnicodeText value
// is cut on a character boundary so that its line fits.
bool WritePreferenceGroup(BasicPreferenceGroup& group, std::string& file, int32_t indentation);
bool WritePreferenceItem(PreferenceItem& item, std::string& file, int32_t indentation);
// False when the opening line is not "<group>"; a block without its end line ends silently.
bool ReadPreferenceGroup(BasicPreferenceGroup& group, const std::string& line, NoxFileIO& file);
bool ReadPreferenceItem(PreferenceItem& item, const std::string& keywordLine, NoxFileIO& file);
// One line of at most kMaxPreferenceLine + 1 bytes, without its line end: the answer of
// NoxFileIO::readLine (1 a line, 2 the last line without line end, 3 an over-long line, whose
// first bytes are delivered while the rest is left in the file).
int32_t ReadPreferenceLine(NoxFileIO& file, std::string& line);
}  // namespace NimSys
