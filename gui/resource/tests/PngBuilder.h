/*
 * Collects the parts of an image through chained calls and turns them into PNG bytes in Build,
 * which changes no member and can be called again. Values are written as given: neither the number
 * of rows nor their length is checked against the header.
 */
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

// Writes small PNG files byte by byte, so that tests can give the reader exactly the chunks and
// scan lines a case needs, damaged ones included. Scan lines are stored unfiltered.
class PngBuilder {
 public:
  PngBuilder(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, uint8_t interlace = 0)
      : mWidth(width), mHeight(height), mDepth(depth), mColourType(colourType), mInterlace(interlace) {}

  PngBuilder& Palette(const std::vector<uint8_t>& rgb) {
    mPalette = rgb;
    return *this;
  }
  // In the PNG format these are 16-bit samples, high byte first, for grey and colour images, and
  // one alpha byte per entry for palettes.
  PngBuilder& Transparency(const std::vector<uint8_t>& values) {
    mTransparency = values;
    return *this;
  }
  // One scan line of the image data (as many as the test wants, whatever the height says).
  PngBuilder& Row(const std::vector<uint8_t>& bytes) {
    mRows.push_back(bytes);
    return *this;
  }

  std::string Build() const {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    Put32(header, mWidth);
    Put32(header, mHeight);
    header += static_cast<char>(mDepth);
    header += static_cast<char>(mColourType);
    // The compression and filter methods, for which PNG defines the value 0.
    header += '\0';
    header += '\0';
    header += static_cast<char>(mInterlace);
    Chunk(out, "IHDR", header);
    // PNG requires the palette before the transparency and both before the image data.
    if (!mPalette.empty()) Chunk(out, "PLTE", std::string(mPalette.begin(), mPalette.end()));
    if (!mTransparency.empty()) Chunk(out, "tRNS", std::string(mTransparency.begin(), mTransparency.end()));
    std::string raw;
    for (const std::vector<uint8_t>& row : mRows) {
      // Each scan line starts with its filter type, 0 for none.
      raw += '\0';
      raw.append(row.begin(), row.end());
    }
    // The bound is the worst case. compress2 sets size to the length it really used, and the
    // string is cut to that.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", std::string());
    return out;
  }

 private:
  static void Put32(std::string& out, uint32_t value) {
    // High byte first, as PNG stores its numbers: 258 becomes 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
  }
  static void Chunk(std::string& out, const char* type, const std::string& data) {
    // The length counts the data alone, 13 for the header chunk, while the checksum covers the
    // type and the data.
    Put32(out, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    Put32(out, static_cast<uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
  }

  uint32_t mWidth;
  uint32_t mHeight;
  uint8_t mDepth;
  uint8_t mColourType;
  uint8_t mInterlace;
  std::vector<uint8_t> mPalette;
  std::vector<uint8_t> mTransparency;
  std::vector<std::vector<uint8_t>> mRows;
};
