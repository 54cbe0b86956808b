#pragma once

#include <cstdint>

// The entry function of a thread started with GStartThread.
using GThreadEntry = void (*)(void* argument);

// Names a thread, so that code can recognise the thread it runs on. It is only a name: a started
// thread is detached and cannot be joined, and the system may give the name of an ended thread
// to a new one. A default handle names no thread.
class GThreadHandle {
 public:
  GThreadHandle() = default;

  // The calling thread.
  static GThreadHandle Current();

  bool operator==(const GThreadHandle& other) const;
  bool operator!=(const GThreadHandle& other) const { return !(*this == other); }

 private:
  friend struct PPosixThread;
  explicit GThreadHandle(std::uintptr_t native) : mNative(native), mValid(true) {}

  std::uintptr_t mNative = 0;
  bool mValid = false;
};

// Runs the entry function with the argument on a new thread with the default stack size. Nothing
// waits for the thread: it is detached, and the handle serves to recognise it. When the thread
// cannot be created, raises GSimpleException 40253 (no resources or too many threads), 40254
// (invalid argument), 40255 (permission denied) or 40256 (any other reason). The base library
// creates threads only here.
GThreadHandle GStartThread(GThreadEntry entry, void* argument);
