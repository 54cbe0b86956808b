#pragma once

#include "base/container/GTable.h"

struct GIPCMessage;

// Receives the inter-process messages of the numbers it subscribed to, on the thread that runs
// the process's tick. The destructor unsubscribes every number it holds, last first.
class GIPCReceiver {
 public:
  GIPCReceiver() = default;
  virtual ~GIPCReceiver();
  GIPCReceiver(const GIPCReceiver&) = delete;
  GIPCReceiver& operator=(const GIPCReceiver&) = delete;

  virtual void HandleMessage(const GIPCMessage& message) = 0;

  // Raise 2464 when the library (and with it the dispatcher) is not started.
  void Subscribe(int number);
  void Unsubscribe(int number);
  const GTable<int>& GetNumbers() const { return mNumbers; }

 private:
  GTable<int> mNumbers;
};
