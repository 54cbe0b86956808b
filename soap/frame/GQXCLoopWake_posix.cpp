#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "soap/frame/GQXCLoopWake.h"

GQXCLoopWake::GQXCLoopWake() : mWake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), mEvents(-1) {}

GQXCLoopWake::~GQXCLoopWake() {
  if (mWake >= 0) close(mWake);
}

GQXCLoopWake& GQXCLoopWake::Process() {
  // Never destroyed: a connection thread may still queue a request while the process ends, and
  // a closed descriptor's number may by then belong to a file.
  static GQXCLoopWake* wake = new GQXCLoopWake;
  return *wake;
}

void GQXCLoopWake::Wake() {
  if (mWake < 0) return;
  const uint64_t one = 1;
  while (write(mWake, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

bool GQXCLoopWake::Take() {
  if (mWake < 0) return false;
  uint64_t count = 0;
  ssize_t length;
  while ((length = read(mWake, &count, sizeof count)) < 0 && errno == EINTR) {
  }
  return length == sizeof count && count != 0;
}

bool GQXCLoopWake::WaitFor(int milliseconds) {
  struct pollfd descriptors[2];
  nfds_t count = 0;
  if (mWake >= 0) descriptors[count++] = {mWake, POLLIN, 0};
  const int events = mEvents;
  if (events >= 0) descriptors[count++] = {events, POLLIN, 0};
  if (count == 0) {
    // Without an event descriptor the wait is a plain sleep.
    if (milliseconds > 0) poll(nullptr, 0, milliseconds);
    return false;
  }
  const int ready = poll(descriptors, count, milliseconds > 0 ? milliseconds : 0);
  const bool woken = Take();
  return woken || (ready > 0 && count == 2 && (descriptors[1].revents & POLLIN) != 0);
}
