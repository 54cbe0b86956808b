#pragma once

#include <cstdint>

#include "base/path/GPathName.h"

// A setting that a library processor asks the engine for, or that the engine sends to the
// processors. Only the temporary folder carries a path and only it is acted on.
class GQXCSetting {
 public:
  enum Kind : int32_t { kNone = 0, kTempFolder = 1, kEndOfList = 2 };

  GQXCSetting() = default;
  GQXCSetting(int32_t kind, const GPathName& path) : mSetting(kind), mPathName(path) {}

  // The kinds alike and, for the temporary folder, the paths alike; a path that another kind
  // happens to carry does not count.
  bool operator==(const GQXCSetting& other) const {
    return mSetting == other.mSetting && (mSetting != kTempFolder || mPathName == other.mPathName);
  }
  bool operator!=(const GQXCSetting& other) const { return !(*this == other); }

  int32_t mSetting = kNone;
  GPathName mPathName;
};
