#pragma once

#include "common/message/GQXCDataString.h"
#include "common/message/GQXCDataStringArg.h"

// A complete message inside another (kind 4), rendered before it is inserted.
class GQXCDataStringNestedArg : public GQXCDataStringArg {
 public:
  explicit GQXCDataStringNestedArg(const GQXCDataString& value) : mValue(value) {}
  bool IsValid() const override { return true; }
  const GQXCDataString& GetValue() const { return mValue; }

 private:
  GQXCDataString mValue;
};
