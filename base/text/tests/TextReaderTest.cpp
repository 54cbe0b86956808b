/*
 * Tests the text reader over a chunked byte source: finding the encoding from a byte order mark,
 * then reading lines, words, delimited parts and quoted tokens in 8-bit and UTF-16 text.
 * ReaderOver builds the chain of objects beneath the reader. Many tests call its Rest after a
 * read, which shows exactly how many bytes that read consumed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/encoding/GEncoding.h"
#include "base/stream/GBufferWriter.h"
#include "base/stream/GByteSource.h"
#include "base/stream/GStringInputStream.h"
#include "base/stream/GTextWriter.h"
#include "base/string/GString.h"
#include "base/text/GTextReader.h"
#include "testing/LibraryLineEnds.h"
#include "testing/StreamTestBytes.h"
#include "testing/Utf8Text.h"

namespace {
// A reader as the file readers build it: text through a 1,024-byte source.
class ReaderOver {
 public:
  ReaderOver(const std::string& bytes, GEncoding* encoding)
      : mBytes(ToBuffer(bytes)), mInput(mBytes), mSource(&mInput, GByteSource::kTextChunkSize), mReader(&mSource, encoding) {}
  GTextReader& operator*() { return mReader; }
  GTextReader* operator->() { return &mReader; }

  // The bytes not consumed yet.
  std::string Rest() {
    // Drains the reader, so it comes last in a test. It returns raw bytes: UTF-16 text is not
    // decoded and has to be compared in its two-byte form.
    std::string rest;
    GBuffer out;
    while (mReader.Read(out, 100) > 0) rest += Bytes(out);
    return rest;
  }

 private:
  // The order of these members matters. They are constructed in the order declared, and each one
  // is built from the one above it.
  GBuffer mBytes;
  GStringInputStream mInput;
  GByteSource mSource;
  GTextReader mReader;
};

// Widens each byte to one unit by adding a zero, so it is right for characters up to U+00FF, such
// as the yen sign used below.
std::string Utf16LE(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

std::string Utf16BE(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out += '\0';
    out += c;
  }
  return out;
}

// Reads until ReadLine fails, so an empty line in the middle appears as an empty string and does
// not end the list.
std::vector<std::string> Lines(GTextReader& reader) {
  std::vector<std::string> lines;
  GString line;
  while (reader.ReadLine(line)) lines.push_back(Utf8(line));
  return lines;
}
}  // namespace

TEST(TextReaderTest, DetectionFollowsTheByteOrderMark) {
  ReaderOver little("\xFF\xFE" + Utf16LE("hi"), nullptr);
  EXPECT_EQ(GEncoding::GetUnicode(), little->GetEncoding());
  EXPECT_EQ(2, little->GetCharWidth());
  EXPECT_FALSE(little->IsSwapped());
  EXPECT_EQ(std::vector<std::string>{"hi"}, Lines(*little));

  ReaderOver big("\xFE\xFF" + Utf16BE("hi"), nullptr);
  EXPECT_TRUE(big->IsSwapped());
  EXPECT_EQ(std::vector<std::string>{"hi"}, Lines(*big));

  // Without a mark the content is not examined. Even plain UTF-16 is taken as the system encoding,
  // one byte wide, and no byte is consumed.
  ReaderOver unmarked(Utf16LE("hi"), nullptr);
  EXPECT_EQ(GEncoding::GetSystem(), unmarked->GetEncoding());
  EXPECT_EQ(1, unmarked->GetCharWidth());
  EXPECT_EQ(Utf16LE("hi"), unmarked.Rest());

  ReaderOver empty("", nullptr);
  EXPECT_EQ(GEncoding::GetSystem(), empty->GetEncoding());
  GString line;
  EXPECT_FALSE(empty->ReadLine(line));
}

TEST(TextReaderTest, GivenUnicodeConsumesOnlyAMark) {
  ReaderOver marked("\xFF\xFE" + Utf16LE("x"), GEncoding::GetUnicode());
  EXPECT_EQ(Utf16LE("x"), marked.Rest());
  ReaderOver unmarked(Utf16LE("x"), GEncoding::GetUnicode());
  EXPECT_EQ(2, unmarked->GetCharWidth());
  EXPECT_EQ(Utf16LE("x"), unmarked.Rest());
  // In an 8-bit encoding the two mark bytes are ordinary text and must not be skipped.
  ReaderOver ascii("\xFF\xFEx", GEncoding::GetASCII());
  EXPECT_EQ("\xFF\xFEx", ascii.Rest());
}

TEST(TextReaderTest, LineEndsCRLFCRAndLF) {
  const std::string text = "a\r\nb\rc\nd";
  std::vector<std::string> four{"a", "b", "c", "d"};
  ReaderOver ascii(text, GEncoding::GetASCII());
  EXPECT_EQ(four, Lines(*ascii));
  GString line("unchanged");
  EXPECT_FALSE(ascii->ReadLine(line));
  ReaderOver little("\xFF\xFE" + Utf16LE(text), nullptr);
  EXPECT_EQ(four, Lines(*little));
  ReaderOver big("\xFE\xFF" + Utf16BE(text), nullptr);
  EXPECT_EQ(four, Lines(*big));

  // LF CR is not a pair: the LF ends "a" and the CR ends an empty line. The final LF closes the
  // last empty line and does not start another.
  ReaderOver blankLines("a\n\rb\n\n", GEncoding::GetASCII());
  EXPECT_EQ((std::vector<std::string>{"a", "", "b", ""}), Lines(*blankLines));
}

TEST(TextReaderTest, TextWrittenByTheWriterReadsBack) {
  GBuffer bytes;
  GBufferWriter out(bytes);
  GTextWriter writer(&out, GEncoding::GetUnicode());
  // In UTF-16 the 700 characters take 1,400 bytes, so the line runs past one chunk of the source.
  std::string longLine(700, 'w');
  writer.Write(GString::FromUTF8("caf\xC3\xA9"));
  writer.WriteLineEnd();
  writer.Write(longLine.c_str());
  writer.WriteLineEnd();
  // The reader is given no encoding, so reading this back depends on the writer having put a byte
  // order mark in front.
  ReaderOver reader(Bytes(bytes), nullptr);
  EXPECT_EQ((std::vector<std::string>{"caf\xC3\xA9", longLine}), Lines(*reader));
}

TEST(TextReaderTest, OddByteAtTheEndOfUTF16IsDropped) {
  ReaderOver reader("\xFF\xFE" + Utf16LE("ab") + "c", nullptr);
  EXPECT_EQ(std::vector<std::string>{"ab"}, Lines(*reader));
}

TEST(TextReaderTest, LossyLineReadsEmptyAndIsPassed) {
  // The middle line is not valid UTF-8. It is read as an empty line, not as a failure, so a caller
  // can go on to "next".
  ReaderOver reader("ok\n\xFF\xFE\xFD\nnext", GEncoding::GetUTF8());
  EXPECT_EQ((std::vector<std::string>{"ok", "", "next"}), Lines(*reader));
}

TEST(TextReaderTest, WordsAndBlanks) {
  ReaderOver reader("  key value", GEncoding::GetASCII());
  GString word;
  ASSERT_TRUE(reader->ReadWord(word));
  EXPECT_EQ("key", Utf8(word));
  // ReadWord skips the blanks before a word but leaves those after it.
  EXPECT_EQ(" value", reader.Rest());

  ReaderOver lines(" \t\r\n  word\t \nnext", GEncoding::GetASCII());
  // With false the skipping stops at a line end, so the ReadLine after it finds the empty rest of
  // the first line. The same holds for the last call, which leaves "\nnext".
  lines->SkipBlanks(false);
  EXPECT_TRUE(lines->ReadLine(word));
  EXPECT_EQ("", Utf8(word));
  lines->SkipBlanks(true);
  EXPECT_TRUE(lines->ReadWord(word));
  EXPECT_EQ("word", Utf8(word));
  lines->SkipBlanks(false);
  EXPECT_EQ("\nnext", lines.Rest());

  ReaderOver wide("\xFF\xFE" + Utf16LE(std::string(50, ' ') + "w1 w2"), nullptr);
  ASSERT_TRUE(wide->ReadWord(word));
  EXPECT_EQ("w1", Utf8(word));
  ASSERT_TRUE(wide->ReadWord(word));
  EXPECT_EQ("w2", Utf8(word));
  EXPECT_FALSE(wide->ReadWord(word));
}

TEST(TextReaderTest, ReadUntilStopsBeforeTheDelimiter) {
  ReaderOver reader("a=b;c", GEncoding::GetASCII());
  GString part;
  // The delimiters are a set, not a sequence: '=' ends the part although ';' stands first in the
  // argument.
  ASSERT_TRUE(reader->ReadUntil(";=", part));
  EXPECT_EQ("a", Utf8(part));
  EXPECT_EQ("=b;c", reader.Rest());
}

TEST(TextReaderTest, QuotedTokens) {
  struct Case {
    std::string input;
    bool ok;
    std::string token;
    std::string rest;
  } cases[] = {
      {"\"abc\" rest", true, "abc", " rest"},
      {"\"\"x", true, "", "x"},
      {"\"a\\\"b\"", true, "a\"b", ""},
      {"\"a\\\\\\\"b\"", true, "a\\\"b", ""},  // three backslashes: the quote belongs to the token
      {"\"a\\\\\"b\"", true, "a\\", "b\""},    // two: an escaped backslash, then the closing quote
      {"\"x\\ty\\nz\\'\"", true, "x\ty\r\nz'", ""},
      {"\"\\q\\", false, "old", ""},
      {"\"unterminated", false, "old", ""},
      {" \"a\"", false, "old", " \"a\""},  // blanks are the caller's
      {"", false, "old", ""},
  };
  // On failure the token keeps its old value, but the input may have moved: an unterminated token
  // is consumed to the end, while a missing opening quote consumes nothing.
  for (const Case& c : cases) {
    ReaderOver reader(c.input, GEncoding::GetASCII());
    GString token("old");
    EXPECT_EQ(c.ok, reader->ReadQuotedToken(token)) << c.input;
    EXPECT_EQ(c.token, Utf8(token)) << c.input;
    EXPECT_EQ(c.rest, reader.Rest()) << c.input;
  }
}

TEST(TextReaderTest, QuotedTokensAcrossChunkBorders) {
  // The token's text is read 256 characters at a time: put the backslashes on the border.
  std::string escaped = std::string(254, 'x') + "\\\\\\\"" + std::string(300, 'y');
  // The first backslash is character 256 and the second opens the next piece. Taken alone, that
  // piece starts with what looks like an escaped quote, so the reader has to carry the backslash
  // count over the border to see the closing quote.
  std::string closed = std::string(255, 'x') + "\\\\";
  struct Case {
    std::string body;
    std::string token;
  } cases[] = {
      {escaped, std::string(254, 'x') + "\\\"" + std::string(300, 'y')},
      {closed, std::string(255, 'x') + "\\"},
  };
  for (const Case& c : cases) {
    std::string text = "\"" + c.body + "\" tail";
    ReaderOver ascii(text, GEncoding::GetASCII());
    GString token;
    ASSERT_TRUE(ascii->ReadQuotedToken(token));
    EXPECT_EQ(c.token, Utf8(token));
    EXPECT_EQ(" tail", ascii.Rest());

    // The same text in big-endian UTF-16 shows that the border is handled in characters, not in
    // bytes.
    ReaderOver wide("\xFE\xFF" + Utf16BE(text), nullptr);
    ASSERT_TRUE(wide->ReadQuotedToken(token));
    EXPECT_EQ(c.token, Utf8(token));
    EXPECT_EQ(Utf16BE(" tail"), wide.Rest());
  }
}

TEST(TextReaderTest, YenSignAndU0080AlsoEscape) {
  ReaderOver winAnsi("\"a\xA5nb\x80tc\"", GEncoding::GetWinAnsi());
  GString token;
  ASSERT_TRUE(winAnsi->ReadQuotedToken(token));
  EXPECT_EQ("a\r\nb\tc", Utf8(token));

  // Utf16LE turns byte A5 into the unit U+00A5, which escapes just as the WinAnsi byte does.
  ReaderOver wide("\xFF\xFE" + Utf16LE("\"a\xA5n\""), nullptr);
  ASSERT_TRUE(wide->ReadQuotedToken(token));
  EXPECT_EQ("a\r\n", Utf8(token));
}

TEST(TextReaderTest, UTF8EscapesAreCharactersNotBytes) {
  // "\xC4\x80" (U+0100) ends in the byte 80: followed by n it must stay U+0100 and n.
  ReaderOver reader("\"\xC4\x80n \xC2\xA5t \\q\xC3\xA9\"", GEncoding::GetUTF8());
  GString token;
  ASSERT_TRUE(reader->ReadQuotedToken(token));
  // The yen sign, two bytes in UTF-8, still escapes the t as one character, while the unknown \q
  // stays as written.
  EXPECT_EQ("\xC4\x80n \t \\q\xC3\xA9", Utf8(token));
}

TEST(TextReaderTest, StreamOperationsReachTheSource) {
  ReaderOver reader("abcdef", GEncoding::GetASCII());
  GBuffer out;
  EXPECT_EQ(2, reader->Read(out, 2));
  reader->Mark();
  reader->Read(out, 2);
  // Returns the number of bytes gone back over: "cd" is readable again. Unread then gives back the
  // 'b' as well, so "bcdef" remains.
  EXPECT_EQ(2, reader->ResetToMark());
  EXPECT_EQ(1, reader->Unread(1));
  EXPECT_EQ(nullptr, reader->Clone());
  reader->Rewind();  // does nothing
  EXPECT_EQ("bcdef", reader.Rest());
}

TEST(TextReaderTest, ChangeEncodingOnlyWhenItDiffers) {
  ReaderOver reader("\xFF\xFE" + Utf16LE("a"), GEncoding::GetASCII());
  reader->ChangeEncoding(GEncoding::GetASCII());
  EXPECT_EQ(1, reader->GetCharWidth());
  // The change comes before anything is read, so the mark still lies ahead. The switch to Unicode
  // consumes it, or the line would not be just "a".
  reader->ChangeEncoding(GEncoding::GetUnicode());
  EXPECT_EQ(2, reader->GetCharWidth());
  GString line;
  ASSERT_TRUE(reader->ReadLine(line));
  EXPECT_EQ("a", Utf8(line));
}
