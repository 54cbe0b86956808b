/*
 * Links a receiver to the process's dispatcher and keeps a list of its subscribed numbers, which
 * the destructor works through.
 */
#include "base/ipc/GIPCReceiver.h"

#include "base/error/GException.h"
#include "base/ipc/GIPCDispatcher.h"

namespace {
constexpr int kInvalidState = 2464;
}

GIPCReceiver::~GIPCReceiver() {
  while (mNumbers.Count() > 0) {
    try {
      Unsubscribe(mNumbers.Last());
    } catch (...) {
      mNumbers.RemoveAt(mNumbers.Count() - 1);
    }
  }
}

void GIPCReceiver::Subscribe(int number) {
  GIPCDispatcher* dispatcher = GIPCDispatcher::Get();
  if (dispatcher == nullptr) throw GSimpleException(kInvalidState);
  // The number is noted only after the dispatcher took it, so a refused subscription leaves no
  // trace in the list.
  dispatcher->Subscribe(number, this);
  mNumbers.Append(number);
}

void GIPCReceiver::Unsubscribe(int number) {
  int index = -1;
  for (int i = mNumbers.Count() - 1; i >= 0 && index < 0; --i) {
    if (mNumbers[i] == number) index = i;
  }
  // A number that is not held is ignored and never reaches the dispatcher.
  if (index < 0) return;
  mNumbers.RemoveAt(index);
  if (GIPCDispatcher* dispatcher = GIPCDispatcher::Get()) dispatcher->Unsubscribe(number, this);
}
