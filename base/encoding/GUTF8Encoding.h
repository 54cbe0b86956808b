#pragma once

#include "base/encoding/GEncoding.h"
#include "base/string/GBuffer.h"

// "UTF-8Encoding". Characters beyond U+FFFF are read and written as 4-byte sequences (surrogate
// pairs on the UTF-16 side), so file names and XML survive the round trip. A lone surrogate is
// written as its own 3-byte sequence and read back as it was. Malformed input stops the
// conversion with result 4, keeping what was converted before it.
class GUTF8Encoding : public GEncoding {
 public:
  GUTF8Encoding();

  int Convert(const GBuffer& source, GEncoding* sourceEncoding, GBuffer& out) override;
  int ToUnicode(const GBuffer& source, GEncoding* target, GBuffer& out) override;
  const GBuffer& GetName() const override { return mName; }
  Kind GetKind() const override { return kUTF8; }

  static int DecodeToUnicode(const GBuffer& source, GBuffer& out);
  static void EncodeFromUnicode(const GBuffer& source, GBuffer& out);

 private:
  GBuffer mName;
};
