#pragma once

#include <cstdint>

#include "common/message/GQXCDataStringArg.h"

// A string id (kind 0) or a 32-bit integer (kind 1).
class GQXCDataStringIntArg : public GQXCDataStringArg {
 public:
  explicit GQXCDataStringIntArg(int32_t value) : mValue(value) {}
  bool IsValid() const override { return true; }
  int32_t GetValue() const { return mValue; }

 private:
  int32_t mValue;
};
