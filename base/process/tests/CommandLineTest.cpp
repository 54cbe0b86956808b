/*
 * Checks that GSplitCommandLine follows the Windows quoting rules and that
 * GQuoteCommandLineArgument is undone by it. Both tests compare through Split, which turns the
 * resulting table into plain strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/container/GTable.h"
#include "base/process/GCommandLine.h"
#include "base/process/tests/ProcessTestSupport.h"
#include "base/string/GString.h"

namespace {
std::vector<std::string> Split(const char* commandLine) {
  GTable<GString> arguments;
  GSplitCommandLine(GString::FromUTF8(commandLine), arguments);
  std::vector<std::string> items;
  for (const GString& item : arguments) items.push_back(Utf8(item));
  return items;
}
}  // namespace

// Backslashes are special only before a quote: in a\\"b c" the pair becomes one backslash and the
// quote opens a quoted part, giving a\b c, while c\\d keeps both.
TEST(CommandLineTest, SplitsByTheWindowsRules) {
  struct Case {
    const char* line;
    std::vector<std::string> arguments;
  } cases[] = {
      {"-s -i p1", {"-s", "-i", "p1"}},
      {"  \t a  b\t", {"a", "b"}},
      {"", {}},
      {"\"with blank\" x", {"with blank", "x"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\" x", {"", "x"}},
      {"a\\b c\\\\d", {"a\\b", "c\\\\d"}},
      {"a\\\"b", {"a\"b"}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"a\\\\\\\"b", {"a\\\"b"}},
      {"\"a \"\"q\"\" b\"", {"a \"q\" b"}},
      {"\"unterminated arg", {"unterminated arg"}},
      {" \"/tmp/Ä ö.pdf\"", {"/tmp/Ä ö.pdf"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.arguments, Split(c.line)) << c.line;
}

TEST(CommandLineTest, QuotedArgumentsSplitBackUnchanged) {
  // Trailing backslashes are the hard case: left undoubled before the closing quote, the last one
  // would escape it.
  const char* arguments[] = {"/tmp/plain.pdf", "", "with blank", "q\"uote", "trailing\\", "back\\\\\"slash",
                             "\\\\server\\share\\", "tab\there"};
  EXPECT_EQ("\"/tmp/plain.pdf\"", Utf8(GQuoteCommandLineArgument(GString("/tmp/plain.pdf"))));
  for (const char* argument : arguments) {
    GString line(" ");
    line += GQuoteCommandLineArgument(GString::FromUTF8(argument));
    // A second argument shows that the quoted one ends where it should and swallows nothing after
    // it.
    line += GString(" next");
    EXPECT_EQ((std::vector<std::string>{argument, "next"}), Split(Utf8(line).c_str())) << argument;
  }
}
