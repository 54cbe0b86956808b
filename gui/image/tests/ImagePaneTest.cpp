/*
 * Checks how an image pane places, scrolls, draws and looks up its picture, and how the image
 * composer blends pixels. The pane tests make panes in a window's root pane and compare the
 * resulting transform or the drawing log, so the expected numbers are scale and offset worked out
 * from frame and picture size. The composer tests need no window: they build small images with
 * MakeImage, compose them and read single pixels back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/image/NimUIImageComposer.h"
#include "gui/image/NimUIPaneImage.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/resource/NimUIResourceManager.h"
#include "gui/testing/NimUITestDrawingImps.h"
#include "gui/testing/NimUITestFixture.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
using Pixel = std::vector<uint8_t>;

// An A, R, G, B image whose pixels a function gives.
NimUIDrawingImage* MakeImage(int32_t width, int32_t height,
                             const std::function<Pixel(int32_t x, int32_t y)>& pixel = nullptr) {
  // Pixels are laid down row after row, so the function is asked for all x of one y before the
  // next. Without a function each pixel is the same opaque colour, enough for tests that look at
  // size alone. The caller gets a raw pointer.
  std::vector<uint8_t> bytes;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const Pixel argb = pixel ? pixel(x, y) : Pixel{255, 1, 2, 3};
      bytes.insert(bytes.end(), argb.begin(), argb.end());
    }
  }
  auto* image = new NimUIDrawingImage();
  image->SetPixels(bytes.data(), bytes.size(), NimUIDrawingImage::kFormatARGB, width, height);
  return image;
}

// The offset is y rows of the image's own row bytes plus four bytes for each x; the point has to
// lie inside the image.
Pixel PixelOf(const NimUIDrawingImage* image, int32_t x, int32_t y) {
  const uint8_t* at = image->GetPixels() + static_cast<size_t>(y) * image->GetRowBytes() + x * 4;
  return Pixel(at, at + 4);
}

// Compares whole lines, numbers included. The log keeps growing, so a test clears it before the
// Draw it wants to look at.
bool Logged(const std::string& line) {
  const std::vector<std::string>& log = NimUITestDrawingImp::GetLog();
  return std::find(log.begin(), log.end(), line) != log.end();
}

struct PlacementCase {
  // Two hex digits: the high one places the picture across, the low one down. By the cases below 0
  // is the near edge, 2 the far edge and 3 the middle; 0x20 is therefore right and top.
  uint32_t alignment;
  int32_t fit;
  NimUITransform transform;
};

class ImagePaneTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    mWindow = new NimUIWindow(0, FourCharCode("imag"));
    mRoot = mWindow->GetRootPane();
  }
  NimUIPaneImage* MakePane() {
    auto* pane = new NimUIPaneImage(mRoot, 0);
    pane->SetFrame(NimUIRect{0, 0, 200, 200});
    return pane;
  }
  NimUIWindow* mWindow = nullptr;
  NimUIPane* mRoot = nullptr;
};

// A 100 x 50 picture in a 200 x 200 pane. Fitting inside takes the smaller of 200 / 100 and 200 /
// 50, so 2, which leaves 200 - 100 = 100 rows: offset 0, 50 or 100 by alignment. Stretching takes
// 2 and 4 and leaves nothing to align. At natural size 100 columns and 150 rows are left, half of
// which is 50 and 75.
TEST_F(ImagePaneTest, APictureIsScaledAndAlignedByItsFitMode) {
  const PlacementCase cases[] = {
      {0x33, NimUIPaneImage::kFitInside, {2, 0, 0, 2, 0, 50}},
      {0x00, NimUIPaneImage::kFitInside, {2, 0, 0, 2, 0, 0}},
      {0x22, NimUIPaneImage::kFitInside, {2, 0, 0, 2, 0, 100}},
      {0x33, NimUIPaneImage::kFitStretch, {2, 0, 0, 4, 0, 0}},
      {0x33, NimUIPaneImage::kFitNaturalAligned, {1, 0, 0, 1, 50, 75}},
      {0x20, NimUIPaneImage::kFitNaturalAligned, {1, 0, 0, 1, 100, 0}},
      {0x33, NimUIPaneImage::kFitNatural, {1, 0, 0, 1, 0, 0}},
  };
  for (const PlacementCase& row : cases) {
    // The alignment is printed in decimal, so a failure in a 0x33 row reads 51.
    SCOPED_TRACE(std::to_string(row.alignment) + " fit " + std::to_string(row.fit));
    NimUIPaneImage* pane = MakePane();
    EXPECT_TRUE(pane->SetImage(MakeImage(100, 50), true));
    pane->SetAlignment(row.alignment, row.fit);
    EXPECT_EQ(row.transform, pane->GetTransform());
    delete pane;
  }
}

// A picture larger than the frame scrolls at natural size, and its transform is the scroll
// position negated. Once it is fitted instead, it follows the frame.
TEST_F(ImagePaneTest, NaturalSizeMakesThePictureThePanesScrollableImageAndLayoutFollowsTheFrame) {
  NimUIPaneImage* pane = MakePane();
  pane->SetImage(MakeImage(300, 250), true);
  EXPECT_EQ(300, pane->GetImageRect().Width());
  EXPECT_FALSE(pane->ImageFollowsFrame());
  pane->ScrollImageTo(40, 30);
  // A new layout must keep the scroll position and not put the picture back to its origin.
  pane->DoLayout();
  EXPECT_EQ((NimUITransform{1, 0, 0, 1, -40, -30}), pane->GetTransform());
  pane->SetAlignment(0x33, NimUIPaneImage::kFitInside);
  EXPECT_TRUE(pane->ImageFollowsFrame());
  pane->ResizeFrameTo(150, 250);
  // The frame is now 150 wide and 250 high. The scale is the smaller of 150 / 300 and 250 / 250,
  // so 0.5; the picture is 125 high and half of the remaining 125 is 62.5.
  EXPECT_EQ((NimUITransform{0.5, 0, 0, 0.5, 0, 62.5}), pane->GetTransform());
  int32_t width = 0;
  int32_t height = 0;
  pane->GetMinimumSize(&width, &height);
  // The minimum stays the picture's natural size, although it is drawn at half of it.
  EXPECT_EQ(300, width);
  EXPECT_EQ(250, height);
}

TEST_F(ImagePaneTest, WithoutAPictureThePaneDrawsACrossAndItsText) {
  NimUIPaneImage* pane = MakePane();
  EXPECT_FALSE(pane->SetImage(nullptr, false));
  // An image object without pixels is refused just like a null pointer, so the pane goes on
  // drawing its replacement.
  auto* empty = new NimUIDrawingImage();
  EXPECT_FALSE(pane->SetImage(empty, true));
  pane->SetText(u"No picture");
  NimUITestDrawingImp::ClearLog();
  pane->Draw(NimUIRect{0, 0, 200, 200});
  // The cross runs between the corners of the 200 x 200 frame, half a unit inside each edge.
  EXPECT_TRUE(Logged("MoveTo 0.5 0.5"));
  EXPECT_TRUE(Logged("LineTo 199.5 199.5"));
  EXPECT_TRUE(Logged("MoveTo 0.5 199.5"));
  EXPECT_TRUE(Logged("LineTo 199.5 0.5"));
  EXPECT_TRUE(Logged("SetFontName Helvetica"));
  EXPECT_TRUE(Logged("SetFontSize 10"));
  EXPECT_TRUE(Logged("SetTextPosition 100 10"));
  EXPECT_TRUE(Logged("DrawText No picture"));
  int32_t width = -1;
  int32_t height = -1;
  pane->GetMinimumSize(&width, &height);
  // Ten characters of 7 each with 10 on both sides: 90.
  EXPECT_EQ(10 + 10 * 7 + 10, width);
  EXPECT_EQ(20 + 4, height);
  EXPECT_EQ(u"No picture", pane->GetToolTipText());
  // The same text again is no change, which the false tells the caller.
  EXPECT_FALSE(pane->ChangeText(u"No picture"));
  // Without text it asks for no room.
  pane->SetText(u"");
  pane->GetMinimumSize(&width, &height);
  EXPECT_EQ(0, width);
  // The text is put back so that the last check means something: a pane with both a picture and a
  // text draws the picture alone.
  pane->SetText(u"No picture");

  pane->SetImage(MakeImage(100, 50), true);
  pane->SetAlignment(0x33, NimUIPaneImage::kFitInside);
  NimUITestDrawingImp::ClearLog();
  pane->Draw(NimUIRect{0, 0, 200, 200});
  EXPECT_TRUE(Logged("SetTransform 2 0 0 2 0 50"));
  EXPECT_TRUE(Logged("DrawImage 100x50"));
  EXPECT_FALSE(Logged("DrawText No picture"));
}

TEST_F(ImagePaneTest, ADescribedPaneLooksItsPictureUpByGroupAndName) {
  NimUIDrawingImage* logo = MakeImage(40, 20);
  NimUIResourceManager::Get()->StoreImage(logo, "Logo", "About");
  // The description names the picture by the code 'logo', which the window turns into the name
  // "Logo". The mapping has to exist before the pane is built, because the constructor looks the
  // picture up.
  mWindow->SetResource(FourCharCode("logo"), "Logo");
  const NimUIDescriptionEntry description[] = {{5, FourCharCode("righ"), 80},
                                               {5, FourCharCode("bott"), 80},
                                               {5, FourCharCode("prfs"), reinterpret_cast<intptr_t>("About")},
                                               {5, FourCharCode("fnam"), FourCharCode("logo")},
                                               {5, FourCharCode("alig"), 0x33},
                                               {5, FourCharCode("fit "), 0},
                                               {0, 0, 0}};
  auto* pane = new NimUIPaneImage(mRoot, 5, description);
  EXPECT_EQ(FourCharCode("imag"), pane->GetPaneKind());
  EXPECT_EQ(logo, pane->GetImage());
  EXPECT_EQ("About", pane->GetImageGroup());
  // The 40 x 20 picture doubles to 80 x 40 in the 80 x 80 pane, and half of the 40 rows left over
  // is 20.
  EXPECT_EQ((NimUITransform{2, 0, 0, 2, 0, 20}), pane->GetTransform());
  // A looked-up picture is the cache's: replacing it does not delete it.
  pane->SetImageName("Missing");
  EXPECT_EQ(nullptr, pane->GetImage());
  EXPECT_EQ(logo, NimUIResourceManager::Get()->GetImage("Logo", "About"));
  const NimUIDescriptionEntry plain[] = {{6, FourCharCode("righ"), 10}, {0, 0, 0}};
  // A description without 'fit ' leaves the picture at its natural size.
  EXPECT_EQ(NimUIPaneImage::kFitNatural, (new NimUIPaneImage(mRoot, 6, plain))->GetFit());
}

// The result takes its size from the image on top, here 5 x 4. The background's outer columns keep
// their width and the middle one is repeated: 10, 20, 20, 20, 30. The image is fully transparent,
// so the background alone is seen.
TEST(ImageComposerTest, TheBackgroundIsStretchedByItsMiddleAndTheImageLaidOverIt) {
  // Background columns 10, 20, 30 (opaque), rows alike; a transparent 5 x 4 image over it.
  std::unique_ptr<NimUIDrawingImage> background(MakeImage(3, 3, [](int32_t x, int32_t) {
    return Pixel{255, static_cast<uint8_t>(10 * (x + 1)), 0, 0};
  }));
  std::unique_ptr<NimUIDrawingImage> clear(MakeImage(5, 4, [](int32_t, int32_t) { return Pixel{0, 0, 0, 0}; }));
  std::unique_ptr<NimUIDrawingImage> result(NimUIImageComposer::ComposeOver(clear.get(), background.get()));
  ASSERT_NE(nullptr, result);
  EXPECT_EQ(5, result->GetWidth());
  EXPECT_EQ(4, result->GetHeight());
  std::vector<uint8_t> reds;
  for (int32_t x = 0; x < 5; ++x) reds.push_back(PixelOf(result.get(), x, 2)[1]);
  EXPECT_EQ((std::vector<uint8_t>{10, 20, 20, 20, 30}), reds);
  EXPECT_EQ(255, PixelOf(result.get(), 0, 0)[0]);
}

TEST(ImageComposerTest, PixelsAreCombinedByTheAlphaFormula) {
  struct Case {
    Pixel top;
    Pixel bottom;
    Pixel result;
  };
  // In the second row the alpha is 255 - 155 x 155 / 255 = 255 - 94 = 161, and the colour is
  // weighted by what each layer adds: (50 x 100 + 150 x 100 x 155 / 255) / 161 = 87. Two fully
  // transparent pixels give all zeros, whatever colours they carried.
  const Case cases[] = {
      {{128, 200, 0, 0}, {255, 0, 0, 0}, {255, 100, 0, 0}},
      {{100, 50, 50, 50}, {100, 150, 150, 150}, {161, 87, 87, 87}},
      {{0, 9, 9, 9}, {0, 7, 7, 7}, {0, 0, 0, 0}},
      {{255, 1, 2, 3}, {255, 9, 9, 9}, {255, 1, 2, 3}},
  };
  for (const Case& row : cases) {
    uint8_t result[4];
    NimUIImageComposer::Over(row.top.data(), row.bottom.data(), result);
    EXPECT_EQ(row.result, Pixel(result, result + 4));
  }
  std::unique_ptr<NimUIDrawingImage> image(MakeImage(1, 1, [](int32_t, int32_t) { return Pixel{201, 4, 5, 6}; }));
  std::unique_ptr<NimUIDrawingImage> halved(NimUIImageComposer::HalveAlpha(image.get()));
  // 201 / 2 is cut down to 100; the colour bytes stay as they were.
  EXPECT_EQ((Pixel{100, 4, 5, 6}), PixelOf(halved.get(), 0, 0));
}

// The 3 x 3 dot put at (2, 2) would reach 4, but the 4 x 4 image ends at 3, so just four of its
// pixels land.
TEST(ImageComposerTest, AnIndicatorIsLaidOverTheImageClippedToIt) {
  std::unique_ptr<NimUIDrawingImage> image(MakeImage(4, 4, [](int32_t, int32_t) { return Pixel{255, 0, 0, 0}; }));
  std::unique_ptr<NimUIDrawingImage> dot(MakeImage(3, 3, [](int32_t, int32_t) { return Pixel{255, 9, 9, 9}; }));
  std::unique_ptr<NimUIDrawingImage> marked(NimUIImageComposer::ComposeIndicator(image.get(), dot.get(), 2, 2));
  EXPECT_EQ((Pixel{255, 9, 9, 9}), PixelOf(marked.get(), 3, 3));
  EXPECT_EQ((Pixel{255, 9, 9, 9}), PixelOf(marked.get(), 2, 2));
  EXPECT_EQ((Pixel{255, 0, 0, 0}), PixelOf(marked.get(), 1, 3));
  // A start before the edge is not clipped like an end beyond it: from -1 the dot would still
  // reach (0, 0), but the image's own pixel is expected there.
  std::unique_ptr<NimUIDrawingImage> outside(NimUIImageComposer::ComposeIndicator(image.get(), dot.get(), -1, 0));
  EXPECT_EQ((Pixel{255, 0, 0, 0}), PixelOf(outside.get(), 0, 0));
  // Without a background there is no composed image, not a copy of the one given.
  EXPECT_EQ(nullptr, NimUIImageComposer::ComposeOver(image.get(), nullptr));
}
}  // namespace
