#include "gui/gtk/controls/PGtkRichText.h"

#include <glib.h>

#include <cctype>
#include <cstdlib>
#include <vector>

namespace {
// The characters of code page 1252 from 0x80 to 0x9F; the rest of the page is Latin-1.
const gunichar kCp1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                  0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// g_unichar_to_utf8 writes up to six bytes and no terminating zero, so the returned length decides
// how much is appended.
void Append(std::string* out, gunichar character) {
  char buffer[6];
  const int length = g_unichar_to_utf8(character, buffer);
  out->append(buffer, static_cast<size_t>(length));
}

// Compares the whole control word, without its numeric parameter and with case respected: "header"
// matches, "headery" does not.
bool IsSkippedDestination(const std::string& word) {
  static const char* const kSkipped[] = {"fonttbl",
                                         "colortbl",
                                         "stylesheet",
                                         "info",
                                         "pict",
                                         "header",
                                         "footer",
                                         "headerl",
                                         "headerr",
                                         "footerl",
                                         "footerr",
                                         "listtable",
                                         "listoverridetable",
                                         "rsidtbl",
                                         "generator",
                                         "xmlnstbl",
                                         "themedata",
                                         "colorschememapping",
                                         "latentstyles",
                                         "datastore",
                                         "object",
                                         "fldinst"};
  for (const char* skipped : kSkipped) {
    if (word == skipped) return true;
  }
  return false;
}

// The state a closing brace restores.
struct Group {
  // Once set, it holds until the group closes; groups opened inside inherit it.
  bool skip = false;
  int unicodeSkip = 1;
};
}  // namespace

namespace PGtkRichText {
std::string ToPlainText(const std::string& rtf) {
  std::string out;
  // The bottom entry serves text outside any braces and is never popped, so a surplus "}" still
  // leaves a state for back() to return.
  std::vector<Group> groups(1);
  int pendingSkip = 0;
  gunichar highSurrogate = 0;
  size_t i = 0;
  const size_t n = rtf.size();
  while (i < n) {
    const char c = rtf[i];
    if (c == '{') {
      groups.push_back(groups.back());
      ++i;
      continue;
    }
    if (c == '}') {
      if (groups.size() > 1) groups.pop_back();
      ++i;
      continue;
    }
    // Fetched anew on each round, since a push may move the vector's elements and leave an older
    // reference dangling.
    Group& group = groups.back();
    if (c == '\\' && i + 1 < n) {
      const char next = rtf[i + 1];
      if (next == '\\' || next == '{' || next == '}') {
        if (pendingSkip > 0) {
          --pendingSkip;
        } else if (!group.skip) {
          out.push_back(next);
        }
        i += 2;
        continue;
      }
      if (next == '*') {
        group.skip = true;
        i += 2;
        continue;
      }
      if (next == '\'') {
        // At least one character follows the backslash, so i + 2 is at most n and substr cannot
        // throw. Near the end it returns fewer than two digits, which the size check below
        // rejects.
        const std::string hex = rtf.substr(i + 2, 2);
        i += 4;
        if (pendingSkip > 0) {
          --pendingSkip;
          continue;
        }
        if (group.skip || hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
            !std::isxdigit(static_cast<unsigned char>(hex[1]))) {
          continue;
        }
        const auto byte = static_cast<unsigned>(std::strtoul(hex.c_str(), nullptr, 16));
        // "\'93" reads entry 0x13 of the table, U+201C; "\'e9" lies outside the table's range and
        // is its own code point.
        Append(&out, byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte);
        continue;
      }
      if (!std::isalpha(static_cast<unsigned char>(next))) {
        // A control symbol: "\~" a fixed space, "\-" an optional hyphen, "\_" a fixed hyphen.
        if (!group.skip) {
          if (next == '~') out.push_back(' ');
          if (next == '_') out.push_back('-');
          if (next == '\n' || next == '\r') out.push_back('\n');
        }
        i += 2;
        continue;
      }
      size_t j = i + 1;
      while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
      const std::string word = rtf.substr(i + 1, j - i - 1);
      bool hasParameter = false;
      long parameter = 0;
      size_t k = j;
      if (k < n && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) {
        ++k;
        while (k < n && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
        parameter = std::strtol(rtf.substr(j, k - j).c_str(), nullptr, 10);
        hasParameter = true;
      }
      // One space ends the control word and is not text; a second one is kept.
      if (k < n && rtf[k] == ' ') ++k;
      i = k;
      if (IsSkippedDestination(word)) {
        group.skip = true;
        continue;
      }
      // Handled before the skip test, as it changes the group's state and writes no text.
      if (word == "uc" && hasParameter) {
        group.unicodeSkip = static_cast<int>(parameter);
        continue;
      }
      if (group.skip) continue;
      if (word == "u" && hasParameter) {
        // Negative values stand for the upper half of the 16-bit range.
        const auto unit = static_cast<gunichar>(parameter < 0 ? parameter + 65536 : parameter);
        if (unit >= 0xD800 && unit < 0xDC00) {
          highSurrogate = unit;
        } else if (unit >= 0xDC00 && unit < 0xE000 && highSurrogate != 0) {
          Append(&out, 0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
          highSurrogate = 0;
        } else {
          Append(&out, unit);
          highSurrogate = 0;
        }
        pendingSkip = group.unicodeSkip;
      } else if (word == "par" || word == "line" || word == "sect" || word == "page") {
        out.push_back('\n');
      } else if (word == "tab") {
        out.push_back('\t');
      } else if (word == "emdash") {
        Append(&out, 0x2014);
      } else if (word == "endash") {
        Append(&out, 0x2013);
      } else if (word == "bullet") {
        Append(&out, 0x2022);
      } else if (word == "lquote") {
        Append(&out, 0x2018);
      } else if (word == "rquote") {
        Append(&out, 0x2019);
      } else if (word == "ldblquote") {
        Append(&out, 0x201C);
      } else if (word == "rdblquote") {
        Append(&out, 0x201D);
      }
      continue;
    }
    ++i;
    if (c == '\r' || c == '\n') continue;
    if (pendingSkip > 0) {
      --pendingSkip;
      continue;
    }
    if (!group.skip) out.push_back(c);
  }
  // Characters outside the Unicode range or lone surrogates from "\u" would make the text invalid.
  if (!g_utf8_validate(out.c_str(), static_cast<gssize>(out.size()), nullptr)) {
    gchar* valid = g_utf8_make_valid(out.c_str(), static_cast<gssize>(out.size()));
    out = valid;
    g_free(valid);
  }
  return out;
}
}  // namespace PGtkRichText
