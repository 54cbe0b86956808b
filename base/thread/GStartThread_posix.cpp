/*
 * Starts detached POSIX threads and compares thread handles. GStartThread passes the entry and its
 * argument in a heap record to RunThread, which frees the record and calls the entry on the new
 * thread. If no thread starts, the record stays with the caller's side, which frees it and throws
 * the code chosen by CodeOf.
 */
#include <pthread.h>

#include <cerrno>
#include <cstdint>
#include <new>
#include <type_traits>

#include "base/error/GException.h"
#include "base/thread/GStartThread.h"

// The handle keeps the thread's pthread_t in an integer, so that its header stays free of the
// system's thread types; glibc's pthread_t is an unsigned long.
static_assert(std::is_integral<pthread_t>::value && sizeof(pthread_t) <= sizeof(std::uintptr_t),
              "pthread_t must fit the thread handle");

struct PPosixThread {
  static GThreadHandle Wrap(pthread_t thread) { return GThreadHandle(static_cast<std::uintptr_t>(thread)); }
  static pthread_t Unwrap(const GThreadHandle& handle) { return static_cast<pthread_t>(handle.mNative); }
  static bool IsValid(const GThreadHandle& handle) { return handle.mValid; }
};

namespace {
struct StartRecord {
  GThreadEntry entry;
  void* argument;
};

void* RunThread(void* record) {
  // Copied and freed before the entry runs, so the record does not leak when the entry never
  // returns.
  StartRecord start = *static_cast<StartRecord*>(record);
  delete static_cast<StartRecord*>(record);
  start.entry(start.argument);
  return nullptr;
}

int CodeOf(int err) {
  switch (err) {
    case EAGAIN:
      return 40253;
    case EINVAL:
      return 40254;
    case EACCES:
    case EPERM:
      return 40255;
    default:
      return 40256;
  }
}
}  // namespace

GThreadHandle GThreadHandle::Current() { return PPosixThread::Wrap(pthread_self()); }

// Two handles that name no thread are equal, and one never equals a real thread. pthread_equal
// sees valid values only.
bool GThreadHandle::operator==(const GThreadHandle& other) const {
  if (!PPosixThread::IsValid(*this) || !PPosixThread::IsValid(other)) {
    return PPosixThread::IsValid(*this) == PPosixThread::IsValid(other);
  }
  return pthread_equal(PPosixThread::Unwrap(*this), PPosixThread::Unwrap(other)) != 0;
}

GThreadHandle GStartThread(GThreadEntry entry, void* argument) {
  StartRecord* record = new StartRecord{entry, argument};
  pthread_attr_t attributes;
  int err = pthread_attr_init(&attributes);
  if (err == 0) {
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    err = pthread_create(&thread, &attributes, RunThread, record);
    pthread_attr_destroy(&attributes);
    // From here the record belongs to the new thread, which may already have deleted it.
    if (err == 0) return PPosixThread::Wrap(thread);
  }
  delete record;
  throw GSimpleException(CodeOf(err));
}
