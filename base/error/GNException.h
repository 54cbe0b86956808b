#pragma once

#include "base/error/GException.h"

// Raised by the network wrappers with their own codes.
class GNException : public GException {
 public:
  explicit GNException(int code) : GException(code) {}
  GNException(const GNException& other) = default;
};
