/*
 * Splits and joins the code units by shifting, so the byte order is the same on every machine.
 */
#include "gui/dragdrop/NimUIStringMimeData.h"

#include <utility>

NimUIStringMimeData::NimUIStringMimeData(std::u16string text) : NimUIMimeData(kMimeType), mText(std::move(text)) {}

std::vector<uint8_t> NimUIStringMimeData::GetData() {
  std::vector<uint8_t> bytes;
  bytes.reserve(mText.size() * 2);
  for (char16_t unit : mText) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}

void NimUIStringMimeData::SetData(const std::vector<uint8_t>& bytes) {
  mText.clear();
  // With five bytes, i takes 0 and 2; at 4 the test 5 < 5 ends the loop.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    mText.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  }
}
