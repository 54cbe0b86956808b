/*
 * Checks glyph lookups in both directions, from code to name and from name to code, for the
 * Unicode, WinAnsi and PDFDoc encodings. The helpers turn a lookup into a plain value, where an
 * empty string or an empty code means not found. The expectations also cover the generated glyph
 * list and the numeric value of character codes.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/container/GTable.h"
#include "base/encoding/GCharCode.h"
#include "base/encoding/GEncoding.h"
#include "base/encoding/GEncodingData.h"
#include "base/encoding/GUnicodeEncoding.h"
#include "base/string/GBuffer.h"

namespace {
std::string NameOf(GEncoding* e, const GCharCode& code) {
  GBuffer name;
  e->GetGlyphName(code, name);
  return std::string(name.Data() ? name.Data() : "", name.Length());
}
// The code starts out empty, so a lookup that fails must leave or make it so.
GCharCode CodeOf(GEncoding* e, const char* name) {
  GCharCode code;
  e->GetGlyphCode(GBuffer(name, static_cast<int>(std::char_traits<char>::length(name))), code);
  return code;
}
}  // namespace

// Checking both ends as well as the count catches a list that is cut off or out of order.
TEST(GlyphNameTest, GlyphListIsComplete) {
  EXPECT_EQ(4200, kGAdobeGlyphListCount);
  EXPECT_STREQ("A", kGAdobeGlyphList[0].name);
  EXPECT_STREQ("zukatakana", kGAdobeGlyphList[kGAdobeGlyphListCount - 1].name);
}

TEST(GlyphNameTest, UnicodeLookups) {
  GEncoding* unicode = GEncoding::GetUnicode();
  EXPECT_EQ("bullet", NameOf(unicode, GCharCode::TwoBytes(0x2022)));
  EXPECT_EQ("A", NameOf(unicode, GCharCode::OneByte(0x41)));
  // U+E000 lies in the private use area and has no name in the list.
  EXPECT_EQ("", NameOf(unicode, GCharCode::TwoBytes(0xE000)));
  EXPECT_EQ(0x20ACu, CodeOf(unicode, "Euro").Value());
  EXPECT_EQ(2, CodeOf(unicode, "Euro").Length());
  EXPECT_TRUE(CodeOf(unicode, "nosuchglyph").IsEmpty());

  // U+00A0 has two names; the shorter one leads.
  GTable<GBuffer> names;
  // Name lists and substitutes are not part of the GEncoding interface, hence the cast.
  static_cast<GUnicodeEncoding*>(unicode)->GetGlyphNames(GCharCode::TwoBytes(0x00A0), names);
  ASSERT_EQ(2, names.Count());
  EXPECT_STREQ("nbspace", names[0].CStr());
  EXPECT_EQ("nbspace", NameOf(unicode, GCharCode::TwoBytes(0x00A0)));

  GCharCode substitute;
  struct Case {
    unsigned from, to;
  } cases[] = {{0x00B5, 0x03BC}, {0x017F, 0x0073}, {0x00AD, 0x002D}, {0x00A0, 0x0020}};
  for (const Case& c : cases) {
    ASSERT_TRUE(static_cast<GUnicodeEncoding*>(unicode)->GetSubstitute(GCharCode::TwoBytes(c.from), substitute)) << c.from;
    EXPECT_EQ(c.to, substitute.Value());
  }
  // A plain letter has no substitute.
  EXPECT_FALSE(static_cast<GUnicodeEncoding*>(unicode)->GetSubstitute(GCharCode::TwoBytes(0x0041), substitute));
}

TEST(GlyphNameTest, WinAnsiNames) {
  GEncoding* winAnsi = GEncoding::GetWinAnsi();
  // Bytes 0x7F, 0x81 and 0x95 share the name "bullet", but the reverse lookup below must settle on
  // 0x95.
  struct Case {
    unsigned code;
    const char* name;
  } cases[] = {{0x20, "space"}, {0x1F, ""},          {0x41, "A"},         {0x80, "Euro"},  {0x81, "bullet"},
               {0x7F, "bullet"}, {0x95, "bullet"},   {0xA0, "nbspace"},   {0xAD, "sfthyphen"}, {0x2D, "hyphen"},
               {0xB5, "mu"},     {0xB7, "periodcentered"}, {0x82, "quotesinglbase"}};
  for (const Case& c : cases) EXPECT_EQ(c.name, NameOf(winAnsi, GCharCode::OneByte(c.code))) << c.code;
  EXPECT_EQ(0x95u, CodeOf(winAnsi, "bullet").Value());
  EXPECT_EQ(0xADu, CodeOf(winAnsi, "sfthyphen").Value());
  EXPECT_TRUE(CodeOf(winAnsi, "fi").IsEmpty());
  // The value 0x41 has a name as a one-byte code; given as two bytes it has none in an 8-bit
  // encoding.
  EXPECT_EQ("", NameOf(winAnsi, GCharCode::TwoBytes(0x41)));
}

TEST(GlyphNameTest, PDFDocNames) {
  GEncoding* pdfDoc = GEncoding::GetPDFDoc();
  EXPECT_EQ("breve", NameOf(pdfDoc, GCharCode::OneByte(0x18)));
  EXPECT_EQ("fi", NameOf(pdfDoc, GCharCode::OneByte(0x93)));
  // Byte 0x9F has no name in PDFDoc, in contrast to the bullets that WinAnsi shows for its unused
  // bytes.
  EXPECT_EQ("", NameOf(pdfDoc, GCharCode::OneByte(0x9F)));
  EXPECT_EQ(0x93u, CodeOf(pdfDoc, "fi").Value());
  EXPECT_EQ(0xF7u, CodeOf(pdfDoc, "divide").Value());
  EXPECT_EQ(0x2Du, CodeOf(pdfDoc, "hyphen").Value());
  EXPECT_EQ("Euro", NameOf(pdfDoc, GCharCode::OneByte(0xA0)));
}

// Bytes are read with the highest first, so 01 02 gives 0x0102; a length of three yields the value
// 0.
TEST(GlyphNameTest, CharCodeValues) {
  const unsigned char four[] = {0x00, 0x01, 0x02, 0x03};
  EXPECT_EQ(0x010203u, GCharCode(four, 4).Value());
  EXPECT_EQ(0u, GCharCode(four, 3).Value());
  EXPECT_EQ(0x0102u, GCharCode(four + 1, 2).Value());
}
