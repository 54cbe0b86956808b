/*
 * Checks the GTK drawing code by its results, in two ways. Some tests hand a paint function to a
 * pane in a shown window, which calls it while drawing, and read the colours back from a
 * screenshot. The others need no window: they draw or measure on an RGB image in memory, or load
 * icons, and look at bytes and sizes directly. Throughout, rectangles are written top, left,
 * bottom, right, while line coordinates and the pixel helpers take the horizontal value first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "gui/drawing/NimUIDrawing.h"
#include "gui/drawing/NimUIDrawingBaseImp.h"
#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/drawing/NimUIDrawingOnImage.h"
#include "gui/gtk/PGtkDrawingImps.h"
#include "gui/gtk/testing/PGtkTestFixture.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/theme/NimUIThemeColor.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// A pane that paints with the framework's drawing whatever the test gives it.
class PaintingPane : public NimUIPaneContaining {
 public:
  PaintingPane(NimUIPane* superPane, const NimUIRect& frame, std::function<void(NimUIDrawing&)> paint)
      : NimUIPaneContaining(superPane, frame), mPaint(std::move(paint)) {}
  // The paint function runs between Begin and End, so it must call neither itself. The drawing
  // lives on the stack here, so a reference to it must not be kept past the call.
  void Draw(const NimUIRect&) override {
    NimUIDrawing drawing(this);
    drawing.Begin();
    mPaint(drawing);
    drawing.End();
  }

 private:
  std::function<void(NimUIDrawing&)> mPaint;
};

const NimUIThemeColor kRed(1.0f, 0.0f, 0.0f);
const NimUIThemeColor kBlue(0.0f, 0.0f, 1.0f);
const NimUIThemeColor kBlack(0.0f, 0.0f, 0.0f);

class PGtkDrawingTest : public PGtkTestFixture {
 protected:
  // A window whose root pane holds one painting pane at (20, 10), 200 x 120, on a white theme.
  cairo_surface_t* PaintAndShoot(std::function<void(NimUIDrawing&)> paint, const std::string& name) {
    auto* window = new NimUIWindow(0, FourCharCode("draw"));
    window->SetContentSize(240, 160);
    window->MoveTo(NimUIPoint{100.0, 100.0});
    // Top 20, left 10, bottom 140, right 210. The pixel helper below adds the same 10 and 20, so
    // moving the pane means changing both.
    auto* pane = new PaintingPane(window->GetRootPane(), NimUIRect{20, 10, 140, 210}, std::move(paint));
    pane->SetTheme(FourCharCode("docu"), nullptr);
    pane->Show();
    // A window that does not show yields null, so callers assert on the result before reading
    // pixels. Otherwise the caller owns the surface and destroys it.
    if (!ShowAndWait(window)) return nullptr;
    cairo_surface_t* shot = Screenshot(window);
    SavePng(shot, name);
    return shot;
  }
  // The pixel at a point of the painting pane.
  static uint32_t At(cairo_surface_t* shot, int h, int v) { return PixelAt(shot, 10 + h, 20 + v); }
};

TEST_F(PGtkDrawingTest, APanePaintsOverItsThemeBackgroundInItsOwnCoordinates) {
  cairo_surface_t* shot = PaintAndShoot(
      [](NimUIDrawing& drawing) {
        drawing.SetFillColor(kRed, 1.0);
        // Rows 10 to 29 and columns 20 to 59 turn red. Bottom and right are exclusive, hence (59,
        // 29) is the last red pixel and (60, 30) is white again.
        drawing.FillRect(NimUIRect{10, 20, 30, 60});
        // Lines outside a path are drawn with the pen at once: one pixel wide, black.
        drawing.SetLineWidth(1.0);
        drawing.MoveTo(20, 50);
        drawing.LineTo(120, 50);
        drawing.DrawPath(1);
      },
      "pane-drawing");
  ASSERT_NE(nullptr, shot);
  EXPECT_EQ(0xFFFFFFu, At(shot, 5, 5));
  EXPECT_EQ(0xFF0000u, At(shot, 20, 10));
  EXPECT_EQ(0xFF0000u, At(shot, 59, 29));
  EXPECT_EQ(0xFFFFFFu, At(shot, 60, 30));
  EXPECT_EQ(0x000000u, At(shot, 70, 50));
  // The rows on either side must be pure white: a line smeared over two rows by antialiasing would
  // fail here.
  EXPECT_EQ(0xFFFFFFu, At(shot, 70, 49));
  EXPECT_EQ(0xFFFFFFu, At(shot, 70, 51));
  cairo_surface_destroy(shot);
}

TEST_F(PGtkDrawingTest, TextInARectangleIsPlacedByItsAlignmentAndAnUnknownOneIsLeft) {
  // Finds the leftmost and rightmost columns holding dark pixels between two rows. Without any,
  // both stay -1, which fails each of the range checks below.
  auto darkColumns = [](cairo_surface_t* shot, int top, int bottom, int* first, int* last) {
    *first = -1;
    *last = -1;
    // Columns form the outer loop, so the first hit is the leftmost one and the last overwrite the
    // rightmost.
    for (int h = 0; h < 200; ++h) {
      for (int v = top; v < bottom; ++v) {
        const uint32_t pixel = At(shot, h, v);
        // Text is dark on white, so one channel is enough; the half-way threshold skips the faint
        // fringe of antialiased glyphs.
        if ((pixel & 0xFF) < 0x80) {
          if (*first < 0) *first = h;
          *last = h;
        }
      }
    }
  };
  cairo_surface_t* shot = PaintAndShoot(
      [](NimUIDrawing& drawing) {
        // 7 is the unknown alignment. The three texts sit in separate bands of rows, so each can
        // be measured alone.
        drawing.DrawTextInRect(u"Left", NimUIRect{0, 20, 30, 180}, 7, 0);
        drawing.DrawTextInRect(u"Right", NimUIRect{40, 20, 70, 180}, 2, 0);
        drawing.DrawTextInRect(u"Mid", NimUIRect{80, 20, 110, 180}, 1, 0);
      },
      "pane-text");
  ASSERT_NE(nullptr, shot);
  int first = 0;
  int last = 0;
  darkColumns(shot, 0, 30, &first, &last);
  EXPECT_GE(first, 20);
  EXPECT_LT(first, 25);
  darkColumns(shot, 40, 70, &first, &last);
  EXPECT_GT(last, 170);
  EXPECT_LT(last, 180);
  darkColumns(shot, 80, 110, &first, &last);
  // The middle of columns 20 to 180 is 100; the tolerance allows for the uneven space beside the
  // glyphs.
  EXPECT_NEAR(100, (first + last) / 2, 4);
  cairo_surface_destroy(shot);
}

class PGtkImageDrawingTest : public PGtkTestFixture {
 protected:
  static std::unique_ptr<NimUIDrawingImage> WhiteImage(int width, int height) {
    auto image = std::make_unique<NimUIDrawingImage>();
    // Three bytes per pixel with no padding between rows: 40 x 40 gives 4800 bytes. The cast makes
    // the whole product a size_t.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3, 0xFF);
    image->SetPixels(pixels.data(), pixels.size(), NimUIDrawingImage::kFormatRGB, width, height);
    return image;
  }
  static const uint8_t* PixelOf(NimUIDrawingImage* image, int h, int v) {
    // Steps by the image's own row size, which need not be width times 3. The pointer is into the
    // image's pixels, so the image must outlive it.
    return image->GetPixels() + static_cast<size_t>(v) * image->GetRowBytes() + static_cast<size_t>(h) * 3;
  }
};

TEST_F(PGtkImageDrawingTest, ATranslucentPathIsBlendedOnceWhereFillAndStrokeMeet) {
  std::unique_ptr<NimUIDrawingImage> image = WhiteImage(40, 40);
  {
    // The inner block ends the drawing's life before the pixels are read.
    NimUIDrawingOnImage drawing(image.get(), 1);
    drawing.Begin();
    NimUIDrawingBaseImp* imp = drawing.GetImp();
    imp->SetFillColor(kBlue, 0.5);
    imp->SetStrokeColor(kBlue, 0.5);
    // Centred on the edge at 10, the stroke spans 8.5 to 11.5, so its inner half lies over the
    // fill.
    imp->SetLineWidth(3.0);
    imp->BeginPath();
    imp->MoveTo(NimUIPoint{10, 10});
    imp->LineTo(NimUIPoint{10, 30});
    imp->LineTo(NimUIPoint{30, 30});
    imp->LineTo(NimUIPoint{30, 10});
    imp->ClosePath();
    imp->EndPath();
    imp->DrawPath(3);
    drawing.End();
  }
  // Untouched pixels stay white; the shape, edge and inside alike, is half blue over white.
  const uint8_t* outside = PixelOf(image.get(), 2, 2);
  EXPECT_EQ(255, outside[0]);
  EXPECT_EQ(255, outside[2]);
  // (20, 20) has fill alone, (10, 20) has fill and stroke together. Blending once gives 255 x 0.5,
  // about 128, in red and green; blending twice would leave about 64 on the edge. Blue is 255
  // either way.
  for (const auto& point : {std::pair<int, int>{20, 20}, std::pair<int, int>{10, 20}}) {
    const uint8_t* pixel = PixelOf(image.get(), point.first, point.second);
    EXPECT_NEAR(128, pixel[0], 2) << point.first << "," << point.second;
    EXPECT_NEAR(128, pixel[1], 2) << point.first << "," << point.second;
    EXPECT_EQ(255, pixel[2]) << point.first << "," << point.second;
  }
}

TEST_F(PGtkImageDrawingTest, AnImageIsCopiedAtItsSizeAndStretchedIntoALargerRectangle) {
  std::unique_ptr<NimUIDrawingImage> target = WhiteImage(40, 40);
  auto red = std::make_unique<NimUIDrawingImage>();
  const uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0};
  red->SetPixels(pixels, sizeof pixels, NimUIDrawingImage::kFormatRGB, 2, 2);
  {
    NimUIDrawingOnImage drawing(target.get(), 1);
    drawing.Begin();
    drawing.DrawImage(red.get());
    drawing.DrawImageInRect(red.get(), NimUIRect{10, 10, 30, 30});
    drawing.End();
  }
  // Green tells the two colours apart: 0 in red, 255 in white. The 2 x 2 copy ends before (2, 2),
  // and the stretched one fills 10 to 29 without fading at its edges.
  EXPECT_EQ(0, PixelOf(target.get(), 1, 1)[1]);
  EXPECT_EQ(255, PixelOf(target.get(), 2, 2)[1]);
  EXPECT_EQ(0, PixelOf(target.get(), 10, 10)[1]);
  EXPECT_EQ(0, PixelOf(target.get(), 29, 29)[1]);
  EXPECT_EQ(255, PixelOf(target.get(), 30, 30)[1]);
}

TEST_F(PGtkImageDrawingTest, MeasuringGivesNothingForAnEmptyTextAndTheExtentOtherwise) {
  std::unique_ptr<NimUIDrawingImage> image = WhiteImage(4, 4);
  NimUIDrawingOnImage drawing(image.get(), 1);
  const NimUIDrawingRect empty = drawing.MeasureText(u"");
  EXPECT_EQ(0.0, empty.bottom);
  EXPECT_EQ(0.0, empty.right);
  const NimUIDrawingRect one = drawing.MeasureText(u"W");
  const NimUIDrawingRect two = drawing.MeasureText(u"WW");
  EXPECT_GT(one.bottom, 5.0);
  EXPECT_GT(two.right, one.right);
  // The height belongs to the line, not to the length of the text, so it must match exactly.
  EXPECT_EQ(one.bottom, two.bottom);
}

TEST_F(PGtkImageDrawingTest, ARestoreWithoutASaveChangesNothing) {
  std::unique_ptr<NimUIDrawingImage> image = WhiteImage(4, 4);
  NimUIDrawingOnImage drawing(image.get(), 1);
  drawing.Begin();
  NimUIDrawingBaseImp* imp = drawing.GetImp();
  NimUITransform moved;
  moved.tx = 5.0;
  imp->SetTransform(moved);
  // The right edge is 3 and must read back as 3, not shifted by the transform's 5.
  imp->SetClipRect(NimUIDrawingRect{0, 0, 2, 3});
  imp->RestoreState();
  EXPECT_EQ(moved, imp->GetTransform());
  EXPECT_EQ(3.0, imp->GetClipRect().right);
  drawing.End();
}

TEST_F(PGtkImageDrawingTest, TheStockIconsAreRead) {
  PGtkDrawingImpFactory factory;
  for (int kind = 0; kind < 3; ++kind) {
    // The factory hands over ownership, so the pointer is wrapped at once. Kinds 0 to 2 exist; 3
    // is the first beyond them and gives null.
    std::unique_ptr<NimUIDrawingImage> icon(factory.CreateStandardIconImage(kind));
    ASSERT_NE(nullptr, icon) << kind;
    EXPECT_EQ(32, icon->GetWidth());
  }
  EXPECT_EQ(nullptr, factory.CreateStandardIconImage(3));
}
}  // namespace
