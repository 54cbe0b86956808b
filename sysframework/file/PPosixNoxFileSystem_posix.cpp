/*
 * Wraps the POSIX file calls and turns errno values into Windows error numbers through ErrorOf,
 * which for ENOENT looks at the file system again to choose between 2 and 3. The functions share
 * no state of their own. Those with a plain bool result drop the reason for a failure.
 */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "base/error/PWin32SystemException.h"
#include "base/file/PPosixAtomicWrite.h"
#include "base/file/PPosixFolderFd.h"
#include "sysframework/file/PPosixNoxFileSystem.h"

namespace NimSys {
namespace PPosixNoxFileSystem {
namespace {
constexpr uint32_t kFileNotFound = 2;
constexpr uint32_t kPathNotFound = 3;

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Windows tells a missing entry in an existing folder (2) from a missing folder on the way (3);
// callers keep a spec of a file still to be made and drop one whose folder went away.
uint32_t MissingError(const std::string& path) {
  // Without trimming, "/a/b/" would give "/a/b" itself as the parent; trimmed, it gives "/a".
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  size_t slash = trimmed.rfind('/');
  if (slash == std::string::npos) return kFileNotFound;
  std::string parent = slash == 0 ? "/" : trimmed.substr(0, slash);
  return IsFolder(parent) ? kFileNotFound : kPathNotFound;
}

// The error comes in by value because the stat behind MissingError may overwrite errno.
uint32_t ErrorOf(int err, const std::string& path) {
  if (err == ENOENT) return MissingError(path);
  return static_cast<uint32_t>(GWin32ErrorFromErrno(err));
}
}  // namespace

uint32_t GetStatus(const std::string& path, bool followLinks, Status& out) {
  out = Status();
  struct stat info;
  // Only lstat can report a link; stat describes the link's target and fails when that is missing.
  int result = followLinks ? stat(path.c_str(), &info) : lstat(path.c_str(), &info);
  if (result != 0) return ErrorOf(errno, path);
  out.isFolder = S_ISDIR(info.st_mode);
  out.isLink = S_ISLNK(info.st_mode);
  out.isWritable = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  return 0;
}

uint32_t MakeFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0777) == 0) return 0;
  return ErrorOf(errno, path);
}

uint32_t CreateExclusive(const std::string& path) {
  // O_EXCL makes an existing name fail with EEXIST, and a symbolic link counts as existing even
  // when its target is missing.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return ErrorOf(errno, path);
  close(fd);
  return 0;
}

bool ListFolder(const std::string& path, std::vector<std::string>& names) {
  names.clear();
  DIR* folder = opendir(path.c_str());
  if (folder == nullptr) return false;
  while (struct dirent* entry = readdir(folder)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.push_back(name);
  }
  closedir(folder);
  // readdir promises no order; sorting by bytes gives a fixed one, with "B" before "a".
  std::sort(names.begin(), names.end());
  return true;
}

uint32_t WriteFileAtomically(const std::string& path, const std::string& bytes, unsigned mode) {
  size_t slash = path.rfind('/');
  // The path needs a folder part and a name: "/tmp/a.txt" splits into "/tmp" and "a.txt", while
  // "a.txt" and "/tmp/" are refused.
  if (slash == std::string::npos || slash + 1 == path.size()) return static_cast<uint32_t>(GWin32ErrorFromErrno(EINVAL));
  PPosixFolderFd folder(slash == 0 ? "/" : path.substr(0, slash));
  if (folder.Fd() < 0) return ErrorOf(errno, path);
  int err = PPosixWriteAtomically(folder, path.substr(slash + 1), bytes.data(), bytes.size(), mode, true);
  return err == 0 ? 0 : ErrorOf(err, path);
}

bool GetCurrentFolder(std::string& out) {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) return false;
  out = buffer;
  return true;
}

bool GetExecutablePath(std::string& out) {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return false;
  // readlink adds no closing zero, so the length it returned sets the end of the text.
  out.assign(buffer, static_cast<size_t>(n));
  return true;
}
}  // namespace PPosixNoxFileSystem
}  // namespace NimSys
