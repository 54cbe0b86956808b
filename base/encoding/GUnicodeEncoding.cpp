/*
 * Sends UTF-16 text on to the target encoding, whose own FromUnicode does the mapping, and answers
 * glyph queries from a glyph list. The list is built on the first query that needs it and then
 * shared by later ones. Glyph queries accept codes of one or two bytes; other lengths count as not
 * found.
 */
#include "base/encoding/GUnicodeEncoding.h"

#include "base/encoding/G8BitEncoding.h"
#include "base/encoding/GCharCode.h"
#include "base/encoding/GCodePageEncoding.h"
#include "base/encoding/GGlyphList.h"

GUnicodeEncoding::GUnicodeEncoding() : mName("UnicodeEncoding", 15) {}

GUnicodeEncoding::~GUnicodeEncoding() = default;

// The cast is unchecked, here and in the methods below, so the target must really be of the class
// that the method casts to.
int GUnicodeEncoding::ToPDFDoc(const GBuffer& source, GEncoding* target, GBuffer& out) {
  return static_cast<G8BitEncoding*>(target)->FromUnicode(source, out);
}
int GUnicodeEncoding::ToWinAnsi(const GBuffer& source, GEncoding* target, GBuffer& out) {
  return static_cast<G8BitEncoding*>(target)->FromUnicode(source, out);
}
int GUnicodeEncoding::ToASCII(const GBuffer& source, GEncoding* target, GBuffer& out) {
  return static_cast<G8BitEncoding*>(target)->FromUnicode(source, out);
}
int GUnicodeEncoding::ToMacRoman(const GBuffer& source, GEncoding* target, GBuffer& out) {
  return static_cast<G8BitEncoding*>(target)->FromUnicode(source, out);
}
int GUnicodeEncoding::ToCodePage(const GBuffer& source, GEncoding* target, GBuffer& out) {
  return static_cast<GCodePageEncoding*>(target)->FromUnicode(source, out);
}

// The text is already UTF-16, so its bytes pass through unchanged and the target is ignored.
int GUnicodeEncoding::ToUnicode(const GBuffer& source, GEncoding*, GBuffer& out) {
  out.SetBytes(source.Data(), source.Length());
  return kExact;
}

const GGlyphList& GUnicodeEncoding::Glyphs() const {
  // Threads that arrive together wait for one build and then use the same list; the members are
  // mutable because the glyph queries are const.
  std::call_once(mGlyphsBuilt, [this] { mGlyphs.reset(new GGlyphList()); });
  return *mGlyphs;
}

void GUnicodeEncoding::GetGlyphName(const GCharCode& code, GBuffer& name) const {
  if (code.Length() == 1 || code.Length() == 2) {
    Glyphs().FirstNameOf(static_cast<char16_t>(code.Value()), name);
  } else {
    name.SetBytes(nullptr, 0);
  }
}

void GUnicodeEncoding::GetGlyphCode(const GBuffer& name, GCharCode& code) const {
  char16_t found = Glyphs().CodeOf(name);
  // Zero from the list means an unknown name and turns into an empty code.
  code = found != 0 ? GCharCode::TwoBytes(found) : GCharCode();
}

void GUnicodeEncoding::GetGlyphNames(const GCharCode& code, GTable<GBuffer>& names) const {
  if (code.Length() == 1 || code.Length() == 2) Glyphs().AppendNamesOf(static_cast<char16_t>(code.Value()), names);
}

// When it returns false, substitute keeps its former value.
bool GUnicodeEncoding::GetSubstitute(const GCharCode& code, GCharCode& substitute) const {
  char16_t found = 0;
  if ((code.Length() == 1 || code.Length() == 2) && Glyphs().SubstituteOf(static_cast<char16_t>(code.Value()), found)) {
    substitute = GCharCode::TwoBytes(found);
    return true;
  }
  return false;
}

void GUnicodeEncoding::Normalize(GBuffer& text) const {
  GEncoding* system = GEncoding::GetSystem();
  if (system != nullptr) static_cast<GCodePageEncoding*>(system)->NormalizeText(text);
}
