#pragma once

#include "base/string/GString.h"
#include "common/message/GQXCDataStringArg.h"

// A text argument (kind 2), inserted as it is.
class GQXCDataStringTextArg : public GQXCDataStringArg {
 public:
  explicit GQXCDataStringTextArg(const GString& value) : mValue(value) {}
  bool IsValid() const override { return true; }
  const GString& GetValue() const { return mValue; }

 private:
  GString mValue;
};
