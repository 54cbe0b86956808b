/*
 * Turns a tree of preference groups into tagged text lines and back. Writing appends to one string
 * and goes down from group to item to sub-group, two blanks deeper at each step; reading takes the
 * same path through an open file, line by line. An item is a keyword line, a type line and then a
 * data line or a whole group, and the reader relies on that order, checking no tag names but those
 * of groups. The writer therefore keeps its lines within the length the reader can take.
 */
#include "sysframework/prefs/PreferenceFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sysframework/core/NimSysConvert.h"
#include "sysframework/file/NoxFileIO.h"
#include "sysframework/prefs/BasicPreferenceGroup.h"

namespace NimSys {
namespace {
// One byte more than the longest line, for the terminating zero.
constexpr uint32_t kLineCapacity = kMaxPreferenceLine + 1;

// The scrambling's constants: files written with them can only be read back with them.
constexpr uint16_t kScrambleSeed = 0x5C3B;
constexpr uint16_t kScrambleAddend = 0x2E71;
constexpr uint16_t kScrambleMultiplier = 0x4A95;

// Indexed by NoxPreferenceType, so the order must follow the enum: 2 is Text. The names are stored
// in files, and renaming one would turn existing items into untyped ones.
const char* const kTypeNames[] = {"",      "Group", "Text",   "UnicodeText",
                                  "Integer", "Float", "Bool", "Binary", "EncryptedUnicodeText"};

// The next key depends on the scrambled byte, which both directions have at hand, so they step
// through the same keys. The product is computed in int: at most 65535 * 19093 = 1251259755, which
// fits; a multiplier above 0x8000 could overflow.
uint16_t NextKey(uint16_t key, unsigned char scrambled) {
  return static_cast<uint16_t>(kScrambleAddend - static_cast<uint16_t>(key + scrambled) * kScrambleMultiplier);
}

// A character that is no hexadecimal digit counts as 0 instead of stopping the decoding.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// A data text without a number gives 0; one beyond the 32-bit range is clamped.
int32_t ParseInteger(const std::string& text) {
  long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The text after the line's first '>' up to the next '<' or the line's end.
std::string ElementText(const std::string& line) {
  size_t open = line.find('>');
  if (open == std::string::npos) return std::string();
  size_t close = line.find('<', open + 1);
  return line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

// Drops the indentation before a tag. Callers compare the rest as a whole, so blanks after a group
// tag would keep it from matching.
std::string FromFirstTag(const std::string& line) {
  size_t start = line.find('<');
  return start == std::string::npos ? std::string() : line.substr(start);
}

void AppendLine(std::string& file, int32_t indentation, const std::string& text) {
  file.append(static_cast<size_t>(indentation), ' ');
  file += text;
  file += "\r\n";
}

// The escaped value, cut at the last whole character (and whole escape) that fits in room
// bytes. A line the reader cannot take would end the group there and lose every later item.
std::string EscapedWithin(const std::string& value, size_t room) {
  std::string out;
  for (size_t i = 0; i < value.size();) {
    size_t length = 1;
    while (i + length < value.size() && IsContinuationByte(value[i + length])) ++length;
    std::string piece = EscapePreferenceText(value.substr(i, length));
    // Stops at the first piece that does not fit, even if a later one would. With room 6, "ab&"
    // gives "ab", since "&amp;" would make seven bytes.
    if (out.size() + piece.size() > room) break;
    out += piece;
    i += length;
  }
  return out;
}

// Line ends may split at the reader's buffer end: a CR delivered as the last byte of a full
// line leaves its LF behind, which would read as an empty line.
void SkipSplitLineFeed(NoxFileIO& file) {
  char next = 0;
  // Any other byte belongs to the next line, so the position steps back over it.
  if (file.read(&next, 1) == 1 && next != '\n') file.seek(-1, 2);
}
}  // namespace

// Data must stay on one line and must not contain '<', where the reader ends it. Escaping '&' too
// keeps a text that already looks like an escape intact: "&lt;" becomes "&amp;lt;".
std::string EscapePreferenceText(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\n':
        out += "&nl;";
        break;
      case '\r':
        out += "&rl;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Works in one pass and never looks again at what it produced, so "&amp;lt;" gives "&lt;" and not
// "<". An '&' that starts no known escape stays as it is.
std::string UnescapePreferenceText(const std::string& text) {
  static const struct {
    const char* escape;
    char character;
  } kEscapes[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&nl;", '\n'}, {"&rl;", '\r'}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& entry : kEscapes) {
        size_t length = std::strlen(entry.escape);
        if (text.compare(i, length, entry.escape) == 0) {
          out += entry.character;
          i += length;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

std::string HexEncodeUpper(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    // Without this, a byte from 0x80 up could be negative as a char and index before the digits.
    unsigned char byte = static_cast<unsigned char>(c);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
  }
  return out;
}

std::string HexDecode(const std::string& text) {
  std::string out;
  // An odd last digit is ignored: "4F5" gives the single byte 0x4F.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    out += static_cast<char>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1]));
  }
  return out;
}

// The first byte is the count, which is why at most 255 bytes are kept: a text of 300 gives 256
// bytes. Each byte is combined with the key's high byte, so with the seed's 0x5C an 'A' (0x41)
// becomes 0x1D.
std::string ScramblePreferenceText(const std::string& text) {
  size_t count = text.size() < 255 ? text.size() : 255;
  std::string out(1, static_cast<char>(count));
  uint16_t key = kScrambleSeed;
  for (size_t i = 0; i < count; ++i) {
    unsigned char scrambled = static_cast<unsigned char>(static_cast<unsigned char>(text[i]) ^ (key >> 8));
    out += static_cast<char>(scrambled);
    key = NextKey(key, scrambled);
  }
  return out;
}

std::string UnscramblePreferenceText(const std::string& scrambled) {
  if (scrambled.empty()) return std::string();
  size_t count = static_cast<unsigned char>(scrambled[0]);
  std::string out;
  uint16_t key = kScrambleSeed;
  // Both limits matter: a text shorter than its count ends early, and bytes beyond the count are
  // ignored.
  for (size_t i = 1; i < scrambled.size() && i <= count; ++i) {
    unsigned char c = static_cast<unsigned char>(scrambled[i]);
    out += static_cast<char>(c ^ (key >> 8));
    key = NextKey(key, c);
  }
  return out;
}

bool WritePreferenceGroup(BasicPreferenceGroup& group, std::string& file, int32_t indentation) {
  AppendLine(file, indentation, "<group>");
  bool ok = true;
  for (const auto& item : group.Items()) {
    if (!WritePreferenceItem(*item, file, indentation + 2)) ok = false;
  }
  AppendLine(file, indentation, "</group>");
  return ok;
}

bool WritePreferenceItem(PreferenceItem& item, std::string& file, int32_t indentation) {
  // A line break in a keyword would split the item's lines and shift every later item; the
  // reader never sees more than the text before it anyway.
  std::string keyword = item.keyword.substr(0, item.keyword.find_first_of("\r\n"));
  const size_t indent = static_cast<size_t>(indentation);
  const std::string dataOpen = "<data>";
  const std::string dataClose = "</data>";
  // The 19 is the length of "<keyword>" and "</keyword>". An item too deep or too long for the
  // reader is left out, and the save still counts as successful.
  if (indent + keyword.size() + 19 > kMaxPreferenceLine) return true;
  // The deepest line of a group, its sub-group's "</group>", needs two blanks more.
  if (indent + 2 + 8 > kMaxPreferenceLine) return true;

  std::string typeName = item.type >= 0 && item.type <= kPrefEncryptedUnicodeText ? kTypeNames[item.type] : "";
  if (item.type == kPrefNone) typeName = item.unknownTypeName;
  std::string value;
  // Cannot wrap below zero: the check above leaves at least 19 bytes after the indentation, and
  // the data tags take 13.
  const size_t room = kMaxPreferenceLine - indent - dataOpen.size() - dataClose.size();
  switch (item.type) {
    case kPrefText:
    case kPrefEncryptedUnicodeText:
      value = EscapedWithin(item.text, room);
      break;
    case kPrefUnicodeText: {
      std::vector<char> utf8(2048);
      Uni16ToUtf8(item.unicodeText.c_str(), utf8.data(), static_cast<int32_t>(utf8.size()));
      value = EscapedWithin(utf8.data(), room);
      break;
    }
    case kPrefInteger: {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%d", item.integer);
      value = buffer;
      break;
    }
    case kPrefFloat: {
      // The largest double has 309 digits before the point; with sign, point, six decimals and
      // terminator that makes 318 bytes.
      std::vector<char> buffer(400);
      std::snprintf(buffer.data(), buffer.size(), "%f", item.floating);
      value = buffer.data();
      break;
    }
    case kPrefBool:
      value = item.boolean ? "true" : "false";
      break;
    case kPrefNone:
      // Not escaped, because the reader keeps the data of an unknown type exactly as it stood in
      // the file.
      value = item.unknownData.substr(0, room);
      break;
    default:
      break;
  }
  // The 13 is the length of "<type>" and "</type>". A name that does not fit is emptied, but its
  // line is still written so that the item keeps its shape.
  if (indent + typeName.size() + 13 > kMaxPreferenceLine) typeName.clear();

  AppendLine(file, indentation, "<keyword>" + keyword + "</keyword>");
  AppendLine(file, indentation, "<type>" + typeName + "</type>");
  if (item.type == kPrefGroup) {
    if (item.group != nullptr) return WritePreferenceGroup(*item.group, file, indentation + 2);
    // The reader expects a group after the type Group, so an item without one still writes an
    // empty pair of tags.
    BasicPreferenceGroup empty;
    return WritePreferenceGroup(empty, file, indentation + 2);
  }
  AppendLine(file, indentation, dataOpen + value + dataClose);
  return true;
}

int32_t ReadPreferenceLine(NoxFileIO& file, std::string& line) {
  std::vector<char> buffer(kLineCapacity + 1, 0);
  int32_t result = file.readLine(buffer.data(), kLineCapacity, 0);
  buffer[kLineCapacity] = 0;
  line = buffer.data();
  // A line that fills the buffer may have ended in a CR whose LF was not read yet.
  if (result == 1 && line.size() == kLineCapacity - 1) SkipSplitLineFeed(file);
  return result;
}

// A file that ends before "</group>" still succeeds with the items read so far; only a missing
// opening tag fails.
bool ReadPreferenceGroup(BasicPreferenceGroup& group, const std::string& line, NoxFileIO& file) {
  if (FromFirstTag(line) != "<group>") return false;
  std::string next;
  while (ReadPreferenceLine(file, next) == 1) {
    if (FromFirstTag(next) == "</group>") return true;
    // The result is not used: a sub-group that does not open properly stays empty and its parent
    // reads on.
    ReadPreferenceItem(group.AppendItem(std::string()), next, file);
  }
  return true;
}

bool ReadPreferenceItem(PreferenceItem& item, const std::string& keywordLine, NoxFileIO& file) {
  item.keyword = ElementText(keywordLine);
  std::string line;
  // An over-long type or data line is taken as far as it was read; its rest is skipped so that
  // the next item starts on its own line.
  auto readWhole = [&file](std::string& out) {
    int32_t result = ReadPreferenceLine(file, out);
    std::string rest;
    while (result == 3) result = ReadPreferenceLine(file, rest);
  };
  readWhole(line);
  std::string typeName = ElementText(line);
  int32_t type = kPrefNone;
  // Starts after the empty name of type 0, so an empty or unknown name leaves the item untyped.
  for (int32_t i = kPrefGroup; i <= kPrefEncryptedUnicodeText; ++i) {
    if (typeName == kTypeNames[i]) type = i;
  }
  // Must come before any value is stored, since a change of type clears them all.
  item.SetType(type);
  if (type == kPrefNone) item.unknownTypeName = typeName;

  if (type == kPrefGroup) {
    ReadPreferenceLine(file, line);
    // Created even if the line just read turns out not to open a group, so a group item read from
    // a file has an object.
    item.group = new BasicPreferenceGroup();
    return ReadPreferenceGroup(*item.group, line, file);
  }
  readWhole(line);
  std::string value = ElementText(line);
  switch (type) {
    case kPrefText:
      item.text = UnescapePreferenceText(value);
      break;
    case kPrefUnicodeText: {
      std::u16string text;
      Utf8ToWide(UnescapePreferenceText(value), text);
      // A text of 2048 units or more is dropped as a whole, not cut.
      item.unicodeText = text.size() < 2048 ? text : std::u16string();
      break;
    }
    case kPrefInteger:
      item.integer = ParseInteger(value);
      break;
    case kPrefFloat:
      if (std::sscanf(value.c_str(), "%lf", &item.floating) != 1) item.floating = 0.0;
      break;
    case kPrefBool:
      // Only the first letter counts: "True" and "t" are true, "1" and an empty text are false.
      item.boolean = !value.empty() && (value[0] == 't' || value[0] == 'T');
      break;
    case kPrefEncryptedUnicodeText: {
      std::u16string text;
      Utf8ToWide(UnscramblePreferenceText(HexDecode(UnescapePreferenceText(value))), text);
      std::vector<char> utf8(text.size() * 3 + 1);
      Uni16ToUtf8(text.c_str(), utf8.data(), static_cast<int32_t>(utf8.size()));
      // Scrambled afresh from the decoded text, so the item holds the same upper-case form a
      // setter would give, whatever digits the file used.
      item.text = HexEncodeUpper(ScramblePreferenceText(utf8.data()));
      break;
    }
    case kPrefNone:
      item.unknownData = value;
      break;
    default:
      break;
  }
  return true;
}
}  // namespace NimSys
