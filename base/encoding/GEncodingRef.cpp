/*
 * Keeps a counted reference to an encoding: construction and assignment go through Set, so every
 * holder adds a reference of its own.
 */
#include "base/encoding/GEncodingRef.h"

#include "base/encoding/GEncoding.h"

GEncodingRef::GEncodingRef(GEncoding* encoding) : mEncoding(nullptr) { Set(encoding); }

GEncodingRef::GEncodingRef(const GEncodingRef& other) : mEncoding(nullptr) { Set(other.mEncoding); }

GEncodingRef& GEncodingRef::operator=(const GEncodingRef& other) {
  Set(other.mEncoding);
  return *this;
}

void GEncodingRef::Set(GEncoding* encoding) {
  if (encoding != nullptr) encoding->AddRef();
  GEncoding* old = mEncoding;
  mEncoding = encoding;
  if (old != nullptr) old->Release();
}

void GEncodingRef::Release() {
  GEncoding* old = mEncoding;
  // Cleared first, so a repeated Release finds null and does nothing.
  mEncoding = nullptr;
  if (old != nullptr) old->Release();
}
