/*
 * Makes new images from the pixels of others: an image over a stretched background, an image with
 * an indicator on it, and a copy with half the alpha. Each function copies its image to straight
 * A, R, G, B bytes, works on the copy and returns a fresh image that the caller owns. Without
 * usable pixels the result is null; only a missing indicator is simply left out.
 */
#include "gui/image/NimUIImageComposer.h"

#include <algorithm>
#include <vector>

#include "gui/drawing/NimUIDrawingImage.h"

namespace {
// The pixel at (x, y) as straight A, R, G, B.
void PixelAt(const NimUIDrawingImage* image, int32_t x, int32_t y, uint8_t* argb) {
  const uint8_t* pixels = image->GetPixels();
  const int32_t bytes = NimUIDrawingImage::BytesPerPixel(image->GetFormat());
  // Rows are found by the image's own row length, which may include padding. The casts come first
  // so that the products do not overflow 32 bits.
  const uint8_t* at = pixels + static_cast<size_t>(y) * image->GetRowBytes() + static_cast<size_t>(x) * bytes;
  if (image->GetFormat() == NimUIDrawingImage::kFormatRGB) {
    argb[0] = 0xFF;
    argb[1] = at[0];
    argb[2] = at[1];
    argb[3] = at[2];
    return;
  }
  argb[0] = at[0];
  for (int32_t channel = 1; channel < 4; ++channel) {
    if (image->GetFormat() == NimUIDrawingImage::kFormatPremultipliedARGB) {
      // Undoes the premultiplication: 64 at alpha 128 gives 64 * 255 / 128 = 127. Alpha 0 would
      // divide by zero, and a channel larger than its alpha is capped at 255.
      argb[channel] = at[0] == 0 ? 0 : static_cast<uint8_t>(std::min(255, at[channel] * 255 / at[0]));
    } else {
      argb[channel] = at[channel];
    }
  }
}

bool HasPixels(const NimUIDrawingImage* image) {
  return image != nullptr && image->GetWidth() > 0 && image->GetHeight() > 0 &&
         NimUIDrawingImage::BytesPerPixel(image->GetFormat()) != 0 && image->GetSize() > 0;
}

// A straight A, R, G, B copy of the image.
std::vector<uint8_t> Straight(const NimUIDrawingImage* image) {
  std::vector<uint8_t> pixels(static_cast<size_t>(image->GetWidth()) * image->GetHeight() * 4);
  for (int32_t y = 0; y < image->GetHeight(); ++y) {
    for (int32_t x = 0; x < image->GetWidth(); ++x) {
      PixelAt(image, x, y, &pixels[(static_cast<size_t>(y) * image->GetWidth() + x) * 4]);
    }
  }
  return pixels;
}

NimUIDrawingImage* MakeImage(const std::vector<uint8_t>& pixels, int32_t width, int32_t height) {
  auto* image = new NimUIDrawingImage();
  image->SetPixels(pixels.data(), pixels.size(), NimUIDrawingImage::kFormatARGB, width, height);
  return image;
}

// The background's column (row) that stands at a place of the stretched result.
int32_t Stretched(int32_t at, int32_t result, int32_t source) {
  // The edges keep their size and the one column at index edge fills the middle. For a source of 5
  // and a result of 9, edge is 2: places 0 and 1 stay, 2 to 6 take column 2, and 7 and 8 take 3
  // and 4.
  const int32_t edge = (source - 1) / 2;
  if (at < edge) return at;
  if (at >= result - edge) return at - result + source;
  return edge;
}
}  // namespace

namespace NimUIImageComposer {
void Over(const uint8_t* top, const uint8_t* bottom, uint8_t* result) {
  const int32_t a = top[0];
  const int32_t b = bottom[0];
  // Never less than a, so the bottom's weight r - a below is not negative. White at alpha 128 over
  // opaque black gives r = 255 and channels of 255 * 128 / 255 = 128.
  const int32_t r = a + b - a * b / 255;
  result[0] = static_cast<uint8_t>(r);
  for (int32_t channel = 1; channel < 4; ++channel) {
    result[channel] = r == 0 ? 0 : static_cast<uint8_t>((top[channel] * a + bottom[channel] * (r - a)) / r);
  }
}

NimUIDrawingImage* ComposeOver(const NimUIDrawingImage* image, const NimUIDrawingImage* background) {
  // The result takes the image's size; the background is fitted to it.
  if (!HasPixels(image) || !HasPixels(background)) return nullptr;
  const int32_t width = image->GetWidth();
  const int32_t height = image->GetHeight();
  std::vector<uint8_t> pixels = Straight(image);
  uint8_t under[4];
  for (int32_t y = 0; y < height; ++y) {
    const int32_t sourceY = Stretched(y, height, background->GetHeight());
    for (int32_t x = 0; x < width; ++x) {
      PixelAt(background, Stretched(x, width, background->GetWidth()), sourceY, under);
      uint8_t* at = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      const uint8_t top[4] = {at[0], at[1], at[2], at[3]};
      Over(top, under, at);
    }
  }
  return MakeImage(pixels, width, height);
}

NimUIDrawingImage* ComposeIndicator(const NimUIDrawingImage* image, const NimUIDrawingImage* indicator, int32_t top,
                                    int32_t left) {
  if (!HasPixels(image)) return nullptr;
  const int32_t width = image->GetWidth();
  const int32_t height = image->GetHeight();
  std::vector<uint8_t> pixels = Straight(image);
  // A corner outside the image leaves a plain copy. An indicator that starts inside but reaches
  // over the right or bottom border is cut by the loops: 8 wide at left 12 of a 16 wide image
  // draws 4 columns.
  const bool inside = top >= 0 && left >= 0 && top < height && left < width;
  if (HasPixels(indicator) && inside) {
    uint8_t over[4];
    for (int32_t y = 0; y < indicator->GetHeight() && top + y < height; ++y) {
      for (int32_t x = 0; x < indicator->GetWidth() && left + x < width; ++x) {
        PixelAt(indicator, x, y, over);
        uint8_t* at = &pixels[(static_cast<size_t>(top + y) * width + left + x) * 4];
        const uint8_t bottom[4] = {at[0], at[1], at[2], at[3]};
        Over(over, bottom, at);
      }
    }
  }
  return MakeImage(pixels, width, height);
}

NimUIDrawingImage* HalveAlpha(const NimUIDrawingImage* image) {
  if (!HasPixels(image)) return nullptr;
  std::vector<uint8_t> pixels = Straight(image);
  // Steps from alpha to alpha, and 255 becomes 127. The colours can stay as they are because they
  // are not premultiplied.
  for (size_t at = 0; at < pixels.size(); at += 4) pixels[at] = static_cast<uint8_t>(pixels[at] >> 1);
  return MakeImage(pixels, image->GetWidth(), image->GetHeight());
}
}  // namespace NimUIImageComposer
