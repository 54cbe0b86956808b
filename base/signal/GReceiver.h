#pragma once

#include "base/signal/GReceiverBase.h"

// The message of the library's own signals (100 idle, 101 repeater tick, 102 memory low): a flag
// that starts false.
using GEmptyMessage = bool;

template <class M>
class GSignal;

// Receives the signals of one message type that it subscribed to.
template <class M = GEmptyMessage>
class GReceiver : public GReceiverBase {
 public:
  virtual void Receive(int number, M& message) = 0;

  void Subscribe(int number) override { Attach(*GSignal<M>::Get(number), false); }
  void SubscribeDeferred(int number) override { Attach(*GSignal<M>::Get(number), true); }
};

#include "base/signal/GSignal.h"
