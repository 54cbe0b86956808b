/*
 * Splits a command-line text into arguments and quotes a single argument so that splitting gives
 * it back. Both work unit by unit on a UTF-16 copy of the text and mirror each other: the
 * backslashes that quoting doubles before a quote are halved by splitting. An argument ends at a
 * blank outside quotes, so quotes may open and close in its middle.
 */
#include "base/process/GCommandLine.h"

#include <string>

#include "base/container/GTable.h"
#include "base/string/GString.h"

namespace {
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

GString FromUnits(const std::u16string& units) {
  return GString::FromUnits(units.data(), static_cast<int>(units.size()));
}
}  // namespace

void GSplitCommandLine(const GString& commandLine, GTable<GString>& arguments) {
  arguments.RemoveAll();
  GString text = commandLine;
  text.MakeUnicode();
  const int n = text.UnitLength();
  int i = 0;
  for (;;) {
    while (i < n && IsBlank(text.UnitAt(i))) ++i;
    if (i >= n) break;
    std::u16string argument;
    bool quoted = false;
    while (i < n && (quoted || !IsBlank(text.UnitAt(i)))) {
      char16_t c = text.UnitAt(i);
      if (c == u'\\') {
        int backslashes = 0;
        while (i < n && text.UnitAt(i) == u'\\') {
          ++backslashes;
          ++i;
        }
        if (i < n && text.UnitAt(i) == u'"') {
          // Three backslashes and a quote: 3 / 2 = 1 backslash is kept and the odd one makes the
          // quote literal. With an even count the quote is left for the next pass, which handles
          // it as a grouping quote.
          argument.append(static_cast<size_t>(backslashes / 2), u'\\');
          if (backslashes % 2 == 1) {
            argument += u'"';
            ++i;
          }
        } else {
          argument.append(static_cast<size_t>(backslashes), u'\\');
        }
      } else if (c == u'"') {
        if (quoted && i + 1 < n && text.UnitAt(i + 1) == u'"') {
          argument += u'"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        argument += c;
        ++i;
      }
    }
    // Also reached with nothing gathered: a bare pair of quotes yields an empty argument. An
    // unclosed quote simply runs to the end of the text.
    arguments.Append(FromUnits(argument));
  }
}

GString GQuoteCommandLineArgument(const GString& argument) {
  GString text = argument;
  text.MakeUnicode();
  const int n = text.UnitLength();
  std::u16string quoted(1, u'"');
  int backslashes = 0;
  for (int i = 0; i < n; ++i) {
    char16_t c = text.UnitAt(i);
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    if (c == u'"') {
      quoted.append(static_cast<size_t>(2 * backslashes + 1), u'\\');
    } else {
      quoted.append(static_cast<size_t>(backslashes), u'\\');
    }
    backslashes = 0;
    quoted += c;
  }
  // The closing quote comes next, so trailing backslashes are doubled; undoubled, an odd number of
  // them would turn it into a literal quote.
  quoted.append(static_cast<size_t>(2 * backslashes), u'\\');
  quoted += u'"';
  return FromUnits(quoted);
}
