#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class NimUIDrawingImageImp;

// The framework's in-memory pixel image: rows top first, in one of three formats, with the
// platform image built from the pixels beside it (which drawing contexts paint).
class NimUIDrawingImage {
 public:
  // 3 bytes: R, G, B.
  static constexpr int32_t kFormatRGB = 0;
  // 4 bytes: A, R, G, B, straight alpha.
  static constexpr int32_t kFormatARGB = 1;
  // 4 bytes: A, R, G, B, colours already multiplied by alpha.
  static constexpr int32_t kFormatPremultipliedARGB = 2;
  static constexpr int32_t kFormatNone = 3;

  // As Init.
  NimUIDrawingImage();
  NimUIDrawingImage(const NimUIDrawingImage&) = delete;
  NimUIDrawingImage& operator=(const NimUIDrawingImage&) = delete;
  ~NimUIDrawingImage();

  // An empty image (format none) with a new platform image.
  void Init();
  // Init, then Allocate.
  void Create(int32_t format, int32_t width, int32_t height);
  // Clears the platform image, frees the pixels and keeps format, width and height; for the three
  // pixel formats it allocates rows of width x bytes per pixel (contents undefined). Other
  // formats, and dimensions of 0 or less or too large to count in 32 bits, give no pixels.
  void Allocate(int32_t format, int32_t width, int32_t height);
  // With data: refuses dimensions of 0 or less and fewer bytes than the image needs (nothing
  // changes then); otherwise allocates, copies the image's size of bytes and builds the platform
  // image; false for a format without pixels. Without data: clears the platform image and frees
  // the pixels; true.
  bool SetPixels(const uint8_t* data, size_t count, int32_t format, int32_t width, int32_t height);
  // Builds the platform image again from the pixels (after they were changed in place).
  bool UpdatePlatformImage();
  // True when the platform image holds a picture.
  bool HasImage() const;
  // Clears and deletes the platform image and frees the pixels.
  void Release();

  uint8_t* GetPixels() { return mPixels.data(); }
  const uint8_t* GetPixels() const { return mPixels.data(); }
  int32_t GetSize() const { return mSize; }
  int32_t GetRowBytes() const { return mRowBytes; }
  int32_t GetWidth() const { return mWidth; }
  int32_t GetHeight() const { return mHeight; }
  int32_t GetFormat() const { return mFormat; }
  NimUIDrawingImageImp* GetImp() const { return mImp.get(); }

  static int32_t BytesPerPixel(int32_t format);

 private:
  void FreePixels();

  std::vector<uint8_t> mPixels;
  int32_t mSize;
  int32_t mRowBytes;
  int32_t mWidth;
  int32_t mHeight;
  int32_t mFormat;
  std::unique_ptr<NimUIDrawingImageImp> mImp;
};
