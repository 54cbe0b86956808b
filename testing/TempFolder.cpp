#include "testing/TempFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/error/GException.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GFolderRemoval.h"
#include "base/path/GPathName.h"

namespace {

bool IsUtf8(const std::string& name) {
  for (size_t at = 0; at < name.size();) {
    const auto lead = static_cast<unsigned char>(name[at]);
    const size_t length = lead < 0x80                   ? 1
                          : lead >= 0xC2 && lead < 0xE0 ? 2
                          : lead >= 0xE0 && lead < 0xF0 ? 3
                          : lead >= 0xF0 && lead < 0xF5 ? 4
                                                        : 0;
    if (length == 0 || at + length > name.size()) return false;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(name[at + i]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return false;
    at += length;
  }
  return true;
}

// Gives an entry whose name is not UTF-8 one that is, in the same folder; false when it keeps
// its name.
bool Rename(int folder, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string renamed = "qx-not-utf8-" + std::to_string(attempt);
    if (renameat2(folder, name.c_str(), folder, renamed.c_str(), RENAME_NOREPLACE) == 0) {
      name = renamed;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// The folder removal lists a folder before it deletes from it and cannot delete from a folder
// without write rights, so every real folder of the tree gets the owner's rights back first. It
// also keeps a shortcut (a link named ".lnk") to a folder that is not empty, as a user's delete
// would, so the walk removes every link itself: a link goes as a link, its target stays. And the
// paths it builds are text, so an entry whose name is not UTF-8 is renamed first. The walk works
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
    if (entryName != "." && entryName != ".." && (entry->d_type != DT_REG || !IsUtf8(entryName)))
      names.push_back(entryName);
  }
  for (std::string& each : names) {
    if (!IsUtf8(each) && !Rename(dirfd(folder), each)) continue;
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
