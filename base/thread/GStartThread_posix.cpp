#include <cerrno>
#include <new>

#include "base/error/GException.h"
#include "base/thread/GStartThread.h"

namespace {
struct StartRecord {
  GThreadEntry entry;
  void* argument;
};

void* RunThread(void* record) {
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

GThreadHandle GStartThread(GThreadEntry entry, void* argument) {
  StartRecord* record = new StartRecord{entry, argument};
  pthread_attr_t attributes;
  int err = pthread_attr_init(&attributes);
  if (err == 0) {
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    err = pthread_create(&thread, &attributes, RunThread, record);
    pthread_attr_destroy(&attributes);
    if (err == 0) return thread;
  }
  delete record;
  throw GSimpleException(CodeOf(err));
}
