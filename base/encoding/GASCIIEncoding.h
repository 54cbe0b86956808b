#pragma once

#include "base/encoding/G8BitEncoding.h"

// "ASCIIEncoding": bytes 0x07 to 0x7F stand for themselves; every other byte is replaced.
class GASCIIEncoding : public G8BitEncoding {
 public:
  GASCIIEncoding();
  Kind GetKind() const override { return kASCII; }
};
