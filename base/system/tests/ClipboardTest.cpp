/*
 * Checks the process-wide clipboard: the conversion between its Unicode and 8-bit forms, and the
 * replacing of the installed clipboard object. The texts are compared as UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/encoding/GEncoding.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/system/PPosixClipboardImp.h"
#include "base/text/GTextEscaping.h"

namespace {
std::string Utf8Of(const GString& text) {
  GBuffer bytes = text.ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}
}  // namespace

TEST(ClipboardTest, TextGoesInBothFormsWithTheLibraryLineEnds) {
  GSetLineEndStyle(true, true);
  PPosixClipboardImp clipboard;
  // The three kinds of line end each become CR LF, so the lines take 9 bytes and the last word 7,
  // which makes the 16 expected below.
  clipboard.SetText(GString::FromUTF8("a\nb\rc\r\nGrüße"));
  GString text;
  PPosixClipboardImp other;  // the clipboard belongs to the process, not to one object
  other.GetText(text);
  EXPECT_TRUE(text.IsUnicode());
  EXPECT_EQ("a\r\nb\r\nc\r\nGrüße", Utf8Of(text));
  // The 8-bit form is in the system code page (UTF-8 here): "ü" and "ß" take two bytes each.
  EXPECT_EQ(16, other.GetTextLength());
}

TEST(ClipboardTest, BytesAloneAreReadInTheSystemCodePage) {
  PPosixClipboardImp clipboard;
  // Puts a Unicode text in place first, so the test shows that SetBytes displaces it.
  clipboard.SetText(GString("replaced"));
  // The literal is split because "\x9fe" would be read as one hex escape. Its 7 bytes are three
  // plain letters and two letters of two bytes.
  const char utf8[] = "Gr\xc3\xbc\xc3\x9f" "e";
  clipboard.SetBytes(GBuffer(utf8, 7));
  EXPECT_EQ(7, clipboard.GetTextLength());
  GString text("old");
  clipboard.GetText(text);
  EXPECT_EQ("Grüße", Utf8Of(text));

  clipboard.SetBytes(GBuffer());
  clipboard.GetText(text);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(0, clipboard.GetTextLength());
}

TEST(ClipboardTest, InstallingReplacesTheOldObject) {
  GClipboard::Set(new PPosixClipboardImp);
  GClipboard* second = new PPosixClipboardImp;
  GClipboard::Set(second);
  EXPECT_EQ(second, GClipboard::Get());
  // Leaves no clipboard installed for the tests that follow.
  GClipboard::Set(nullptr);
  EXPECT_EQ(nullptr, GClipboard::Get());
}
