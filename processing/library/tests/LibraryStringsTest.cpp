/*
 * Pins down how texts and paths cross between the system's types and the library's blocks, using
 * plain test cases without the library fixture. Input texts go into a block over a storage buffer,
 * are measured by encoding id and converted back. Output texts follow the two-call pattern: empty
 * block, reported length, reservation, filling, conversion. The tests play the library's part
 * there by setting block.length and filling the buffer themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/encoding/GEncoding.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "processing/library/PdfLibStrings.h"
#include "processing/testing/LibraryTestSupport.h"

namespace {


TEST(LibraryStringsTest, EncodingIdsAndByteLengths) {
  EXPECT_EQ(CQL_ENC_ASCII, LibraryEncodingId(GEncoding::GetASCII()));
  EXPECT_EQ(CQL_ENC_UTF8, LibraryEncodingId(GEncoding::GetUTF8()));
  EXPECT_EQ(CQL_ENC_UTF16, LibraryEncodingId(GEncoding::GetUnicode()));
  EXPECT_EQ(CQL_ENC_OTHER, LibraryEncodingId(GEncoding::GetMacRoman()));
  EXPECT_EQ(CQL_ENC_OTHER, LibraryEncodingId(nullptr));
  for (int32_t id : {CQL_ENC_ASCII, CQL_ENC_SYSTEM, CQL_ENC_UTF8, CQL_ENC_UTF16}) {
    ASSERT_NE(nullptr, LibraryEncoding(id)) << id;
    // CQL_ENC_SYSTEM stands for whatever encoding the system uses, so it may come back as another
    // id; the other three must come back as themselves.
    EXPECT_EQ(id == CQL_ENC_SYSTEM ? LibraryEncodingId(GEncoding::GetSystem()) : id,
              LibraryEncodingId(LibraryEncoding(id)));
  }
  for (int32_t id : {CQL_ENC_OTHER, 0, 100005}) EXPECT_EQ(nullptr, LibraryEncoding(id)) << id;

  // The umlaut takes two bytes in UTF-8, so four letters give 5; in UTF-16 they are four units of
  // two bytes, which gives 8.
  EXPECT_EQ(5, LibraryStringByteLength("Käse", CQL_ENC_UTF8));
  EXPECT_EQ(3, LibraryStringByteLength("abc", CQL_ENC_ASCII));
  EXPECT_EQ(8, LibraryStringByteLength(u"Käse", CQL_ENC_UTF16));
  EXPECT_EQ(0, LibraryStringByteLength("abc", CQL_ENC_OTHER));
  EXPECT_EQ(0, LibraryStringByteLength(nullptr, CQL_ENC_UTF8));
}

TEST(LibraryStringsTest, TextsGoInTerminatedAndComeBackInEveryEncoding) {
  // The characters take two, three and four bytes in UTF-8, and the last needs a surrogate pair in
  // UTF-16. ASCII can hold none of them and is tested apart with a plain word.
  const GString text = GString::FromUTF8("Ä \xE2\x82\xAC \xF0\x9F\x98\x80 end");
  for (int32_t id : {CQL_ENC_SYSTEM, CQL_ENC_UTF8, CQL_ENC_UTF16}) {
    GBuffer storage;
    CQL_StringIn block{};
    MakeLibraryStringIn(text, id, storage, block);
    EXPECT_EQ(static_cast<int32_t>(sizeof(CQL_StringIn)), block.size);
    EXPECT_EQ(id, block.encoding);
    const int32_t n = LibraryStringByteLength(block.text, id);
    EXPECT_EQ(Utf8(text), Utf8(ConvertLibraryString(block.text, n, id))) << id;
  }
  GBuffer storage;
  CQL_StringIn block{};
  MakeLibraryStringIn(GString("plain"), CQL_ENC_ASCII, storage, block);
  EXPECT_STREQ("plain", static_cast<const char*>(block.text));
  // The storage still holds the previous text, so a length of 0 shows that an empty text is
  // written with its own terminator.
  MakeLibraryStringIn(GString(), CQL_ENC_UTF16, storage, block);
  EXPECT_EQ(0, LibraryStringByteLength(block.text, CQL_ENC_UTF16));

  GBuffer pathStorage;
  CQL_PathIn path{};
  MakeLibraryPath(GPathName("/tmp/Prüfung/a.pdf"), pathStorage, path);
  EXPECT_EQ(static_cast<int32_t>(sizeof(CQL_PathIn)), path.size);
  EXPECT_EQ(CQL_ENC_UTF16, path.encoding);
  EXPECT_EQ(std::u16string(u"/tmp/Prüfung/a.pdf"), std::u16string(static_cast<const char16_t*>(path.text)));
}

TEST(LibraryStringsTest, TextsThatDoNotConvertBecomeEmpty) {
  const struct {
    const char* bytes;
    int32_t length;
    int32_t id;
  } cases[] = {
      {"\xC3(", 2, CQL_ENC_UTF8},  // a broken UTF-8 sequence
      {"abc", 3, CQL_ENC_UTF16},   // an odd number of bytes is no UTF-16
      {"abc", 3, CQL_ENC_OTHER},  {"abc", 0, CQL_ENC_UTF8}, {nullptr, 3, CQL_ENC_UTF8},
  };
  for (const auto& c : cases) EXPECT_TRUE(ConvertLibraryString(c.bytes, c.length, c.id).IsEmpty()) << c.id;
}

TEST(LibraryStringsTest, AReservedTextIsReadNoFurtherThanItsRoom) {
  CQL_StringOut block{};
  MakeEmptyLibraryString(block);
  EXPECT_EQ(nullptr, block.buffer);
  block.length = 4;  // what a first call reported
  GBuffer storage;
  // Reserving changes the meaning of block.length from text length to capacity: 4 bytes of text
  // and 2 for a UTF-16 terminator make 6.
  ASSERT_TRUE(ReserveLibraryString(storage, block));
  ASSERT_NE(nullptr, block.buffer);
  // Room for the text and a terminator of either width, all zero.
  EXPECT_EQ(6, block.length);
  EXPECT_EQ(6, storage.Length());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(0, storage.ByteAt(i));

  // All six bytes are filled and no terminator is left, so only the lengths can end the text: 4
  // gives four letters, and 1000 is cut to the storage's 6.
  std::memcpy(block.buffer, "abcdef", 6);
  block.length = 4;
  EXPECT_EQ("abcd", Utf8(ConvertLibraryString(storage, block, CQL_ENC_UTF8)));
  // A library that claims a longer text than it was given room for is read up to the room only.
  block.length = 1000;
  EXPECT_EQ("abcdef", Utf8(ConvertLibraryString(storage, block, CQL_ENC_UTF8)));
  EXPECT_EQ("abcdef", Utf8(PathFromLibraryString(storage, block, CQL_ENC_UTF8).GetPathString()));

  // The block still points at the earlier buffer here, so the null pointer and zero length below
  // show that a refused reservation clears both.
  block.length = -5;
  EXPECT_FALSE(ReserveLibraryString(storage, block));
  EXPECT_EQ(nullptr, block.buffer);
  EXPECT_EQ(0, block.length);
}

}  // namespace
