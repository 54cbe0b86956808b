/*
 * Checks the way from PNG bytes to shared images and cursors. The reader tests build files with
 * PngBuilder and decode them from memory or from a temporary file. The fixture tests put such
 * files into an English resource folder and ask the resource manager and the cursor manager for
 * them by name and group. File names join group and name with an underscore, and the empty group
 * is written as App.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "gui/cursor/NimUICursorManager.h"
#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/resource/NimUIImageCache.h"
#include "gui/resource/NimUIImageFiles.h"
#include "gui/resource/NimUIPngReader.h"
#include "gui/resource/NimUIResourceManager.h"
#include "gui/resource/tests/PngBuilder.h"
#include "gui/testing/NimUITestFixture.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/locale/Localization.h"
#include "sysframework/locale/LocalizationImp.h"
#include "testing/TempFolder.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Gives an empty vector for a failed decode. Each row of the table that uses it expects at least
// one pixel, so a failure shows up as a mismatch.
Bytes Decode(const std::string& file) {
  NimUIPngReader reader(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  if (!reader.IsOK()) return Bytes{};
  return reader.GetPixels();
}

struct DecodeCase {
  const char* name;
  std::string file;
  Bytes pixels;
};

// Samples go in as red, green, blue and alpha last, and are expected with alpha first. Rows under
// 8 bits are packed from the high bit down: 0x40 at 2 bits per pixel is the indices 1, 0, 0, and
// 0x80 at 1 bit is white, then black. A 16-bit sample of 10, 99 keeps its high byte 10. The single
// transparency value 128 covers palette entry 0, and entry 1 stays at 255.
TEST(PngReaderTest, EveryKindOfImageComesOutAsAlphaRedGreenBlue) {
  const DecodeCase cases[] = {
      {"rgb", PngBuilder(1, 1, 8, 2).Row({10, 20, 30}).Build(), {0xFF, 0x0A, 0x14, 0x1E}},
      {"rgba", PngBuilder(1, 1, 8, 6).Row({10, 20, 30, 40}).Build(), {0x28, 0x0A, 0x14, 0x1E}},
      {"rgb 16-bit", PngBuilder(1, 1, 16, 2).Row({10, 99, 20, 99, 30, 99}).Build(), {0xFF, 10, 20, 30}},
      {"rgb with transparent colour",
       PngBuilder(2, 1, 8, 2).Transparency({0, 10, 0, 20, 0, 30}).Row({10, 20, 30, 10, 20, 31}).Build(),
       {0x00, 10, 20, 30, 0xFF, 10, 20, 31}},
      {"palette",
       PngBuilder(2, 1, 8, 3).Palette({1, 2, 3, 4, 5, 6}).Row({1, 0}).Build(),
       {0xFF, 4, 5, 6, 0xFF, 1, 2, 3}},
      {"palette with transparency",
       PngBuilder(2, 1, 8, 3).Palette({1, 2, 3, 4, 5, 6}).Transparency({128}).Row({1, 0}).Build(),
       {0xFF, 4, 5, 6, 128, 1, 2, 3}},
      {"palette of 2 bits",
       PngBuilder(3, 1, 2, 3).Palette({1, 2, 3, 4, 5, 6}).Row({0x40}).Build(),
       {0xFF, 4, 5, 6, 0xFF, 1, 2, 3, 0xFF, 1, 2, 3}},
      {"grey", PngBuilder(1, 1, 8, 0).Row({77}).Build(), {0xFF, 77, 77, 77}},
      {"grey of 1 bit", PngBuilder(2, 1, 1, 0).Row({0x80}).Build(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}},
      {"grey with transparency",
       PngBuilder(2, 1, 8, 0).Transparency({0, 77}).Row({77, 78}).Build(),
       {0x00, 77, 77, 77, 0xFF, 78, 78, 78}},
      {"grey and alpha", PngBuilder(1, 1, 8, 4).Row({77, 40}).Build(), {40, 77, 77, 77}},
      // Adam7: a 2 x 1 image has its first pixel in the first pass and the second in the sixth.
      {"interlaced", PngBuilder(2, 1, 8, 2, 1).Row({1, 2, 3}).Row({4, 5, 6}).Build(), {0xFF, 1, 2, 3, 0xFF, 4, 5, 6}},
      {"two rows", PngBuilder(1, 2, 8, 2).Row({1, 2, 3}).Row({4, 5, 6}).Build(), {0xFF, 1, 2, 3, 0xFF, 4, 5, 6}},
  };
  for (const DecodeCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.pixels, Decode(row.file));
  }
}

TEST(PngReaderTest, DamagedFilesFailTheDecode) {
  const std::string good = PngBuilder(1, 1, 8, 2).Row({10, 20, 30}).Build();
  std::string badCrc = good;
  // Byte 20 follows the 8-byte signature, the chunk's length and type (4 bytes each) and the
  // 4-byte width, so it is the top byte of the height. Flipping its lowest bit leaves the stored
  // checksum of the header chunk wrong.
  badCrc[20] = static_cast<char>(badCrc[20] ^ 0x01);
  // Cutting 20 bytes removes the 12-byte end chunk, the 4-byte checksum of the image data and the
  // last 4 bytes of the compressed stream. The pixels lists stay empty because the loop below
  // tests for failure itself.
  const DecodeCase cases[] = {
      {"rows beyond the height", PngBuilder(1, 1, 8, 2).Row({1, 2, 3}).Row({4, 5, 6}).Build(), {}},
      {"cut short", good.substr(0, good.size() - 20), {}},
      {"not a png", std::string("GIF89a and more bytes than a signature"), {}},
      {"damaged header", badCrc, {}},
      {"empty", std::string(), {}},
      {"no pixels", PngBuilder(0, 1, 8, 2).Row({}).Build(), {}},
  };
  for (const DecodeCase& row : cases) {
    SCOPED_TRACE(row.name);
    NimUIPngReader reader(reinterpret_cast<const uint8_t*>(row.file.data()), row.file.size());
    EXPECT_FALSE(reader.IsOK());
    // A failed decode must not leave partly filled pixels behind, not even when the first row was
    // good, as in the case with one row too many.
    EXPECT_TRUE(reader.GetPixels().empty());
  }
}

TEST(PngReaderTest, ImagesLargerThanOneBlockAndReadFromAFile) {
  // 64 x 64 pixels of noise compress badly: the file spans several blocks.
  PngBuilder builder(64, 64, 8, 6);
  // A fixed seed makes the same noise in each run. The multiplication wraps at 32 bits, which
  // unsigned arithmetic defines, and bits 16 to 23 are taken because the lowest bits of such a
  // generator repeat after short periods.
  uint32_t seed = 12345;
  Bytes expected;
  for (int32_t y = 0; y < 64; ++y) {
    Bytes row;
    for (int32_t x = 0; x < 64 * 4; ++x) {
      seed = seed * 1103515245u + 12345u;
      row.push_back(static_cast<uint8_t>(seed >> 16));
    }
    // The builder gets the row as red, green, blue, alpha, while the reader gives alpha first, so
    // byte 3 of each group of four moves to the front.
    for (size_t at = 0; at < row.size(); at += 4) {
      expected.insert(expected.end(), {row[at + 3], row[at], row[at + 1], row[at + 2]});
    }
    builder.Row(row);
  }
  const std::string file = builder.Build();
  // Guards the premise of the test: 64 rows of 256 bytes are 16384 bytes before compression, and
  // the file must still exceed 3 blocks of 4096, or 12288 bytes.
  ASSERT_GT(file.size(), 3 * NimUIPngReader::kBlockSize);
  TempFolder folder("qx-gui-png");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // reader opens it.
  std::ofstream(folder.File("noise.png"), std::ios::binary) << file;
  NimUIPngReader reader(NimSys::NoxFileSpec(folder.File("noise.png").c_str()));
  ASSERT_TRUE(reader.IsOK());
  EXPECT_EQ(64, reader.GetWidth());
  EXPECT_EQ(64, reader.GetHeight());
  EXPECT_EQ(expected, reader.GetPixels());
  NimUIPngReader missing(NimSys::NoxFileSpec(folder.File("missing.png").c_str()));
  EXPECT_FALSE(missing.IsOK());
}

// A resource folder whose English tables the localisation service searches.
class ImageResourceTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    // The language folder has to exist before Write is called, since an output stream creates
    // files but no folders.
    ASSERT_EQ(0, ::mkdir(Language().c_str(), 0700));
    NimSys::Localization::pushResourceFolder(NimSys::NoxFileSpec((mFolder.Path() + "/").c_str()));
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the folder is taken off the search stack before the base fixture is
    // torn down.
    NimSys::Localization::getImp()->popResourceFolder();
    NimUITestFixture::TearDown();
  }

  std::string Language() const { return mFolder.File("English.lproj"); }
  // Writes the file; the localisation service reads its file tables again.
  void Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, closed before the folder is pushed again, so the new search finds
    // the file with its full content.
    std::ofstream(Language() + "/" + name, std::ios::binary) << bytes;
    NimSys::Localization::getImp()->popResourceFolder();
    NimSys::Localization::pushResourceFolder(NimSys::NoxFileSpec((mFolder.Path() + "/").c_str()));
  }
  // Pixels are in the order alpha, red, green, blue, so byte 1 is the red of the first pixel.
  static uint8_t RedOf(NimUIDrawingImage* image) { return image->GetPixels()[1]; }

  TempFolder mFolder{"qx-gui-images"};
};

// Two files share the name Close and differ in group. Their widths and first red values (10 and
// 40) tell which one was returned.
TEST_F(ImageResourceTest, ImagesAreFoundByGroupAndNameDecodedOnceAndShared) {
  Write("App_Close.png", PngBuilder(1, 1, 8, 2).Row({10, 20, 30}).Build());
  Write("Toolbar_Close.png", PngBuilder(2, 1, 8, 6).Row({40, 0, 0, 255, 50, 0, 0, 128}).Build());
  EXPECT_EQ("Toolbar_Close.png", NimUIImageFiles::FileName("Close", "Toolbar"));
  EXPECT_TRUE(NimUIImageFiles::ImageFileExists("Close", ""));
  EXPECT_FALSE(NimUIImageFiles::ImageFileExists("Open", ""));

  NimUIResourceManager* resources = NimUIResourceManager::Get();
  NimUIDrawingImage* plain = resources->GetImage("Close", "");
  NimUIDrawingImage* toolbar = resources->GetImage("Close", "Toolbar");
  ASSERT_NE(nullptr, plain);
  ASSERT_NE(nullptr, toolbar);
  EXPECT_EQ(10, RedOf(plain));
  EXPECT_EQ(NimUIDrawingImage::kFormatARGB, plain->GetFormat());
  EXPECT_TRUE(plain->HasImage());
  EXPECT_EQ(2, toolbar->GetWidth());
  EXPECT_EQ((Bytes{0xFF, 40, 0, 0, 128, 50, 0, 0}), Bytes(toolbar->GetPixels(), toolbar->GetPixels() + 8));

  // A second request is answered from the cache: the file is not read again.
  ASSERT_EQ(0, std::remove((Language() + "/App_Close.png").c_str()));
  EXPECT_EQ(plain, resources->GetImage("Close", ""));
  NimUIImageCache* cache = resources->GetCache();
  // Two requests for the plain image count 2 and one for the toolbar image counts 1. The failed
  // request for Open adds no entry, so the cache ends with 2 images.
  EXPECT_EQ(2, cache->GetUseCount("Close", ""));
  EXPECT_EQ(1, cache->GetUseCount("Close", "Toolbar"));
  EXPECT_EQ(nullptr, resources->GetImage("Open", ""));
  EXPECT_EQ(2, cache->CountImages());
}

TEST_F(ImageResourceTest, AnImageThatDoesNotDecodeIsNotCachedAndIsTriedAgain) {
  // The header promises one row and the data holds two, which the reader refuses as image data
  // beyond the last row.
  Write("App_Broken.png", PngBuilder(1, 1, 8, 2).Row({1, 2, 3}).Row({4, 5, 6}).Build());
  NimUIResourceManager* resources = NimUIResourceManager::Get();
  // Contains answers for the existence of the file, not for its content, so it is true here
  // although the image cannot be had.
  EXPECT_TRUE(resources->GetCache()->Contains("Broken", ""));
  EXPECT_EQ(nullptr, resources->GetImage("Broken", ""));
  EXPECT_FALSE(resources->GetCache()->IsCached("Broken", ""));
  // Had the failure been remembered, the mended file would not be picked up by the next request.
  Write("App_Broken.png", PngBuilder(1, 1, 8, 2).Row({1, 2, 3}).Build());
  NimUIDrawingImage* mended = resources->GetImage("Broken", "");
  ASSERT_NE(nullptr, mended);
  EXPECT_EQ(1, RedOf(mended));
}

TEST_F(ImageResourceTest, StoredImagesAreKeptUnderTheirNameAndOwnedByTheCache) {
  NimUIResourceManager* resources = NimUIResourceManager::Get();
  auto* composed = new NimUIDrawingImage();
  composed->Create(NimUIDrawingImage::kFormatARGB, 3, 3);
  resources->StoreImage(composed, "Tool_Over", "NimUI");
  EXPECT_EQ(composed, resources->GetImage("Tool_Over", "NimUI"));
  // Storing the pointer the name already holds must leave it in place: replacing means deleting
  // the old image, which here is also the new one.
  resources->StoreImage(composed, "Tool_Over", "NimUI");
  EXPECT_EQ(composed, resources->GetImage("Tool_Over", "NimUI"));
  resources->StoreImage(nullptr, "Nothing", "NimUI");
  EXPECT_FALSE(resources->GetCache()->IsCached("Nothing", "NimUI"));
  // An image without pixels will do, since the test compares pointers. The composed image belongs
  // to the cache and is not touched again after this replacement.
  auto* replacement = new NimUIDrawingImage();
  resources->StoreImage(replacement, "Tool_Over", "NimUI");
  EXPECT_EQ(replacement, resources->GetImage("Tool_Over", "NimUI"));
}

// New cursors are numbered from 16 in table order. The row without an image gets none and its name
// answers 1, and the second Grab row takes no number, so Hand is 17 and nothing is found at 18.
// Hand is an image stored in the cache without a file, and the row of nulls ends the table.
TEST_F(ImageResourceTest, CursorTableRowsBecomeCursorsOfTheImagesTheResourcesHold) {
  Write("NimUI_Grab.png", PngBuilder(1, 1, 8, 6).Row({0, 0, 0, 255}).Build());
  NimUICursorManager* cursors = NimUICursorManager::Get();
  NimUIResourceManager::Get()->StoreImage(new NimUIDrawingImage(), "Hand", "NimUI");
  static const NimUICursorTableEntry table[] = {{"Grab", "NimUI", 3, 4},
                                                {"Missing", "NimUI", 0, 0},
                                                {"Grab", "NimUI", 1, 1},
                                                {"Hand", "NimUI", 0, 0},
                                                {nullptr, nullptr, 0, 0}};
  cursors->RegisterCursorTable(table);
  EXPECT_EQ(16, cursors->GetCursorIDByName("Grab", "NimUI"));
  EXPECT_EQ(17, cursors->GetCursorIDByName("Hand", "NimUI"));
  EXPECT_EQ(1, cursors->GetCursorIDByName("Missing", "NimUI"));
  EXPECT_EQ(nullptr, cursors->Find(18));
}
}  // namespace
