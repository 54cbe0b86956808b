#include "gui/resource/NimUIPngReader.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "sysframework/file/NoxFileIO.h"

namespace {
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// libpng reports image data left over after the last row as a warning only; an image whose rows
// run past its declared height is damaged, so that warning fails the decode. Other warnings
// (ancillary chunks it skips) leave the image usable.
void Warn(png_structp png, png_const_charp message) {
  if (message == nullptr || std::strstr(message, "Extra compressed data") == nullptr) return;
  auto* failed = static_cast<bool*>(png_get_error_ptr(png));
  if (failed != nullptr) *failed = true;
}
}  // namespace

NimUIPngReader::NimUIPngReader(const NimSys::NoxFileSpec& file)
    : ok(true), width(0), height(0), png(nullptr), info(nullptr), ended(false), extraData(false) {
  if (!Begin()) return;
  NimSys::NoxFileSpec spec = file;
  NimSys::NoxFileIO io(spec);
  if (!io.open(NimSys::kNoxRead, NimSys::kNoxSequential, kBlockSize, true)) {
    ok = false;
    return;
  }
  std::vector<uint8_t> block(kBlockSize);
  for (;;) {
    const uint32_t count = io.read(block.data(), kBlockSize);
    if (count == 0) break;
    Feed(block.data(), count);
  }
  io.close();
  Finish();
}

NimUIPngReader::NimUIPngReader(const uint8_t* data, size_t size)
    : ok(true), width(0), height(0), png(nullptr), info(nullptr), ended(false), extraData(false) {
  if (!Begin()) return;
  std::vector<uint8_t> block(kBlockSize);
  for (size_t at = 0; at < size; at += kBlockSize) {
    const size_t count = std::min<size_t>(kBlockSize, size - at);
    std::memcpy(block.data(), data + at, count);
    Feed(block.data(), count);
  }
  Finish();
}

NimUIPngReader::~NimUIPngReader() {
  if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
}

bool NimUIPngReader::Begin() {
  // The error pointer carries the failure flag the warning handler sets.
  png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &extraData, Fail, Warn);
  if (png != nullptr) info = png_create_info_struct(png);
  if (png == nullptr || info == nullptr) {
    if (png != nullptr) png_destroy_read_struct(&png, nullptr, nullptr);
    png = nullptr;
    ok = false;
    return false;
  }
  png_set_progressive_read_fn(png, this, HeaderCallback, RowCallback, EndCallback);
  return true;
}

void NimUIPngReader::Feed(const uint8_t* data, size_t size) {
  // After libpng gave up, the rest of the file is not looked at.
  if (!ok || png == nullptr) return;
  if (!Process(const_cast<uint8_t*>(data), size)) ok = false;
}

bool NimUIPngReader::Process(uint8_t* data, size_t size) {
  // Nothing with a destructor lives in this frame: libpng leaves it by longjmp on an error.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_process_data(png, info, data, size);
  return true;
}

void NimUIPngReader::Finish() {
  // A file cut short never reaches the image's end.
  if (!ended || extraData) ok = false;
  if (!ok) {
    pixels.clear();
    pixels.shrink_to_fit();
  }
}

void NimUIPngReader::HeaderCallback(png_structp png, png_infop info) {
  auto* reader = static_cast<NimUIPngReader*>(png_get_progressive_ptr(png));
  png_uint_32 imageWidth = 0;
  png_uint_32 imageHeight = 0;
  int depth = 0;
  int colourType = 0;
  png_get_IHDR(png, info, &imageWidth, &imageHeight, &depth, &colourType, nullptr, nullptr, nullptr);
  const uint64_t bytes = static_cast<uint64_t>(imageWidth) * imageHeight * 4;
  if (imageWidth == 0 || imageHeight == 0 || bytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    png_error(png, "image too large");
  }
  bool allocated = true;
  if (static_cast<uint32_t>(reader->width) != imageWidth || static_cast<uint32_t>(reader->height) != imageHeight ||
      reader->pixels.size() != bytes) {
    reader->width = static_cast<int32_t>(imageWidth);
    reader->height = static_cast<int32_t>(imageHeight);
    try {
      reader->pixels.assign(static_cast<size_t>(bytes), 0);
    } catch (const std::bad_alloc&) {
      allocated = false;
    }
  }
  // Outside the handler: libpng leaves by longjmp.
  if (!allocated) png_error(png, "out of memory");

  const bool transparent = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (depth == 16) png_set_strip_16(png);
  if (depth < 8) png_set_packing(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
  }
  if (transparent) png_set_tRNS_to_alpha(png);
  const bool alpha = transparent || (colourType & PNG_COLOR_MASK_ALPHA) != 0;
  if (alpha) {
    png_set_swap_alpha(png);
  } else {
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // Every row must fill exactly one row of the buffer.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(imageWidth) * 4) png_error(png, "unexpected row layout");
}

void NimUIPngReader::RowCallback(png_structp png, png_bytep row, png_uint_32 rowNumber, int) {
  auto* reader = static_cast<NimUIPngReader*>(png_get_progressive_ptr(png));
  if (rowNumber >= static_cast<png_uint_32>(reader->height)) {
    reader->ok = false;
    return;
  }
  if (row == nullptr) return;
  png_progressive_combine_row(png, reader->pixels.data() + static_cast<size_t>(rowNumber) * reader->width * 4, row);
}

void NimUIPngReader::EndCallback(png_structp png, png_infop) {
  static_cast<NimUIPngReader*>(png_get_progressive_ptr(png))->ended = true;
}
