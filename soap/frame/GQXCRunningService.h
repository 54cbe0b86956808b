#pragma once

#include "base/string/GString.h"

// Where one running service listens, as the watchdog recorded it.
struct GQXCRunningService {
  int mProcessID = 0;
  int mCurrentPort = 0;
  GString mIPAddress;
  // The user id that registered the entry; only that user or root may replace or remove it. -1
  // when unknown (a replica pushed over the wire, which does not carry it).
  long mUserID = -1;

  bool operator==(const GQXCRunningService& other) const {
    return mProcessID == other.mProcessID && mCurrentPort == other.mCurrentPort && mIPAddress == other.mIPAddress;
  }
};
