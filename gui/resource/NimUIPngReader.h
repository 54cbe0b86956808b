#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sysframework/file/NoxFileSpec.h"

struct png_struct_def;
struct png_info_def;

// Decodes a whole PNG file while it is constructed, through libpng's progressive reader fed in
// blocks. Every image comes out as 4 bytes per pixel, rows top first, in the order alpha, red,
// green, blue: 16-bit samples cut to 8 bits, samples under 8 bits unpacked, palette and grey
// images expanded to colour, a transparency chunk turned into alpha, and alpha 255 for images
// without transparency. A file that cannot be read, a corrupt or cut-short image, or image data
// beyond its last row leaves ok false.
class NimUIPngReader {
 public:
  explicit NimUIPngReader(const NimSys::NoxFileSpec& file);
  // The same from bytes in memory.
  NimUIPngReader(const uint8_t* data, size_t size);
  NimUIPngReader(const NimUIPngReader&) = delete;
  NimUIPngReader& operator=(const NimUIPngReader&) = delete;
  ~NimUIPngReader();

  bool IsOK() const { return ok; }
  const std::vector<uint8_t>& GetPixels() const { return pixels; }
  int32_t GetWidth() const { return width; }
  int32_t GetHeight() const { return height; }

  // The size of a block handed to libpng at a time.
  static constexpr uint32_t kBlockSize = 4096;

 private:
  bool Begin();
  void Feed(const uint8_t* data, size_t size);
  void Finish();
  // One block under libpng's error jump; false when libpng gave up.
  bool Process(uint8_t* data, size_t size);

  static void HeaderCallback(png_struct_def* png, png_info_def* info);
  static void RowCallback(png_struct_def* png, uint8_t* row, uint32_t rowNumber, int pass);
  static void EndCallback(png_struct_def* png, png_info_def* info);

  bool ok;
  std::vector<uint8_t> pixels;
  int32_t width;
  int32_t height;
  png_struct_def* png;
  png_info_def* info;
  bool ended;
  bool extraData;
};
