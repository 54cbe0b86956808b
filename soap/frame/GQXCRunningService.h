#pragma once

#include "base/string/GString.h"

// Where one running service listens, as the watchdog recorded it.
struct GQXCRunningService {
  int mProcessID = 0;
  int mCurrentPort = 0;
  GString mIPAddress;

  bool operator==(const GQXCRunningService& other) const {
    return mProcessID == other.mProcessID && mCurrentPort == other.mCurrentPort && mIPAddress == other.mIPAddress;
  }
};
