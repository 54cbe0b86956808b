/*
 * Keeps an image's pixels and the platform image made from them in step. Allocating only clears
 * the platform image, which stays empty until SetPixels or UpdatePlatformImage converts the
 * pixels. Paths that replace or free the pixels clear the platform image first, so it does not go
 * on showing pixels that are gone.
 */
#include "gui/drawing/NimUIDrawingImage.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "gui/drawing/NimUIDrawingImageImp.h"

namespace {
// The size of an image in bytes, or -1 when it has no pixels or does not fit in 32 bits; the
// product is formed in 64 bits so that it cannot wrap.
int64_t ImageBytes(int32_t format, int32_t width, int32_t height) {
  const int32_t bytes = NimUIDrawingImage::BytesPerPixel(format);
  if (bytes == 0 || width <= 0 || height <= 0) return -1;
  // 70000 x 70000 pixels of 4 bytes make 19,600,000,000, above the limit of 2,147,483,647, so the
  // result is -1.
  const int64_t size = static_cast<int64_t>(width) * bytes * height;
  return size <= std::numeric_limits<int32_t>::max() ? size : -1;
}
}  // namespace

NimUIDrawingImage::NimUIDrawingImage() : mSize(0), mRowBytes(0), mWidth(0), mHeight(0), mFormat(kFormatNone) { Init(); }

NimUIDrawingImage::~NimUIDrawingImage() { Release(); }

int32_t NimUIDrawingImage::BytesPerPixel(int32_t format) {
  switch (format) {
    case kFormatRGB:
      return 3;
    case kFormatARGB:
    case kFormatPremultipliedARGB:
      return 4;
    default:
      return 0;
  }
}

void NimUIDrawingImage::Init() {
  Release();
  mWidth = 0;
  mHeight = 0;
  mFormat = kFormatNone;
  mImp = std::make_unique<NimUIDrawingImageImp>(this);
}

void NimUIDrawingImage::Create(int32_t format, int32_t width, int32_t height) {
  Init();
  Allocate(format, width, height);
}

void NimUIDrawingImage::Allocate(int32_t format, int32_t width, int32_t height) {
  if (mImp != nullptr) mImp->Clear();
  FreePixels();
  mFormat = format;
  mWidth = width;
  mHeight = height;
  const int64_t size = ImageBytes(format, width, height);
  if (size < 0) return;
  mRowBytes = width * BytesPerPixel(format);
  mSize = static_cast<int32_t>(size);
  mPixels.resize(static_cast<size_t>(size));
}

bool NimUIDrawingImage::SetPixels(const uint8_t* data, size_t count, int32_t format, int32_t width, int32_t height) {
  if (data == nullptr) {
    if (mImp != nullptr) mImp->Clear();
    FreePixels();
    return true;
  }
  // Unlike the refusals below, an unknown format drops the old picture and records the new format
  // and dimensions.
  if (BytesPerPixel(format) == 0) {
    Allocate(format, width, height);
    return false;
  }
  const int64_t size = ImageBytes(format, width, height);
  // Tested before Allocate, so that a refusal leaves the old picture whole; surplus bytes are
  // accepted.
  if (size < 0 || count < static_cast<size_t>(size)) return false;
  Allocate(format, width, height);
  std::memcpy(mPixels.data(), data, std::min(count, mPixels.size()));
  return UpdatePlatformImage();
}

bool NimUIDrawingImage::UpdatePlatformImage() {
  // After Release there is no platform image to build into until Init or Create makes one.
  if (mFormat == kFormatNone || mImp == nullptr) return false;
  return mImp->Build(mPixels.data(), mSize, mWidth, mHeight, mFormat);
}

bool NimUIDrawingImage::HasImage() const { return mImp != nullptr && mImp->HasImage(); }

void NimUIDrawingImage::Release() {
  if (mImp != nullptr) mImp->Clear();
  mImp.reset();
  FreePixels();
}

void NimUIDrawingImage::FreePixels() {
  mPixels.clear();
  mPixels.shrink_to_fit();
  mSize = 0;
  mRowBytes = 0;
}
