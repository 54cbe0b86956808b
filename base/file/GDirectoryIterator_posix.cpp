#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/file/PPosixDirectoryListing.h"
#include "base/file/PPosixSupport.h"

namespace {
void Classify(int dirFd, const char* name, PPosixDirectoryEntry& entry) {
  struct stat status;
  entry.isFolder = false;
  entry.isLink = false;
  entry.targetIsFolder = false;
  if (fstatat(dirFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return;
  entry.isFolder = S_ISDIR(status.st_mode);
  entry.isLink = S_ISLNK(status.st_mode);
  if (entry.isLink && fstatat(dirFd, name, &status, 0) == 0) entry.targetIsFolder = S_ISDIR(status.st_mode);
}
}  // namespace

bool PPosixDirectoryListing::Open(const GPathName& folder) {
  Close();
  GBuffer native = PPosixNativeBytes(folder);
  int fd;
  do {
    fd = open(native.CStr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return false;
  }
  mDir = dir;
  return true;
}

bool PPosixDirectoryListing::Next(PPosixDirectoryEntry& entry) {
  if (mDir == nullptr) return false;
  DIR* dir = static_cast<DIR*>(mDir);
  struct dirent* item = readdir(dir);
  if (item == nullptr) return false;
  entry.name = GString::FromUTF8(item->d_name);
  Classify(dirfd(dir), item->d_name, entry);
  return true;
}

void PPosixDirectoryListing::Close() {
  if (mDir == nullptr) return;
  closedir(static_cast<DIR*>(mDir));
  mDir = nullptr;
}

bool PPosixDirectoryListing::Describe(const GPathName& path, PPosixDirectoryEntry& entry) {
  GBuffer native = PPosixNativeBytes(path);
  struct stat status;
  if (fstatat(AT_FDCWD, native.CStr(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
  entry.name = path.GetLeafName();
  Classify(AT_FDCWD, native.CStr(), entry);
  return true;
}
