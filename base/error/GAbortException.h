#pragma once

#include "base/error/GException.h"

// Raised when a pending abort request is found: 2459 "Action has been canceled".
class GAbortException : public GException {
 public:
  static constexpr int kCode = 2459;

  GAbortException() : GException(kCode) {}
  GAbortException(const GAbortException& other) = default;
};
