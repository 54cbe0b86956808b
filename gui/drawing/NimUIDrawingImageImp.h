#pragma once

#include <cstdint>
#include <vector>

class NimUIDrawingImage;

// The platform image of a NimUIDrawingImage, the same on every platform: 32-bit pixels, rows top
// first, bytes B, G, R, A with premultiplied alpha (what cairo's ARGB32 surfaces hold on a
// little-endian machine). A back end may derive to keep a surface of its own over the pixels.
class NimUIDrawingImageImp {
 public:
  explicit NimUIDrawingImageImp(NimUIDrawingImage* owner) : mOwner(owner) {}
  NimUIDrawingImageImp(const NimUIDrawingImageImp&) = delete;
  NimUIDrawingImageImp& operator=(const NimUIDrawingImageImp&) = delete;
  virtual ~NimUIDrawingImageImp() = default;

  // Converts the image's pixels: RGB gets alpha 255, straight ARGB is premultiplied (each colour
  // x alpha / 255, truncated), premultiplied ARGB is copied. False (and no picture) for another
  // format, dimensions of 0 or less, or fewer bytes than the image needs.
  virtual bool Build(const uint8_t* pixels, int32_t size, int32_t width, int32_t height, int32_t format);
  virtual void Clear();
  virtual bool HasImage() const { return !mPixels.empty(); }

  const uint8_t* GetPixels() const { return mPixels.data(); }
  int32_t GetWidth() const { return mWidth; }
  int32_t GetHeight() const { return mHeight; }
  int32_t GetRowBytes() const { return mWidth * 4; }
  NimUIDrawingImage* GetOwner() const { return mOwner; }

 private:
  NimUIDrawingImage* mOwner;
  std::vector<uint8_t> mPixels;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
};
