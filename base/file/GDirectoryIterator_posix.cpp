#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  while (struct dirent* item = readdir(dir)) {
    // A name that is not valid UTF-8 cannot be spelt as a path: its decoded form would name
    // another entry (a cut-off name, or the folder itself, which a walker would enter without
    // end). Such an entry is passed over and so never touched.
    const size_t length = std::strlen(item->d_name);
    entry.name = GString::FromUTF8(item->d_name, static_cast<int>(length));
    const GBuffer spelt = entry.name.ToUTF8();
    if (static_cast<size_t>(spelt.Length()) != length || std::memcmp(spelt.Data(), item->d_name, length) != 0) continue;
    Classify(dirfd(dir), item->d_name, entry);
    return true;
  }
  return false;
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
