/*
 * Converts an image's pixels into a separate buffer in the platform's byte order, so later changes
 * to the source show only after another Build. Clearing comes first, which leaves no picture after
 * a failure.
 */
#include "gui/drawing/NimUIDrawingImageImp.h"

#include <cstring>
#include <limits>

#include "gui/drawing/NimUIDrawingImage.h"

bool NimUIDrawingImageImp::Build(const uint8_t* pixels, int32_t size, int32_t width, int32_t height, int32_t format) {
  Clear();
  const int32_t in = NimUIDrawingImage::BytesPerPixel(format);
  if (pixels == nullptr || in == 0 || width <= 0 || height <= 0) return false;
  const int64_t count = static_cast<int64_t>(width) * height;
  // The result takes 4 bytes per pixel even for RGB, so its size is tested apart from the
  // source's.
  if (count * in > size || count * 4 > std::numeric_limits<int32_t>::max()) return false;
  mPixels.resize(static_cast<size_t>(count) * 4);
  uint8_t* out = mPixels.data();
  for (int64_t i = 0; i < count; ++i, pixels += in, out += 4) {
    if (format == NimUIDrawingImage::kFormatRGB) {
      out[0] = pixels[2];
      out[1] = pixels[1];
      out[2] = pixels[0];
      out[3] = 255;
      continue;
    }
    const uint32_t alpha = pixels[0];
    const bool straight = format == NimUIDrawingImage::kFormatARGB;
    // With alpha 128, a straight colour of 100 becomes 100 x 128 / 255 = 50, the fraction dropped.
    out[0] = static_cast<uint8_t>(straight ? pixels[3] * alpha / 255 : pixels[3]);
    out[1] = static_cast<uint8_t>(straight ? pixels[2] * alpha / 255 : pixels[2]);
    out[2] = static_cast<uint8_t>(straight ? pixels[1] * alpha / 255 : pixels[1]);
    out[3] = static_cast<uint8_t>(alpha);
  }
  mWidth = width;
  mHeight = height;
  return true;
}

void NimUIDrawingImageImp::Clear() {
  mPixels.clear();
  mPixels.shrink_to_fit();
  mWidth = 0;
  mHeight = 0;
}
