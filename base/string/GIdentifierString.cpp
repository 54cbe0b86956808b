/*
 * Admits text into the inherited buffer only after a check of its characters. Both constructors
 * end in Set, which throws before it changes the content.
 */
#include "base/string/GIdentifierString.h"

#include <cstring>

#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/string/GString.h"

bool GIdentifierString::IsValid(const char* text) {
  for (const char* p = text; *p != 0; ++p) {
    char c = *p;
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

void GIdentifierString::Set(const char* text) {
  if (text == nullptr || *text == 0) return;
  if (!IsValid(text)) throw GSimpleException(kInvalidIdentifier);
  *static_cast<GBuffer*>(this) = text;
}

GIdentifierString::GIdentifierString(const GBuffer& text) { Set(text.CStr()); }

GIdentifierString::GIdentifierString(const GString& text) {
  GBuffer ascii;
  text.ConvertTo(ascii, GEncoding::GetASCII());
  // Characters that ASCII cannot hold do not survive the way there and back, so such text is
  // refused instead of being stored altered.
  if (GStringNotEqual(GString(ascii, GEncoding::GetASCII()), text)) throw GSimpleException(kInvalidIdentifier);
  Set(ascii.CStr());
}

GIdentifierString GIdentifierJoin(const GIdentifierString& a, const GIdentifierString& b) {
  GBuffer joined = GBufferConcat(a, b);
  // The constructor checks the joined text again; two empty names give an empty one.
  return GIdentifierString(joined);
}
