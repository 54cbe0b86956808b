/*
 * Checks the text writer by the exact bytes it leaves in memory. Each test writes through a
 * GBufferWriter into a GBuffer and compares the raw content, so the byte order mark, line ends,
 * replacements and escapes all show. The last test sends such a buffer through deflate and
 * hexadecimal streams, then undoes both steps by hand and expects the starting text again.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "base/encoding/GEncoding.h"
#include "base/stream/GBufferWriter.h"
#include "base/stream/GCopyStream.h"
#include "base/stream/GDeflateStream.h"
#include "base/stream/GHexEncodeStream.h"
#include "base/stream/GStringInputStream.h"
#include "base/stream/GTextWriter.h"
#include "base/string/GString.h"
#include "testing/StreamTestBytes.h"

TEST(TextWriterTest, UnicodeStartsWithTheMarkAndEndsLinesWithCRLF) {
  GBuffer target;
  GBufferWriter out(target);
  GTextWriter writer(&out, GEncoding::GetUnicode());
  // The count is the two UTF-16 bytes of "A"; the two mark bytes reach the target but are not
  // counted.
  EXPECT_EQ(2, writer.Write("A"));
  EXPECT_EQ(4, writer.WriteLineEnd());
  writer.Write(GString::FromUTF8("\xC3\xA9"));
  // The length 10 (2 mark, 2 + 4 + 2 text) must be given, because the literal holds zero bytes at
  // which std::string would otherwise stop.
  EXPECT_EQ(std::string("\xFF\xFE" "A\0" "\r\0\n\0" "\xE9\0", 10), Bytes(target));
}

TEST(TextWriterTest, EightBitEncodingsHaveNoMark) {
  GBuffer target;
  GBufferWriter out(target);
  GTextWriter writer(&out, GEncoding::GetASCII());
  writer.Write("key");
  writer.WriteLineEnd();
  writer.Write(GString::FromUTF8("caf\xC3\xA9"));  // not in ASCII: replaced
  EXPECT_EQ("key\r\ncaf@", Bytes(target));

  target.SetBytes(nullptr, 0);
  // Asking for a mark has no effect on an 8-bit encoding: only the single byte of the euro sign is
  // expected.
  writer.SetEncoding(GEncoding::GetWinAnsi(), true);
  writer.Write(GString::FromUTF8("\xE2\x82\xAC"));
  EXPECT_EQ("\x80", Bytes(target));
}

TEST(TextWriterTest, MarkOnlyWhenAsked) {
  GBuffer target;
  GBufferWriter out(target);
  GTextWriter writer(&out, GEncoding::GetASCII());
  writer.SetEncoding(GEncoding::GetUnicode(), false);
  writer.Write("a");
  EXPECT_EQ(std::string("a\0", 2), Bytes(target));
}

TEST(TextWriterTest, QuotedTextIsEscaped) {
  GBuffer target;
  GBufferWriter out(target);
  GTextWriter writer(&out, GEncoding::GetASCII());
  // The pairs \r\n and \n\r each count as one line end, as do a lone \n and a lone \r, so four
  // escaped \n come out.
  writer.WriteQuoted(GString("a\tb\"c\\d\r\ne\n\rf\ng\rh"));
  EXPECT_EQ("\"a\\tb\\\"c\\\\d\\ne\\nf\\ng\\nh\"", Bytes(target));
  target.SetBytes(nullptr, 0);
  writer.WriteQuoted(GString(""));
  EXPECT_EQ("\"\"", Bytes(target));
}

TEST(TextWriterTest, RawBytesPassUnchanged) {
  GBuffer target;
  GTextWriter writer(std::unique_ptr<GOutputStream>(new GBufferWriter(target)), GEncoding::GetUnicode());
  // Raw bytes are not re-encoded, but the mark still goes ahead of them, again uncounted.
  EXPECT_EQ(3, writer.Write(ToBuffer("xyz")));
  EXPECT_EQ(0, writer.Skip(5));
  EXPECT_EQ("\xFF\xFExyz", Bytes(target));
}

// The update check's query: Unicode text, deflated at level 9, as hexadecimal digits.
TEST(TextWriterTest, ChainThroughDeflateAndHex) {
  GBuffer text;
  GBufferWriter textOut(text);
  GTextWriter writer(&textOut, GEncoding::GetUnicode());
  for (int i = 0; i < 500; ++i) {
    writer.Write(GString("line "));
    writer.Write(GString(i));
    writer.WriteLineEnd();
  }

  GStringInputStream textIn(text);
  GDeflateStream deflate(&textIn, 9);
  GHexEncodeStream hex(&deflate, false);
  GBuffer digits;
  GBufferWriter digitsOut(digits);
  int64_t total = GCopyStream(hex, digitsOut);
  EXPECT_EQ(digits.Length(), total);
  // Each byte becomes two digits; the loop below reads pairs and relies on an even total.
  ASSERT_EQ(0, total % 2);

  std::string compressed;
  for (int i = 0; i < total; i += 2) {
    compressed += static_cast<char>(std::stoi(Bytes(digits).substr(i, 2), nullptr, 16));
  }
  std::string inflated(text.Length(), '\0');
  // uncompress takes the room available in size and returns the number of bytes written there.
  uLongf size = static_cast<uLongf>(inflated.size());
  ASSERT_EQ(Z_OK, uncompress(reinterpret_cast<Bytef*>(&inflated[0]), &size,
                             reinterpret_cast<const Bytef*>(compressed.data()), static_cast<uLong>(compressed.size())));
  EXPECT_EQ(Bytes(text), inflated.substr(0, size));
  EXPECT_EQ("\xFF\xFE", Bytes(text).substr(0, 2));
}
