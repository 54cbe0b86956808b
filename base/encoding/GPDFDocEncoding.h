#pragma once

#include "base/encoding/G8BitEncoding.h"

// "PDFDocEncoding": the encoding of PDF text strings, Windows-1252 with its own upper half.
class GPDFDocEncoding : public G8BitEncoding {
 public:
  GPDFDocEncoding();
  Kind GetKind() const override { return kPDFDoc; }
};
