#pragma once

#include "base/signal/GReceiver.h"

// Gives cached memory back to the system whenever the user interface is idle (signal 100):
// at most 1,000 cached blocks each time.
class GIdleMemoryTrimmer : public GReceiver<> {
 public:
  GIdleMemoryTrimmer();
  ~GIdleMemoryTrimmer() override;
  void Receive(int number, GEmptyMessage& message) override;
};
