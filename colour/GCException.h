#pragma once

#include "base/error/GException.h"

// The colour engine's code-only exception: its message is the text registered for its code.
class GCException : public GException {
 public:
  explicit GCException(int code) : GException(code) {}
  GCException(const GCException& other) = default;
};
