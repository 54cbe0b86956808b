/*
 * Opens a folder as a descriptor that the object closes, negative on failure, and writes whole
 * strings to descriptors.
 */
#include "server/PPosixFolderFd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

PPosixFolderFd::PPosixFolderFd(const std::string& path)
    : mFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

PPosixFolderFd::~PPosixFolderFd() {
  if (mFd >= 0) ::close(mFd);
}

bool PPosixWriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A write may be partial: 4 of 10 bytes leave 6 for the next.
    done += static_cast<size_t>(n);
  }
  return true;
}
