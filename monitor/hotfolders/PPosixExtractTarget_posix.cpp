/*
 * Opens, fills and closes one extracted file without following a link below the destination
 * folder. The constructor splits the relative name into components and goes down one folder at a
 * time, opening each relative to the descriptor of the one before, so a path is never resolved as
 * a whole. It keeps just the final file descriptor, which Write and Close then use; for a folder
 * entry there is none, and both do nothing.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/error/GThrowHelpers.h"
#include "base/file/PPosixSupport.h"
#include "base/file/PPosixWriteAll.h"
#include "base/string/GBuffer.h"
#include "monitor/hotfolders/PPosixExtractTarget.h"

namespace {

constexpr int kInvalidName = 123;  // ERROR_INVALID_NAME

// Drops empty and "." components, so "a//b/./c/" gives a, b, c. A ".." is kept for the constructor
// to refuse.
std::vector<std::string> Components(const GPathName& relative) {
  const GBuffer bytes = PPosixNativeBytes(relative);
  const std::string text(bytes.CStr(), static_cast<size_t>(bytes.Length()));
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t slash = text.find('/', start);
    const size_t end = slash == std::string::npos ? text.size() : slash;
    const std::string part = text.substr(start, end - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

// Opens the named sub-folder of the folder, creating it when missing; a link there is refused.
int OpenFolder(int parent, const std::string& name) {
  int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    // EEXIST is accepted because another process may create the folder between the two calls. The
    // second open then decides whether the thing there is a real folder.
    if (mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) return -1;
    fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  }
  return fd;
}

}  // namespace

PPosixExtractTarget::PPosixExtractTarget(const GPathName& destination, const GPathName& relative, bool folderOnly)
    : mFd(-1) {
  ThrowIfRelativePath(destination);
  const std::vector<std::string> parts = Components(relative);
  // A name such as "." or "/" has no components left, and the code below relies on at least one
  // for parts.back() and the subtraction.
  if (parts.empty()) ThrowWin32Error(kInvalidName);
  for (const std::string& part : parts)
    if (part == "..") ThrowWin32Error(kInvalidName);
  const GBuffer root = PPosixNativeBytes(destination);
  // The destination itself may be a link, as O_NOFOLLOW is absent here; the refusal starts with
  // the first component below it.
  int folder = open(root.CStr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) ThrowErrno(errno);
  // For "a/b/c.txt" two components are folders and the last is the file; with folderOnly all three
  // would be folders.
  const size_t folders = folderOnly ? parts.size() : parts.size() - 1;
  for (size_t i = 0; i < folders; ++i) {
    const int next = OpenFolder(folder, parts[i]);
    // errno is saved first because close may overwrite it.
    const int err = errno;
    close(folder);
    if (next < 0) ThrowErrno(err);
    folder = next;
  }
  if (folderOnly) {
    close(folder);
    return;
  }
  // Non-blocking, so that a FIFO planted at the name cannot hold the extraction; only a plain
  // file is accepted, and it is emptied once it is known to be one.
  const int fd = openat(folder, parts.back().c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  const int openErr = errno;
  close(folder);
  if (fd < 0) ThrowErrno(openErr);
  struct stat status;
  int err = 0;
  if (fstat(fd, &status) != 0) {
    err = errno;
  } else if (!S_ISREG(status.st_mode)) {
    err = EISDIR;
  } else if (ftruncate(fd, 0) != 0) {
    err = errno;
  } else {
    // Non-blocking mode was wanted for the open alone; it is cleared so that later writes behave
    // as usual.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) err = errno;
  }
  if (err != 0) {
    close(fd);
    ThrowErrno(err);
  }
  // Set last: a constructor that throws gets no destructor call, so each failing path above closes
  // its own descriptor.
  mFd = fd;
}

PPosixExtractTarget::~PPosixExtractTarget() {
  if (mFd >= 0) close(mFd);
}

void PPosixExtractTarget::Write(const GBuffer& bytes) {
  if (mFd < 0) return;
  const int err = PPosixWriteAll(mFd, bytes.Data(), static_cast<size_t>(bytes.Length()));
  if (err != 0) ThrowErrno(err);
}

void PPosixExtractTarget::Close() {
  if (mFd < 0) return;
  const int fd = mFd;
  // Cleared before closing, so that the destructor does not close the same number again when this
  // throws.
  mFd = -1;
  if (close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
}
