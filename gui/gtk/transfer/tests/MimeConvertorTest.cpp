/*
 * Checks the MIME convertors and the data offer on bytes in memory, without a clipboard or a drag.
 * The tests encode a framework entry for a target atom and compare the payload, or decode a
 * payload and compare it with the bytes the framework's own entry gives. Refusals count as much as
 * round trips: where characters or files cannot be carried over, the convertor has to return
 * false.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/dragdrop/NimUIFileSpecMimeData.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/dragdrop/NimUIStringMimeData.h"
#include "gui/gtk/transfer/PGtkCustomMimeConvertor.h"
#include "gui/gtk/transfer/PGtkDataOffer.h"
#include "gui/gtk/transfer/PGtkFileSpecMimeConvertor.h"
#include "gui/gtk/transfer/PGtkStringMimeConvertor.h"
#include "testing/TempFolder.h"
#include "testing/TextFiles.h"

namespace {
// FALSE creates the atom if the name is new. Equal names give the same atom, so the results can be
// compared directly.
GdkAtom Atom(const char* name) { return gdk_atom_intern(name, FALSE); }

std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Lets the framework's own entry make the expected bytes, so the tests need not spell out the byte
// layout each time.
std::vector<uint8_t> Utf16Bytes(const std::u16string& text) {
  NimUIStringMimeData data(text);
  return data.GetData();
}

// The caller owns the map, and the map deletes the entries put into it.
NimUIMimeDataMap* TextMap(const std::u16string& text) {
  auto* map = new NimUIMimeDataMap;
  map->Put(new NimUIStringMimeData(text));
  return map;
}

NimUIMimeDataMap* FileMap(const std::vector<const char*>& paths) {
  auto* map = new NimUIMimeDataMap;
  auto* files = new NimUIFileSpecMimeData;
  for (const char* path : paths) files->AddFileSpec(NimSys::NoxFileSpec(path));
  map->Put(files);
  return map;
}
}  // namespace

TEST(StringMimeConvertorTest, TextTravelsAsUtf8AndComesBackAsTheSameUnits) {
  PGtkStringMimeConvertor convertor;
  // The euro sign is one UTF-16 unit and three UTF-8 bytes; U+1F600 is a surrogate pair of two
  // units and becomes four bytes, F0 9F 98 80.
  std::unique_ptr<NimUIMimeDataMap> map(TextMap(u"abc \u20ac\U0001F600"));
  std::vector<uint8_t> payload;
  ASSERT_TRUE(convertor.Encode(Atom("UTF8_STRING"), map.get(), &payload));
  EXPECT_EQ("abc \xE2\x82\xAC\xF0\x9F\x98\x80", AsText(payload));

  // A sender that counts its terminator gives no extra character.
  payload.push_back(0);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(convertor.Decode(Atom("text/plain;charset=utf-8"), payload, &bytes));
  EXPECT_EQ(Utf16Bytes(u"abc \u20ac\U0001F600"), bytes);

  const std::vector<uint8_t> abc = Utf16Bytes(u"abc");
  // Pins the layout that Utf16Bytes relies on: two bytes a unit, low byte first, no terminator.
  EXPECT_EQ((std::vector<uint8_t>{0x61, 0, 0x62, 0, 0x63, 0}), abc);
}

TEST(StringMimeConvertorTest, RefusesWhatWouldLoseCharacters) {
  PGtkStringMimeConvertor convertor;
  std::vector<uint8_t> payload;
  std::unique_ptr<NimUIMimeDataMap> latin(TextMap(u"caf\u00e9"));
  ASSERT_TRUE(convertor.Encode(Atom("STRING"), latin.get(), &payload));
  EXPECT_EQ("caf\xE9", AsText(payload));
  // Latin-1 has no euro sign, so the whole text is refused instead of being sent with a substitute
  // character.
  std::unique_ptr<NimUIMimeDataMap> euro(TextMap(u"5 \u20ac"));
  EXPECT_FALSE(convertor.Encode(Atom("STRING"), euro.get(), &payload));
  // A lone surrogate has no UTF-8 form.
  std::unique_ptr<NimUIMimeDataMap> broken(TextMap(std::u16string(1, char16_t(0xD800))));
  EXPECT_FALSE(convertor.Encode(Atom("UTF8_STRING"), broken.get(), &payload));
  std::vector<uint8_t> bytes;
  // C3 opens a sequence of two bytes, but 28 is not in the range 80 to BF of a second byte.
  EXPECT_FALSE(convertor.Decode(Atom("UTF8_STRING"), {0xC3, 0x28}, &bytes));
  // A Latin-1 byte has the same value as its character, so 63 E9 becomes the units 0063 00E9.
  ASSERT_TRUE(convertor.Decode(Atom("STRING"), {'c', 0xE9}, &bytes));
  EXPECT_EQ(Utf16Bytes(u"c\u00e9"), bytes);
}

TEST(StringMimeConvertorTest, EmptyTextIsOfferedButGivesNothing) {
  PGtkStringMimeConvertor convertor;
  std::unique_ptr<NimUIMimeDataMap> map(TextMap(u""));
  // CanRender goes by the presence of the entry and Encode by its content, so the two differ for
  // an empty text.
  EXPECT_TRUE(convertor.CanRender(Atom("UTF8_STRING"), map.get()));
  std::vector<uint8_t> payload;
  EXPECT_FALSE(convertor.Encode(Atom("UTF8_STRING"), map.get(), &payload));
  EXPECT_FALSE(convertor.CanRender(Atom("text/uri-list"), map.get()));
  // An empty string is the answer for a target this convertor does not know.
  EXPECT_EQ("", convertor.GetMimeType(Atom("image/png")));
}

TEST(FileSpecMimeConvertorTest, FilesTravelAsFileUrisOnePerLine) {
  PGtkFileSpecMimeConvertor convertor;
  TempFolder folder("gtk-files");
  const std::string first = folder.File("a b.pdf");
  const std::string second = folder.File("x");
  WriteFile(first, "%PDF");
  WriteFile(second, "");
  std::unique_ptr<NimUIMimeDataMap> map(FileMap({first.c_str(), second.c_str()}));
  std::vector<uint8_t> payload;
  ASSERT_TRUE(convertor.Encode(Atom("text/uri-list"), map.get(), &payload));
  // The space is escaped as %20, and the last line ends in CR LF too.
  EXPECT_EQ("file://" + folder.Path() + "/a%20b.pdf\r\nfile://" + folder.Path() + "/x\r\n", AsText(payload));

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(convertor.Decode(Atom("text/uri-list"), payload, &bytes));
  EXPECT_EQ(map->Get(NimUIFileSpecMimeData::kMimeType)->GetData(), bytes);

  std::unique_ptr<NimUIMimeDataMap> empty(FileMap({}));
  // No files means a refusal, not an empty list.
  EXPECT_FALSE(convertor.Encode(Atom("text/uri-list"), empty.get(), &payload));
}

TEST(FileSpecMimeConvertorTest, ReceivedListKeepsOnlyLocalFiles) {
  PGtkFileSpecMimeConvertor convertor;
  const std::string list =
      "# comment\r\nhttp://example.com/a.pdf\r\nfile://elsewhere.example/b.pdf\r\nfile:///c.pdf\nnot a uri\r\n";
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(convertor.Decode(Atom("text/uri-list"), std::vector<uint8_t>(list.begin(), list.end()), &bytes));
  std::unique_ptr<NimUIMimeDataMap> expected(FileMap({"/c.pdf"}));
  EXPECT_EQ(expected->Get(NimUIFileSpecMimeData::kMimeType)->GetData(), bytes);
  EXPECT_FALSE(convertor.Decode(Atom("text/uri-list"), {}, &bytes));
}

TEST(CustomMimeConvertorTest, RegisteredTypesTravelUnderTheirOwnName) {
  PGtkCustomMimeConvertor convertor;
  EXPECT_TRUE(convertor.GetTargets("application/x-quarrix-job").empty());
  convertor.RegisterMimeType("application/x-quarrix-job");
  // Registering twice still gives one target, and the empty name is ignored.
  convertor.RegisterMimeType("application/x-quarrix-job");
  convertor.RegisterMimeType("");
  ASSERT_EQ(1u, convertor.GetTargets("application/x-quarrix-job").size());
  EXPECT_EQ(Atom("application/x-quarrix-job"), convertor.GetTargets("application/x-quarrix-job")[0]);
  EXPECT_EQ("application/x-quarrix-job", convertor.GetMimeType(Atom("application/x-quarrix-job")));
  // Names are compared exactly, including case.
  EXPECT_FALSE(convertor.HandlesMimeType("APPLICATION/X-QUARRIX-JOB"));
  EXPECT_FALSE(convertor.HandlesMimeType(""));
}

TEST(DataOfferTest, ListsTargetsPerEntryInMapOrderAndRendersEach) {
  auto* map = TextMap(u"abc");
  auto* files = new NimUIFileSpecMimeData;
  files->AddFileSpec(NimSys::NoxFileSpec("/tmp/a.pdf"));
  map->Put(files);
  PGtkDataOffer offer(map);
  const std::vector<GdkAtom> targets = offer.GetTargets();
  // The text was put in first and brings three targets, at 0 to 2, so the file list stands at 3.
  ASSERT_EQ(4u, targets.size());
  EXPECT_EQ(Atom("UTF8_STRING"), targets[0]);
  EXPECT_EQ(Atom("text/uri-list"), targets[3]);
  std::vector<uint8_t> payload;
  ASSERT_TRUE(offer.Render(Atom("UTF8_STRING"), &payload));
  EXPECT_EQ("abc", AsText(payload));
  EXPECT_FALSE(offer.Render(Atom("image/png"), &payload));

  // A null map behaves as an offer of nothing.
  PGtkDataOffer none(nullptr);
  EXPECT_TRUE(none.GetTargets().empty());
  EXPECT_FALSE(none.Render(Atom("UTF8_STRING"), &payload));
}
