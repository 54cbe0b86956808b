#pragma once

#include "server/GQXCServerCommandLine.h"

// The folder input monitor's command line: the shared switches, "-w" with the watchdog's port and
// "-s" with the main loop's sleep per tick in milliseconds (20 by default). A "-s" without a
// value, or followed by another switch, is reported and ignored, and that switch is then read as
// one of its own.
class GQXIMCommandLine : public GQXCServerCommandLine {
 public:
  static constexpr int kDefaultSleep = 20;

  GQXIMCommandLine();

  int GetSleepTime() const { return mSleepTime; }

 protected:
  bool ParseOwnOption(const GTable<GString>& arguments, int& index) override;

 private:
  int mSleepTime;
};
