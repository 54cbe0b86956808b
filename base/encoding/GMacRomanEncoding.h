#pragma once

#include "base/encoding/G8BitEncoding.h"

// "MacRomanEncoding" of PDF: Mac OS Roman without the characters that PDF leaves out.
class GMacRomanEncoding : public G8BitEncoding {
 public:
  GMacRomanEncoding();
  Kind GetKind() const override { return kMacRoman; }
};
