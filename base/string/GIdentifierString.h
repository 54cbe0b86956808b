#pragma once

#include "base/string/GBuffer.h"

class GString;

// A name of a kernel object (named mutex, shared memory): only A-Z, a-z, 0-9 and "_". Anything
// else raises GSimpleException 40162.
class GIdentifierString : public GBuffer {
 public:
  static constexpr int kInvalidIdentifier = 40162;

  GIdentifierString() = default;
  explicit GIdentifierString(const GBuffer& text);
  explicit GIdentifierString(const GString& text);

  // An empty text leaves the content as it is.
  void Set(const char* text);
  static bool IsValid(const char* text);
};

GIdentifierString GIdentifierJoin(const GIdentifierString& a, const GIdentifierString& b);
