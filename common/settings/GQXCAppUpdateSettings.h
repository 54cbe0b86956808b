#pragma once

#include <cstdint>

// How often an available update of the application is announced and mailed to the administrator.
struct GQXCAppUpdateSettings {
  enum Frequency : int32_t { kOnce = 0, kDaily = 1, kWeekly = 2, kMonthly = 3 };

  int32_t mApplicationUpdateNotification = kWeekly;
  int32_t mSendEmailUpdateNotification = kDaily;
  bool mSendEmailChecked = true;

  bool operator==(const GQXCAppUpdateSettings& other) const {
    return mApplicationUpdateNotification == other.mApplicationUpdateNotification &&
           mSendEmailUpdateNotification == other.mSendEmailUpdateNotification &&
           mSendEmailChecked == other.mSendEmailChecked;
  }
  bool operator!=(const GQXCAppUpdateSettings& other) const { return !(*this == other); }
};
