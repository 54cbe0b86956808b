#pragma once

#include <atomic>
#include "base/signal/GReceiver.h"

// Turns the signals of the processor's loop into its work: the quit signal (31) ends the loop
// after the pass in which it came, and every tick (100) lets the library collect its garbage
// while it is initialised. A quit once seen stays seen.
class GQXLPSignalReceiver : public GReceiver<GEmptyMessage> {
 public:
  GQXLPSignalReceiver();
  ~GQXLPSignalReceiver() override;
  void Receive(int number, GEmptyMessage& message) override;
  bool IsQuitting() const { return mQuit; }

 private:
  std::atomic<bool> mQuit;
};
