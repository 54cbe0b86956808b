/*
 * Checks transformation arithmetic, the storage and conversion of image pixels, and the calls that
 * drawings and icon functions pass to the back end. Tests that create contexts or icons use the
 * DrawingTest fixture, because those requests go through the installed factory; the others work on
 * plain objects. Test contexts write to a shared log, which TakeLog reads and empties, so a test
 * takes it once before its own steps and once after them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gui/drawing/NimUIDrawing.h"
#include "gui/drawing/NimUIDrawingBaseImp.h"
#include "gui/drawing/NimUIDrawingGeometry.h"
#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/drawing/NimUIDrawingImageImp.h"
#include "gui/drawing/NimUIDrawingOnImage.h"
#include "gui/drawing/NimUIStandardIcons.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUITestDrawingImps.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/theme/NimUIThemeColor.h"

// googletest finds this function through the argument's namespace, so it must stay outside the
// unnamed one. A failed comparison then prints the six coefficients in the order T takes them.
void PrintTo(const NimUITransform& t, std::ostream* out) {
  *out << "(" << t.a << ", " << t.b << ", " << t.c << ", " << t.d << ", " << t.tx << ", " << t.ty << ")";
}

namespace {
NimUITransform T(double a, double b, double c, double d, double tx, double ty) {
  NimUITransform t;
  t.a = a;
  t.b = b;
  t.c = c;
  t.d = d;
  t.tx = tx;
  t.ty = ty;
  return t;
}

// The log lines written since the last call.
std::vector<std::string> TakeLog() {
  std::vector<std::string> log = NimUITestDrawingImp::GetLog();
  NimUITestDrawingImp::ClearLog();
  return log;
}

class DrawingTest : public NimUITestFixture {};
}  // namespace

TEST(Transform, InversionAndConcatenation) {
  NimUITransform inverse;
  // The determinant is 2 x 2 = 4, so a becomes 2 / 4 = 0.5 and tx becomes (20 x 0 - 2 x 10) / 4 =
  // -5.
  ASSERT_TRUE(inverse.SetInverseOf(T(2, 0, 0, 2, 10, 20)));
  // The comparison is exact. Negated zeros come out as -0.0, which still equals 0.
  EXPECT_EQ(T(0.5, 0, 0, 0.5, -5, -10), inverse);

  NimUITransform self = T(0, 1, -1, 0, 3, 4);
  // Source and target are the same object, which works because SetInverseOf copies its argument
  // first. The determinant is 1 and the inverse is (0, -1, 1, 0, 4, -3).
  ASSERT_TRUE(self.SetInverseOf(self));
  NimUITransform product = T(0, 1, -1, 0, 3, 4);
  product.Concat(self);
  EXPECT_EQ(NimUITransform::Identity(), product);

  NimUITransform kept = T(1, 2, 3, 4, 5, 6);
  // The determinant is 4 x 1 - 2 x 2 = 0, and the function returns before it writes a field.
  EXPECT_FALSE(kept.SetInverseOf(T(1, 2, 2, 4, 0, 0)));
  EXPECT_EQ(T(1, 2, 3, 4, 5, 6), kept);

  // Scaling by 2 and then moving by (5, 7) takes (1, 1) to (7, 9).
  NimUITransform scale = T(2, 0, 0, 2, 0, 0);
  // The argument acts second. In the opposite order the move would be scaled too, giving (10, 14).
  scale.Concat(T(1, 0, 0, 1, 5, 7));
  EXPECT_EQ(T(2, 0, 0, 2, 5, 7), scale);
}

TEST_F(DrawingTest, ATransformIsAppliedInTheSpaceOfTheBase) {
  NimUIDrawingImage image;
  image.Create(NimUIDrawingImage::kFormatRGB, 4, 10);
  NimUIDrawingOnImage flipped(&image, 0);
  EXPECT_EQ(T(1, 0, 0, -1, 0, -10), flipped.GetBaseTransform());
  flipped.SetTransform(NimUITransform::Identity());
  EXPECT_EQ(flipped.GetBaseTransform(), flipped.GetTransform());
  flipped.SetTransform(T(1, 0, 0, 1, 5, 7));
  // The given transformation acts first and the base second, so ty is 7 x -1 - 10 = -17. The other
  // order would give -10 + 7 = -3.
  EXPECT_EQ(T(1, 0, 0, -1, 5, -17), flipped.GetTransform());

  NimUIDrawingOnImage plain(&image, 2);
  EXPECT_EQ(NimUITransform::Identity(), plain.GetBaseTransform());
  // Mode 0 would flip, but without an image there is no height to flip by, so the base stays the
  // identity.
  NimUIDrawingOnImage none(nullptr, 0);
  EXPECT_EQ(NimUITransform::Identity(), none.GetBaseTransform());
}

TEST_F(DrawingTest, APaneDrawingForwardsItsCallsToThePlatformContext) {
  NimUIWindow* window = new NimUIWindow(0, 0x74657374);
  NimUIDrawingImage picture;
  const uint8_t pixel[3] = {1, 2, 3};
  ASSERT_TRUE(picture.SetPixels(pixel, 3, NimUIDrawingImage::kFormatRGB, 1, 1));
  NimUIDrawingImage empty;
  // Discards what was logged so far, so that the expected list starts with the creation of the
  // pane's context.
  TakeLog();
  {
    // The inner scope destroys the drawing before the log is read, which is how "Destroy" gets
    // into the list.
    NimUIDrawing drawing(window->GetRootPane());
    EXPECT_EQ(window->GetRootPane(), drawing.GetPane());
    EXPECT_NE(nullptr, drawing.GetDrawingImp());
    drawing.Begin();
    drawing.SaveState();
    drawing.SetTransform(T(1, 0, 0, 1, 2, 3));
    drawing.SetLineWidth(1.5);
    // The drawing takes the horizontal coordinate first, while the context's points put the
    // vertical one first, so this is logged as 20 10. SetTextPosition swaps its pair in the same
    // way.
    drawing.MoveTo(10, 20);
    drawing.LineTo(30, 40);
    drawing.DrawPath(1);
    drawing.SetFillColor(NimUIThemeColor(1, 0.5f, 0), 1);
    drawing.FillRect(NimUIRect{1, 2, 3, 4});
    drawing.SetTextPosition(5, 6);
    drawing.SetFontSize(11);
    drawing.SetFontName("Sans");
    drawing.DrawText(u"Hi");
    drawing.DrawTextInRect(u"Box", NimUIRect{0, 0, 20, 50}, 1, 0);
    drawing.DrawImage(&picture);
    // An image without a picture must not reach the context; the expected log has no line for it.
    drawing.DrawImage(&empty);
    drawing.DrawImageInRect(&picture, NimUIRect{0, 0, 8, 8});
    drawing.SyncTransform();
    // SaveState ran before the move by (2, 3), so the state it kept still had the identity.
    EXPECT_EQ(NimUITransform::Identity(), drawing.GetTransform()) << "the saved state comes back";
    drawing.End();
  }
  // The whole log is compared, so an extra, lost or reordered call fails the test.
  EXPECT_EQ((std::vector<std::string>{"Create pane",
                                      "Begin",
                                      "SaveState",
                                      "SetTransform 1 0 0 1 2 3",
                                      "SetLineWidth 1.5",
                                      "MoveTo 20 10",
                                      "LineTo 40 30",
                                      "DrawPath 1",
                                      "SetFillColor 1 0.5 0 1",
                                      "FillRect 1 2 3 4",
                                      "SetTextPosition 6 5",
                                      "SetFontSize 11",
                                      "SetFontName Sans",
                                      "DrawText Hi",
                                      "DrawTextInRect Box 0 0 20 50 1 0",
                                      "DrawImage 1x1",
                                      "DrawImage 1x1 in 0 0 8 8",
                                      "RestoreState",
                                      "End",
                                      "Destroy"}),
            TakeLog());
}

TEST(DrawingImage, RowsAndSizesFollowTheFormat) {
  struct Case {
    int32_t format, width, height, rowBytes, size;
  };
  // RGB rows take 10 x 3 = 30 bytes, and two of them 60; the 4-byte formats give 40 and 80. The
  // last three cases get no pixels: a format without any, a width of 0, and a size beyond 32 bits.
  for (const Case& c : std::vector<Case>{{0, 10, 2, 30, 60},
                                         {1, 10, 2, 40, 80},
                                         {2, 10, 2, 40, 80},
                                         {3, 10, 2, 0, 0},
                                         {1, 0, 2, 0, 0},
                                         {1, 70000, 70000, 0, 0}}) {
    NimUIDrawingImage image;
    image.Create(c.format, c.width, c.height);
    EXPECT_EQ(c.rowBytes, image.GetRowBytes()) << c.format << " " << c.width << "x" << c.height;
    EXPECT_EQ(c.size, image.GetSize()) << c.format << " " << c.width << "x" << c.height;
    // The requested width is reported even where nothing was allocated.
    EXPECT_EQ(c.width, image.GetWidth());
    // Create leaves the platform image empty, since nothing has been converted yet.
    EXPECT_FALSE(image.HasImage());
  }
}

TEST(DrawingImage, ThePlatformImageIsPremultipliedBlueGreenRedAlpha) {
  NimUIDrawingImage image;
  // Format 1: A, R, G, B with straight alpha.
  const uint8_t straight[8] = {128, 255, 100, 2, 0, 200, 200, 200};
  ASSERT_TRUE(image.SetPixels(straight, sizeof(straight), NimUIDrawingImage::kFormatARGB, 2, 1));
  ASSERT_TRUE(image.HasImage());
  const uint8_t* out = image.GetImp()->GetPixels();
  // Blue 2 x 128 / 255 is cut to 1, green 100 gives 50 and red 255 gives 128. In the second pixel,
  // alpha 0 turns each colour to 0.
  EXPECT_EQ((std::vector<uint8_t>{1, 50, 128, 128, 0, 0, 0, 0}), std::vector<uint8_t>(out, out + 8));
  EXPECT_EQ(255, image.GetPixels()[1]) << "the image's own pixels stay as given";

  const uint8_t rgb[3] = {10, 20, 30};
  ASSERT_TRUE(image.SetPixels(rgb, sizeof(rgb), NimUIDrawingImage::kFormatRGB, 1, 1));
  // Building replaces the platform buffer, so the pointer has to be fetched again after each
  // SetPixels.
  out = image.GetImp()->GetPixels();
  EXPECT_EQ((std::vector<uint8_t>{30, 20, 10, 255}), std::vector<uint8_t>(out, out + 4));

  const uint8_t premultiplied[4] = {128, 100, 50, 25};
  ASSERT_TRUE(image.SetPixels(premultiplied, sizeof(premultiplied), NimUIDrawingImage::kFormatPremultipliedARGB, 1, 1));
  out = image.GetImp()->GetPixels();
  // Only the byte order changes: red stays 100, where the straight format would have made it 50.
  EXPECT_EQ((std::vector<uint8_t>{25, 50, 100, 128}), std::vector<uint8_t>(out, out + 4));

  // Pixels changed in place reach the platform image when it is rebuilt.
  image.GetPixels()[3] = 77;
  ASSERT_TRUE(image.UpdatePlatformImage());
  // Blue is the last byte of an A, R, G, B pixel and the first byte of the platform's.
  EXPECT_EQ(77, image.GetImp()->GetPixels()[0]);
}

TEST(DrawingImage, SetPixelsRefusesWhatDoesNotMakeAnImage) {
  NimUIDrawingImage image;
  // Three 4-byte pixels and one surplus byte, 42, which must not be copied.
  const uint8_t pixels[13] = {255, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 42};
  ASSERT_TRUE(image.SetPixels(pixels, sizeof(pixels), NimUIDrawingImage::kFormatARGB, 3, 1));
  EXPECT_EQ(12, image.GetSize()) << "copies at most the image's size";

  // 11 bytes are one short of 3 x 4 = 12. This call and the next three are refused before
  // Allocate, so the first picture survives them.
  EXPECT_FALSE(image.SetPixels(pixels, 11, NimUIDrawingImage::kFormatARGB, 3, 1));
  EXPECT_FALSE(image.SetPixels(pixels, sizeof(pixels), NimUIDrawingImage::kFormatARGB, 0, 1));
  EXPECT_FALSE(image.SetPixels(pixels, sizeof(pixels), NimUIDrawingImage::kFormatARGB, 3, -1));
  EXPECT_FALSE(image.SetPixels(pixels, sizeof(pixels), NimUIDrawingImage::kFormatARGB, 70000, 70000));
  EXPECT_TRUE(image.HasImage()) << "a refused call leaves the image as it was";
  EXPECT_EQ(3, image.GetWidth());

  // A format without pixels also returns false, but here the old picture is lost.
  EXPECT_FALSE(image.SetPixels(pixels, sizeof(pixels), NimUIDrawingImage::kFormatNone, 3, 1));
  EXPECT_FALSE(image.HasImage());

  ASSERT_TRUE(image.SetPixels(pixels, 12, NimUIDrawingImage::kFormatARGB, 3, 1));
  // Null data is a request to clear and succeeds; the format and dimensions are not looked at.
  EXPECT_TRUE(image.SetPixels(nullptr, 0, NimUIDrawingImage::kFormatARGB, 3, 1));
  EXPECT_FALSE(image.HasImage());
  EXPECT_EQ(0, image.GetSize());

  NimUIDrawingImageImp imp(nullptr);
  // 8 bytes cannot hold 3 pixels of 4. The null owner does not matter, as Build does not use it.
  EXPECT_FALSE(imp.Build(pixels, 8, 3, 1, NimUIDrawingImage::kFormatARGB));
  EXPECT_FALSE(imp.Build(pixels, 13, 3, 1, 7));
  EXPECT_FALSE(imp.HasImage());
}

TEST_F(DrawingTest, IconsComeFromTheBackEndForTheThreeStandardKindsOnly) {
  for (int32_t kind : {kNimUIIconError, kNimUIIconWarning, kNimUIIconInformation}) {
    // The caller owns the new image, so the smart pointer deletes it after each round.
    std::unique_ptr<NimUIDrawingImage> icon(GetStandardIconImage(kind));
    ASSERT_NE(nullptr, icon);
    EXPECT_TRUE(icon->HasImage());
    // The second byte differs by kind (1, 2, 3), so a mix-up of icons would show.
    EXPECT_EQ(kind + 1, icon->GetPixels()[1]);
  }
  EXPECT_EQ(nullptr, GetStandardIconImage(3));
  EXPECT_EQ(nullptr, GetStandardIconImage(-1));
  std::unique_ptr<NimUIDrawingImage> application(GetApplicationIconImage());
  ASSERT_NE(nullptr, application);
  NimUITestDrawing::SetIconsAvailable(false);
  EXPECT_EQ(nullptr, GetStandardIconImage(kNimUIIconWarning));
  EXPECT_EQ(nullptr, GetApplicationIconImage());
  // Requests made while icons are unavailable are still recorded, hence the second "standard 1"
  // and "application". Kinds 3 and -1 are absent because GetStandardIconImage stops them first.
  EXPECT_EQ(
      (std::vector<std::string>{"standard 0", "standard 1", "standard 2", "application", "standard 1", "application"}),
      NimUITestDrawing::GetIconRequests());
}
