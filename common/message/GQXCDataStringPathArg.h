#pragma once

#include "base/path/GPathName.h"
#include "common/message/GQXCDataStringArg.h"

// A path argument (kind 3), shown in its internal, '/'-separated form.
class GQXCDataStringPathArg : public GQXCDataStringArg {
 public:
  explicit GQXCDataStringPathArg(const GPathName& value) : mValue(value) {}
  bool IsValid() const override { return true; }
  const GPathName& GetValue() const { return mValue; }

 private:
  GPathName mValue;
};
