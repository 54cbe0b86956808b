/*
 * Sends the library's own signals: idle and repeater through Get and Emit, memory-low through
 * TryFind and TryEmit, which does nothing when the signal isn't found or the payload is null.
 */
#include "base/signal/GLibrarySignals.h"

#include "base/signal/GReceiver.h"
#include "base/signal/GSignal.h"

namespace {
void SendFlagSignal(int number) {
  GEmptyMessage payload = false;
  GSignal<GEmptyMessage>::Get(number)->Emit(payload);
}
}  // namespace

void GSendIdleSignal() { SendFlagSignal(kIdleSignal); }

void GSendRepeaterSignal() { SendFlagSignal(kRepeaterSignal); }

void GSendMemoryLowSignal(bool* payload) {
  GSignal<GEmptyMessage>* signal = GSignal<GEmptyMessage>::Cast(GSignalRegistry::TryFind(kMemoryLowSignal));
  if (signal == nullptr || payload == nullptr) return;
  signal->TryEmit(*payload);
}
