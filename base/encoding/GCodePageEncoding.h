#pragma once

#include "base/encoding/GEncoding.h"
#include "base/string/GBuffer.h"

// A Windows code page ("WinPlatformEncoding_CodePage" and its number), converted through the C
// library's iconv. 65001 is UTF-8, 1252 Windows Latin 1, 932 Shift-JIS and so on.
class GCodePageEncoding : public GEncoding {
 public:
  explicit GCodePageEncoding(int codePage);

  int ToUnicode(const GBuffer& source, GEncoding* target, GBuffer& out) override;
  const GBuffer& GetName() const override { return mName; }
  Kind GetKind() const override { return kCodePage; }

  // UTF-16LE text to this code page; unmappable characters become '@' (result 2); result 4 when
  // the code page is unknown to the system (the output stays empty).
  int FromUnicode(const GBuffer& source, GBuffer& out) const;
  // Stores text as given: there is nothing to recompose on this platform.
  void NormalizeText(GBuffer& text) const;
  int GetCodePage() const { return mCodePage; }
  // The iconv name of a code page number.
  static void CharsetName(int codePage, char* name, int size);

 private:
  int mCodePage;
  GBuffer mName;
};
