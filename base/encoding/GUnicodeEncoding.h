#pragma once

#include <memory>
#include <mutex>

#include "base/encoding/GEncoding.h"
#include "base/string/GBuffer.h"

class GGlyphList;
template <class T>
class GTable;

// "UnicodeEncoding": UTF-16LE, two bytes per unit, no byte-order mark. Converts into the 8-bit
// encodings and the code pages, and answers the glyph names of the Adobe Glyph List.
class GUnicodeEncoding : public GEncoding {
 public:
  GUnicodeEncoding();
  ~GUnicodeEncoding() override;

  int ToPDFDoc(const GBuffer& source, GEncoding* target, GBuffer& out) override;
  int ToCodePage(const GBuffer& source, GEncoding* target, GBuffer& out) override;
  int ToWinAnsi(const GBuffer& source, GEncoding* target, GBuffer& out) override;
  int ToASCII(const GBuffer& source, GEncoding* target, GBuffer& out) override;
  int ToMacRoman(const GBuffer& source, GEncoding* target, GBuffer& out) override;
  int ToUnicode(const GBuffer& source, GEncoding* target, GBuffer& out) override;
  void GetGlyphName(const GCharCode& code, GBuffer& name) const override;
  void GetGlyphCode(const GBuffer& name, GCharCode& code) const override;
  const GBuffer& GetName() const override { return mName; }
  Kind GetKind() const override { return kUnicode; }

  // Every glyph name of a 1- or 2-byte code, appended to names.
  void GetGlyphNames(const GCharCode& code, GTable<GBuffer>& names) const;
  // The substitute code point of a 1- or 2-byte code, as a 2-byte code.
  bool GetSubstitute(const GCharCode& code, GCharCode& substitute) const;
  // Hands the text to the system code page, which could recompose decomposed text; Linux file
  // systems store what they are given, so the text stays as it is.
  void Normalize(GBuffer& text) const;

 private:
  const GGlyphList& Glyphs() const;

  GBuffer mName;
  mutable std::once_flag mGlyphsBuilt;
  mutable std::unique_ptr<GGlyphList> mGlyphs;
};
