/*
 * Opens the folder once and closes it on destruction; O_DIRECTORY refuses non-folders.
 */
#include "base/file/PPosixFolderFd.h"

#include <fcntl.h>
#include <unistd.h>

PPosixFolderFd::PPosixFolderFd(const std::string& path)
    : mFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

PPosixFolderFd::~PPosixFolderFd() {
  if (mFd >= 0) ::close(mFd);
}
