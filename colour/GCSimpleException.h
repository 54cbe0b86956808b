/*
 * Lists the codes the colour engine raises; every one has its message in kMessages of
 * BCMStringTables.cpp, so a code added here needs a text there.
 */
#pragma once

#include "colour/GCException.h"

// The exception that the colour engine raises, with one of its codes.
class GCSimpleException : public GCException {
 public:
  static constexpr int kInternal = 1200000;
  static constexpr int kNoColorManagement = 1200001;
  static constexpr int kInvalidEngine = 1200002;
  static constexpr int kSystemColorManagement = 1200003;
  static constexpr int kConversionFailed = 1200004;
  static constexpr int kNoXYZProfile = 1200005;
  // Raised for seven values given to a three-component RGB source, for example.
  static constexpr int kInputCount = 1200006;
  static constexpr int kDecodeCount = 1200007;
  static constexpr int kProfileUnreadable = 1200008;
  static constexpr int kInvalidLibraryFile = 1200011;

  explicit GCSimpleException(int code) : GCException(code) {}
  GCSimpleException(const GCSimpleException& other) = default;
};
