#pragma once

#include <string>

#include "gui/dragdrop/NimUIMimeData.h"

// One text as "text/plain;charset=ISO-10646-UCS-2": its UTF-16 code units, low byte first, without
// a terminator.
class NimUIStringMimeData : public NimUIMimeData {
 public:
  static constexpr const char* kMimeType = "text/plain;charset=ISO-10646-UCS-2";

  explicit NimUIStringMimeData(std::u16string text = std::u16string());

  std::vector<uint8_t> GetData() override;
  // An odd last byte is dropped.
  void SetData(const std::vector<uint8_t>& bytes) override;

  const std::u16string& GetText() const { return mText; }
  void SetText(const std::u16string& text) { mText = text; }

 private:
  std::u16string mText;
};
