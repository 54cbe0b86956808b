#pragma once

#include "server/GQXCServerCommandLine.h"

// The library process manager's command line: the shared switches ("-h", the debug switches and
// "-w" with the watchdog's port, so that a test's watchdog is reached and not a developer's) and
// "-q <n>", the activation queue's capacity (1 or more; default 2000).
class GQXLPMCommandLine : public GQXCServerCommandLine {
 public:
  static constexpr unsigned kDefaultQueueCapacity = 2000;

  GQXLPMCommandLine();
  unsigned GetQueueCapacity() const { return mQueueCapacity; }

 protected:
  bool ParseOwnOption(const GTable<GString>& arguments, int& index) override;

 private:
  unsigned mQueueCapacity;
};
