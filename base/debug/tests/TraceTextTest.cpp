/*
 * Checks the replacement of control characters on the function itself and then through the debug
 * stream, which has to apply it to the buffers and paths written to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/debug/GQXCDebugStream.h"
#include "base/debug/GQXCTraceText.h"
#include "base/path/GPathName.h"
#include "testing/PrefsTestFolder.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

namespace {
std::string Utf8(const GString& text) { return text.ToUTF8().CStr(); }
}  // namespace

// Each control unit gives a '?' of its own, so "\r\n" becomes two, and only the escape unit of
// "\x1b[2J" is replaced.
TEST(TraceTextTest, ControlCharactersButTheTabBecomeQuestionMarks) {
  struct Case {
    std::u16string in;
    std::string out;
  } cases[] = {
      {u"Engine", "Engine"},
      {u"a\nb", "a?b"},
      {u"a\r\nD:2020 - forged", "a??D:2020 - forged"},
      {u"tab\tkept", "tab\tkept"},
      {u"\x1b[2J\x7f", "?[2J?"},
      {u"c1\x85sep\x2028par\x2029", "c1?sep?par?"},
      {u"\x00e9t\x00e9", "\xc3\xa9t\xc3\xa9"},
      {u"", ""},
  };
  for (const Case& c : cases) {
    GString in = GString::FromUnits(c.in.data(), static_cast<int>(c.in.size()));
    EXPECT_EQ(c.out, Utf8(GQXCTraceText(in))) << c.out;
  }
}

TEST(TraceTextTest, PeerTextsInTheDebugStreamStayOnTheirLine) {
  PrefsTestFolder folder;
  GQXCDebugStream stream;
  stream.SetSinkFile(true);
  stream.SetFilePath(folder.PathName("dump.log"));
  stream << "started " << GBuffer("Engine\nD:2020 - forged") << " at " << GPathName("/hot/in\nD:2020") << std::endl;
  // The breaks inside the values are gone, while the one from std::endl still ends the line.
  EXPECT_EQ("started Engine?D:2020 - forged at /hot/in?D:2020\n", PrefsTestFolder::Read(folder.File("dump.log")));
}
