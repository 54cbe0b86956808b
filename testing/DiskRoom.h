#pragma once

#include <signal.h>
#include <sys/resource.h>

// While it lives, no file of this process grows beyond the given size: a write stops short
// there and the next one fails (EFBIG), as writes do on a disk that has just filled up. The
// signal that such a write raises is ignored meanwhile.
class DiskRoom {
 public:
  explicit DiskRoom(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &mOld);
    mOldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = mOld;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~DiskRoom() {
    setrlimit(RLIMIT_FSIZE, &mOld);
    signal(SIGXFSZ, mOldHandler);
  }
  DiskRoom(const DiskRoom&) = delete;
  DiskRoom& operator=(const DiskRoom&) = delete;

 private:
  rlimit mOld{};
  void (*mOldHandler)(int) = nullptr;
};
