#pragma once

#include "base/encoding/G8BitEncoding.h"

// "WinAnsiEncoding" of PDF: Windows-1252 with most control bytes unmapped and the unused bytes
// shown as bullets.
class GWinAnsiEncoding : public G8BitEncoding {
 public:
  GWinAnsiEncoding();
  Kind GetKind() const override { return kWinAnsi; }

 protected:
  unsigned char MapUnit(char16_t unit) const override;
};
