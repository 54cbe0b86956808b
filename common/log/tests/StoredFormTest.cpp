/*
 * Checks the stored text form of messages by writing with GQXCLogSupport::WriteDataString and
 * reading back with ReadDataString. The helpers Stored and Read wrap the two, and Read also
 * fetches the byte after the message, which shows where the reader stopped. The later tests cover
 * the integer tokenizer, arguments that cannot be written, and the making of messages from
 * exceptions. A transport in the fixture catches what the tested code logs along the way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error/GErrorContext.h"
#include "base/error/GException.h"
#include "base/error/PWin32SystemException.h"
#include "base/path/GPathName.h"
#include "base/stream/GBufferWriter.h"
#include "base/stream/GStringInputStream.h"
#include "common/log/GQXCLogSupport.h"
#include "common/log/GQXCTokenizer.h"
#include "common/message/GQXCDataString.h"
#include "common/message/GQXCDataStringIntArg.h"
#include "testing/QXCTestSupport.h"

using qxctest::Describe;

namespace {
// Data() may be null for a buffer that holds nothing, and a std::string must not be built from a
// null pointer, hence the empty text in its place.
std::string Stored(const GQXCDataString& m) {
  GBuffer bytes;
  GBufferWriter writer(bytes);
  GQXCLogSupport::WriteDataString(m, writer);
  return std::string(bytes.Data() ? bytes.Data() : "", bytes.Length());
}

// Reads one message from the bytes; taken is the count the reader reports, next the byte after.
struct ReadResult {
  int taken;
  GQXCDataString message;
  int next;  // -1 at the end
};

ReadResult Read(const std::string& text) {
  GBuffer bytes(text.data(), static_cast<int>(text.size()));
  GStringInputStream in(bytes);
  ReadResult r{0, GQXCDataString(), -1};
  // The message must be read before the next byte: the byte shows what the reader left in the
  // source.
  r.taken = GQXCLogSupport::ReadDataString(in, r.message);
  r.next = GQXCTokenizer::ReadByte(in);
  return r;
}

// The language is set once for the suite, while each test gets a transport of its own that accepts
// everything and starts with no messages.
class StoredFormTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { qxctest::UseEnglishTexts(); }
  qxctest::ScopedTransport mLogger;
};

TEST_F(StoredFormTest, ExceptionMessageIsStoredTokenByToken) {
  GQXCDataString m(40700005);
  m.AddStringID(40010);
  m.AddString(GString("abc"));
  m.AddString(GString("X::Y"));
  std::string stored = Stored(m);
  EXPECT_EQ("D 40700005 3 I 40010 S 3 abc S 4 X::Y ", stored);
  // The parts add up to 38: 13 bytes for "D 40700005 3 ", 8 for the string id, 8 for "S 3 abc "
  // and 9 for "S 4 X::Y ".
  EXPECT_EQ(38u, stored.size());
  ReadResult back = Read(stored);
  EXPECT_EQ(38, back.taken);
  EXPECT_TRUE(back.message.Equals(m));
}

TEST_F(StoredFormTest, EveryKindReadsBackEqual) {
  GQXCDataString inner(40720110);
  inner.AddStringID(40720100);
  // The smallest 32-bit integer is written as a subtraction, because 2147483648 alone does not fit
  // an int before the minus is applied.
  inner.AddInt32(-2147483647 - 1);
  GQXCDataString nested(40700000);
  nested.AddDataString(inner);

  std::vector<GQXCDataString> cases;
  cases.emplace_back(40700036);  // no arguments
  GQXCDataString texts(40700012);
  // One blank separates length and text, so a second blank belongs to the text: this is stored as
  // "S 14  leading blank ". White space within a text survives because the length decides where it
  // ends.
  texts.AddString(GString(" leading blank"));
  texts.AddString(GString(""));
  // The literal is split since "a" is also a hexadecimal digit and would be drawn into the escape
  // before it.
  texts.AddString(GString::FromUTF8("Fran\xC3\xA7" "ais \xE2\x82\xAC"));  // 10 characters, 13 bytes
  texts.AddString(GString("two\r\nlines\t"));
  texts.AddPathName(GPathName("/srv/hot folders/\xC3\xA9t\xC3\xA9"));
  cases.push_back(texts);
  GQXCDataString outer(40700025);
  outer.AddDataString(nested);
  outer.AddInt32(3);
  cases.push_back(outer);

  for (const GQXCDataString& m : cases) {
    std::string stored = Stored(m);
    ReadResult back = Read(stored);
    EXPECT_EQ(static_cast<int>(stored.size()), back.taken) << stored;
    EXPECT_TRUE(back.message.Equals(m)) << stored << " read as " << Describe(back.message);
    EXPECT_EQ(-1, back.next);
  }
  EXPECT_EQ("D 40700036 0 ", Stored(cases[0]));
  EXPECT_NE(std::string::npos, Stored(texts).find("S 13 Fran\xC3\xA7" "ais \xE2\x82\xAC "));
  // Three blanks follow the number: one closes the integer, and each of the two nested messages
  // that end there adds its own.
  EXPECT_EQ("D 40700025 2 D D 40700000 1 D D 40720110 2 I 40720100 N -2147483648   N 3 ", Stored(outer));
}

TEST_F(StoredFormTest, ReadingStopsAtTheFirstByteThatIsNoTag) {
  // The count takes in the white space after the last token read: "D 7 3 " is 6 bytes and "N 1 "
  // is 4, so the second case stops at 10 with X unread. A count higher than the arguments present
  // is no failure.
  struct Case {
    std::string text;
    int taken;
    std::string message;
    int next;
  } cases[] = {
      {"D 7 3 N 1 S 1 a ", 16, "7|1|a", -1},        // fewer arguments than counted, then the end
      {"D 7 3 N 1 X rest", 10, "7|1", 'X'},          // a byte that is no tag
      {"D\t7\r\n0\n", 7, "7", -1},                   // any white space separates
      {"D 7 -1 N 5 ", 7, "7", 'N'},                  // a negative count reads no argument
      {"D 7 1 P 4 /a/b ", 15, "7|/a/b", -1},
  };
  for (const Case& c : cases) {
    ReadResult r = Read(c.text);
    EXPECT_EQ(c.taken, r.taken) << c.text;
    EXPECT_EQ(c.message, Describe(r.message)) << c.text;
    EXPECT_EQ(c.next, r.next) << c.text;
  }
}

TEST_F(StoredFormTest, FailedReadingGivesEveryByteBack) {
  std::string deep;
  // Both bounds are included, so this wraps the innermost message kMaxNesting + 2 times, while the
  // loop below wraps it exactly kMaxNesting times, which must still be readable.
  for (int i = 0; i <= GQXCLogSupport::kMaxNesting + 1; ++i) deep += "D 1 1 D ";
  deep += "D 1 0 ";
  std::string allowed;
  for (int i = 0; i < GQXCLogSupport::kMaxNesting; ++i) allowed += "D 1 1 D ";
  allowed += "D 1 0 ";

  const std::string cases[] = {
      "",
      "X 1 0 ",
      "D 5 2 N x ",              // a bad integer after the tag
      "D 5 1 S 5 abc",           // the text ends early
      "D 5 1 S 3abc ",           // no blank after the length
      "D 5 1 S 99999999 a ",     // longer than any text that may be read back
      "D 2147483648 0 ",         // beyond 32 bits
      "D 5 1 N 12",              // an integer must be followed by white space
      "D 5 1 D X ",              // a nested message that is none
      deep,                      // nesting deeper than the bound
  };
  for (const std::string& text : cases) {
    GBuffer bytes(text.data(), static_cast<int>(text.size()));
    GStringInputStream in(bytes);
    GQXCDataString m;
    EXPECT_EQ(0, GQXCLogSupport::ReadDataString(in, m)) << text;
    // If the next byte is the first one of the text, the reader has given back everything it took.
    // For the empty text it is the end, -1.
    EXPECT_EQ(text.empty() ? -1 : text[0], GQXCTokenizer::ReadByte(in)) << text;
  }
  EXPECT_EQ(static_cast<int>(allowed.size()), Read(allowed).taken);

  // A failed reading keeps what was stored before the failure.
  EXPECT_EQ("5|1", Describe(Read("D 5 2 N 1 N x ").message));
}

TEST_F(StoredFormTest, IntegersNeedDigitsAndTrailingWhiteSpace) {
  // The count covers sign and digits but not the white space after them: "+12 " gives 3. A count
  // of 0 means failure, as for "12", where the source ends before any white space, or "2147483648
  // ", one more than fits.
  struct Case {
    const char* text;
    int taken;
    int32_t value;
  } cases[] = {
      {"+12 ", 3, 12}, {"-0 ", 2, 0}, {"-2147483648\t", 11, -2147483647 - 1}, {"2147483647\n", 10, 2147483647},
      {"12", 0, 0},    {"- 1 ", 0, 0}, {"2147483648 ", 0, 0},                   {"1x ", 0, 0},
  };
  for (const Case& c : cases) {
    GBuffer bytes(c.text);
    // The length is set to the number of characters, so that the source ends right after them; the
    // case "12" depends on that.
    bytes.SetLength(static_cast<int>(std::string(c.text).size()));
    GStringInputStream in(bytes);
    int32_t value = 0;
    EXPECT_EQ(c.taken, GQXCTokenizer::ReadInteger(in, value)) << c.text;
    if (c.taken > 0) {
      EXPECT_EQ(c.value, value) << c.text;
      EXPECT_TRUE(GQXCTokenizer::IsWhiteSpace(GQXCTokenizer::ReadByte(in)));  // the white space stays
    } else {
      EXPECT_EQ(c.text[0], GQXCTokenizer::ReadByte(in)) << c.text;
    }
  }
}

TEST_F(StoredFormTest, ArgumentsThatCannotBeWrittenAreLeftOutAndReported) {
  GQXCDataString m(40700012);
  m.AddString(GString("a"));
  // An integer holder under the path kind does not fit, and the kind 6 in the next line lies above
  // the last known kind, 4. The message owns both holders all the same.
  m.AppendArgument(GQXCDataString::kPathName, new GQXCDataStringIntArg(4));
  m.AppendArgument(6, new GQXCDataStringIntArg(4));
  m.AddInt32(9);
  std::string stored = Stored(m);
  // The stored count is 2 and not 4: it covers just the arguments that are written, so it agrees
  // with what a reader finds.
  EXPECT_EQ("D 40700012 2 S 1 a N 9 ", stored);
  EXPECT_EQ("40700012|a|9", Describe(Read(stored).message));
  std::vector<std::string> logged;
  for (const GQXCDataString& r : mLogger->Messages()) logged.push_back(Describe(r));
  // The first report names the message, the position 1 and the kind 3; the second names the place
  // in the code and the illegal kind 6.
  EXPECT_EQ((std::vector<std::string>{"40700019|40700012|1|3",
                                      "40700018|GQXCLogSupport::WriteDataString|thePair.first|6"}),
            logged);
}

TEST_F(StoredFormTest, ExceptionsBecomeMessagesWithOrWithoutContext) {
  GSimpleException plain(40010);
  GQXCDataString m;
  GQXCLogSupport::ExceptionToDataString(plain, GString("GQXE::Run"), m);
  // Without an error context the message carries the exception's text id and the place where it
  // was caught. With one, as below, it has another id and the path stands between the two.
  EXPECT_EQ("40700035|40010|GQXE::Run", Describe(m));
  EXPECT_EQ("Exception: " + Utf8(GGetString(40010)) + ", caught at GQXE::Run", qxctest::Text(m));

  GPathName file("/in/a.pdf");
  // The scope is in force until the end of the test, so the exception made after it is described
  // together with this path.
  GErrorContext::Scope scope(file);
  GSimpleException located(40010);
  GQXCLogSupport::LogException(located, GString("GQXE::Run"));
  // One message in all: converting the first exception filled m without logging anything.
  ASSERT_EQ(1u, mLogger->Messages().size());
  EXPECT_EQ("40700005|40010|/in/a.pdf|GQXE::Run", Describe(mLogger->Messages()[0]));
}

TEST_F(StoredFormTest, AFailedSystemCallIsLoggedWithTheSystemsWordsAndAFullDiskByName) {
  struct Case {
    int win32Error;
    std::string expected;
  };
  const std::string path = "/out/a.pdf";
  // Error 112 gets a text id of its own, 40001, while 5 gets 40073. In both cases the path and the
  // system's wording follow as one text argument.
  for (const Case& c : {Case{112, "40700005|40001|" + path + ": There is not enough space on the disk.|GQXE::Run"},
                        Case{5, "40700005|40073|" + path + ": Access is denied.|GQXE::Run"}}) {
    SCOPED_TRACE(c.win32Error);
    GPathName file(path.c_str());
    // Made anew in each round, so that the context names the file of the current case.
    GErrorContext::Scope scope(file);
    GQXCDataString m;
    GQXCLogSupport::ExceptionToDataString(PWin32SystemException(c.win32Error), GString("GQXE::Run"), m);
    EXPECT_EQ(c.expected, Describe(m));
  }
}
}  // namespace
