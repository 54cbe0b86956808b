#include "testing/TempFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/error/GException.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GFolderRemoval.h"
#include "base/path/GPathName.h"

namespace {

// The folder removal lists a folder before it deletes from it and cannot delete from a folder
// without write rights, so every real folder of the tree gets the owner's rights back first. It
// also keeps a shortcut (a link named ".lnk") to a folder that is not empty, as a user's delete
// would, so the walk removes every link itself: a link goes as a link, its target stays. The walk works
// on descriptors opened without following links, so a link swapped in for a folder meanwhile is
// never entered.
void PrepareTree(int parent, const char* name) {
  int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    struct stat status;
    if (fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(status.st_mode)) return;
    // A folder without read or execute rights cannot be opened for listing, so its mode is set
    // by name; fstatat has just seen a folder there, not a link.
    if (fchmodat(parent, name, (status.st_mode & 07777) | S_IRWXU, 0) != 0) return;
    fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
  }
  struct stat status;
  if (fstat(fd, &status) == 0 && (status.st_mode & S_IRWXU) != S_IRWXU) fchmod(fd, (status.st_mode & 07777) | S_IRWXU);
  DIR* folder = fdopendir(fd);
  if (folder == nullptr) {
    close(fd);
    return;
  }
  std::vector<std::string> names;
  while (dirent* entry = readdir(folder)) {
    const std::string entryName = entry->d_name;
    if (entryName != "." && entryName != ".." && entry->d_type != DT_REG) names.push_back(entryName);
  }
  for (const std::string& each : names) {
    struct stat entry;
    if (fstatat(dirfd(folder), each.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISLNK(entry.st_mode)) {
      unlinkat(dirfd(folder), each.c_str(), 0);
    } else if (S_ISDIR(entry.st_mode)) {
      PrepareTree(dirfd(folder), each.c_str());
    }
  }
  closedir(folder);
}

std::string TemporaryBase() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix, const std::string& parent) {
  std::string pattern = (parent.empty() ? TemporaryBase() : parent) + "/" + prefix + "-XXXXXX";
  if (mkdtemp(&pattern[0]) != nullptr) mPath = pattern;
}

TempFolder::~TempFolder() {
  if (!mPath.empty() && !RemoveTree(mPath))
    std::fprintf(stderr, "Could not remove the test folder %s\n", mPath.c_str());
}

bool TempFolder::RemoveTree(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return true;
  PrepareTree(AT_FDCWD, path.c_str());
  try {
    GDeleteFolderTree(GPathName(path.c_str()), -1, GDirectoryIterator::kFolders | GDirectoryIterator::kHidden);
  } catch (const GException&) {
    // Whatever stayed is reported below.
  }
  return lstat(path.c_str(), &status) != 0;
}

std::string TempFolder::OtherFileSystemThan(const std::string& path) {
  struct stat here {};
  struct stat shm {};
  if (stat("/dev/shm", &shm) != 0 || stat(path.c_str(), &here) != 0 || shm.st_dev == here.st_dev ||
      access("/dev/shm", W_OK) != 0)
    return std::string();
  return "/dev/shm";
}
