/*
 * Collects data in a temporary file and puts it in the target's place in one step. The order is
 * Open, Write as often as needed, then Commit; Discard, which Open and the destructor also call,
 * drops an uncommitted file. The temporary name extends the target's path, so both lie in one
 * directory and the rename replaces the target atomically.
 */
#include "platform/netkit/NetKitOutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace {

std::atomic<unsigned> gSerial{0};

}  // namespace

NetKitOutputFile::~NetKitOutputFile() { Discard(); }

bool NetKitOutputFile::Open(const std::string& target) {
  Discard();
  if (target.empty()) {
    return false;
  }
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%ld.%x.%llx.part", static_cast<long>(getpid()),
                  gSerial.fetch_add(1), static_cast<unsigned long long>(now) + attempt);
    std::string temp = target + suffix;
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      mTarget = target;
      mTemp = temp;
      mFd = fd;
      return true;
    }
    // O_EXCL reports a taken name as EEXIST, and only that is worth another name.
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

bool NetKitOutputFile::Write(const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(mFd, data, size);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool NetKitOutputFile::Commit() {
  if (mFd < 0) {
    return false;
  }
  // Closing can report a delayed write error, so it must succeed before the rename.
  bool ok = close(mFd) == 0;
  mFd = -1;
  ok = ok && rename(mTemp.c_str(), mTarget.c_str()) == 0;
  if (!ok) {
    unlink(mTemp.c_str());
  }
  mTemp.clear();
  return ok;
}

void NetKitOutputFile::Discard() {
  if (mFd >= 0) {
    close(mFd);
    mFd = -1;
  }
  if (!mTemp.empty()) {
    unlink(mTemp.c_str());
    mTemp.clear();
  }
}
