/*
 * Tests a pane that shows an image with text labels on it. The image comes either from the
 * resource manager by name or from a file, for which the helpers here build a small PNG byte by
 * byte. Drawing is checked through the log of the test drawing, which is cleared before each Draw
 * so that it holds only that call's lines. Labels are added as left, top, right, bottom, while the
 * logged rectangles read top, left, bottom, right.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/resource/NimUIResourceManager.h"
#include "gui/testing/NimUITestDrawingImps.h"
#include "monitor/widgets/GauLabeledImage.h"
#include "monitor/widgets/tests/WidgetTestSupport.h"

namespace {
// The CRC-32 that PNG chunks carry, computed bit by bit: the register starts with all bits set and
// the result is inverted.
uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the polynomial
    // is applied only when the bit shifted out was 1.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Each cast keeps the low 8 bits, so 0x01020304 becomes the bytes 1, 2, 3, 4.
std::string BigEndian(uint32_t value) {
  return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                     static_cast<char>(value)};
}

std::string Chunk(const std::string& type, const std::string& data) {
  // The length counts the data alone, while the checksum covers type and data but not the length.
  return BigEndian(static_cast<uint32_t>(data.size())) + type + data + BigEndian(Crc32(type + data));
}

// An opaque red RGB picture, its data in one stored (uncompressed) deflate block.
std::string RedPng(uint32_t width, uint32_t height) {
  // A stored block has a 16-bit length, so height * (1 + 3 * width) must not exceed 65535. The 3x2
  // picture needs 2 * 10 = 20 bytes.
  std::string raw;
  for (uint32_t row = 0; row < height; ++row) {
    // Every PNG row starts with a filter byte; 0 means the pixels are stored unfiltered.
    raw.push_back('\0');
    for (uint32_t column = 0; column < width; ++column) raw += std::string{'\xFF', '\0', '\0'};
  }
  // The Adler-32 sums that end a zlib stream, taken over the uncompressed bytes.
  uint32_t a = 1;
  uint32_t b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521u;
    b = (b + a) % 65521u;
  }
  const auto length = static_cast<uint16_t>(raw.size());
  // Two bytes of zlib header, the mark of a final stored block, then the length and its
  // complement, low byte first. A length of 20 gives 14 00 EB FF in hex.
  std::string zlib{'\x78', '\x01', '\x01', static_cast<char>(length & 0xFF), static_cast<char>(length >> 8),
                   static_cast<char>(~length & 0xFF), static_cast<char>((~length >> 8) & 0xFF)};
  zlib += raw + BigEndian((b << 16) | a);
  // After the size come 8 bits per channel and colour type 2, which is RGB without alpha.
  const std::string header = BigEndian(width) + BigEndian(height) + std::string{'\x08', '\x02', '\0', '\0', '\0'};
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", zlib) + Chunk("IEND", "");
}

class LabeledImageTest : public WidgetTest {
 protected:
  static void MinimumOf(NimUIPane* pane, int32_t* width, int32_t* height) { pane->GetMinimumSize(width, height); }
};

TEST_F(LabeledImageTest, TheMinimumSizeCoversTheImageAndEveryLabel) {
  auto* picture = new NimUIDrawingImage();
  picture->Create(NimUIDrawingImage::kFormatARGB, 200, 100);
  NimUIResourceManager::Get()->StoreImage(picture, "Splash", "Test");
  auto* image = new GauLabeledImage(mRoot, 0, "Test", "Splash");
  EXPECT_EQ(picture, image->GetImage());
  int32_t width = 0;
  int32_t height = 0;
  MinimumOf(image, &width, &height);
  EXPECT_EQ(200, width);
  EXPECT_EQ(100, height);
  // This label ends at 120, below the 100 high image, so it sets the minimum height; its right
  // edge of 190 stays inside the 200 width.
  image->AddLabel(u"Version 1.0", 10, 100, 190, 120);
  image->AddLabel(u"Build 7", 10, 20, 190, 40);
  MinimumOf(image, &width, &height);
  EXPECT_EQ(200, width);
  EXPECT_EQ(120, height);
  // The resources keep their image when the pane goes.
  delete image;
  EXPECT_EQ(picture, NimUIResourceManager::Get()->GetImage("Splash", "Test"));
}

TEST_F(LabeledImageTest, DrawPaintsTheImageThenTheLabelsLeftAligned) {
  const std::string path = mFolder.File("splash.png");
  std::ofstream(path, std::ios::binary) << RedPng(3, 2);
  auto* image = new GauLabeledImage(mRoot, 0, path);
  ASSERT_NE(nullptr, image->GetImage());
  EXPECT_EQ(3, image->GetImage()->GetWidth());
  EXPECT_EQ(2, image->GetImage()->GetHeight());
  EXPECT_EQ(NimUIDrawingImage::kFormatARGB, image->GetImage()->GetFormat());
  // The file has no alpha channel, so the first byte is an alpha filled in as opaque; the second
  // is the red channel.
  EXPECT_EQ(0xFF, image->GetImage()->GetPixels()[0]);
  EXPECT_EQ(0xFF, image->GetImage()->GetPixels()[1]);
  image->AddLabel(u"V", 1, 2, 30, 40);

  NimUITestDrawingImp::ClearLog();
  image->Draw(NimUIRect{0, 0, 2, 3});
  std::vector<std::string> log = NimUITestDrawingImp::GetLog();
  ASSERT_LE(6u, log.size());
  EXPECT_EQ("Begin", log[1]);
  EXPECT_EQ("DrawImage 3x2", log[2]);
  EXPECT_EQ("SetFontSize 12", log[3]);
  EXPECT_EQ("SetFontName Helvetica", log[4]);
  // The prefix and the ending are compared separately, which leaves the rectangle between them
  // open.
  EXPECT_EQ(0u, log[5].rfind("DrawTextInRect V ", 0));
  EXPECT_EQ(" 0 0", log[5].substr(log[5].size() - 4));
  EXPECT_EQ("End", log[6]);
}

// The splash's version text was cut at the end of the rectangle chosen for a shorter one.
TEST_F(LabeledImageTest, ALabelGrowsToItsTextAsFarAsThePaneReaches) {
  auto* picture = new NimUIDrawingImage();
  picture->Create(NimUIDrawingImage::kFormatARGB, 400, 100);
  NimUIResourceManager::Get()->StoreImage(picture, "Splash", "Wide");
  auto* image = new GauLabeledImage(mRoot, 0, "Wide", "Splash");
  image->SetFrame(NimUIRect{0, 0, 100, 400});
  // The test drawing measures 7 pixels a character and 20 a line.
  struct Case {
    // The labels all start from left 40, top 10, right 160, bottom 24. The 20 high line moves the
    // bottom to 30. The 24 characters of the second text take 168, so its right edge is 40 + 168 =
    // 208; 80 characters would reach 600 and stop at 400.
    std::u16string text;
    std::string rect;
  } cases[] = {
      {u"1.0", "10 40 30 160"},                                 // shorter than its rectangle: kept
      {u"Version: 1.0.0 (build 1)", "10 40 30 208"},            // 168 wide: grows
      {std::u16string(80, u'x'), "10 40 30 400"},               // wider than the picture: to its edge
  };
  for (const Case& c : cases) {
    image->AddLabel(c.text, 40, 10, 160, 24);
  }
  NimUITestDrawingImp::ClearLog();
  image->Draw(NimUIRect{0, 0, 100, 400});
  std::vector<std::string> drawn;
  for (const std::string& line : NimUITestDrawingImp::GetLog()) {
    if (line.rfind("DrawTextInRect ", 0) == 0) drawn.push_back(line);
  }
  ASSERT_EQ(3u, drawn.size());
  for (size_t i = 0; i < 3; ++i) {
    // The space in front and the ending behind make the four numbers match whole, not as part of
    // longer ones.
    EXPECT_NE(std::string::npos, drawn[i].find(" " + cases[i].rect + " 0 0")) << drawn[i];
  }
}

TEST_F(LabeledImageTest, AFileThatCannotBeReadLeavesThePaneWithoutAnImage) {
  auto* image = new GauLabeledImage(mRoot, 0, mFolder.File("missing.png"));
  EXPECT_EQ(nullptr, image->GetImage());
  // Starting from -1 shows that the pane writes both sizes as 0 when it has neither image nor
  // labels.
  int32_t width = -1;
  int32_t height = -1;
  image->GetMinimumSize(&width, &height);
  EXPECT_EQ(0, width);
  EXPECT_EQ(0, height);
  NimUITestDrawingImp::ClearLog();
  image->Draw(NimUIRect{});
  for (const std::string& line : NimUITestDrawingImp::GetLog()) EXPECT_EQ(std::string::npos, line.find("DrawImage"));
}
}  // namespace
