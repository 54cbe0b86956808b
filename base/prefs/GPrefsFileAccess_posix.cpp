/*
 * Does the preference files' disk work with POSIX calls, turning a failed call into an exception
 * raised from errno. A write follows a link to its target, creates the missing folders, opens the
 * target's folder and then works by leaf name relative to that descriptor. Reads and writes open
 * an error context with the path before their first system call.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "base/error/GErrorContext.h"
#include "base/error/GThrowHelpers.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/PPosixAtomicWrite.h"
#include "base/file/PPosixFolderFd.h"
#include "base/file/PPosixWriteAll.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefsFileAccess.h"
#include "base/string/GString.h"

namespace {
// The data pointer may be null, which std::string must not be given, so an empty literal stands in
// for it.
std::string Native(const GPathName& path) {
  GBuffer utf8 = path.GetNativePath().ToUTF8();
  return std::string(utf8.Data() != nullptr ? utf8.Data() : "", utf8.Length());
}

// "/a/b" gives "/a", "/a" gives "/" and a bare "a" gives ".".
std::string ParentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LeafOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Works upwards until a folder exists, then creates the missing ones on the way back: for "/a/b/c"
// with only "/a" present, "/a/b" is made before "/a/b/c".
void CreateFolders(const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) ThrowErrno(ENOTDIR);
    return;
  }
  std::string parent = ParentOf(folder);
  if (parent != folder) CreateFolders(parent);
  // EEXIST is accepted because another process may create the folder between the stat and this
  // call.
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) ThrowErrno(errno);
}

// A link is replaced through to its target, so the link itself survives the save.
std::string ResolveLink(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string target(resolved);
  free(resolved);
  return target;
}

}  // namespace

bool GPrefsFileAccess::IsFile(const GPathName& path) {
  struct stat st;
  return stat(Native(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void GPrefsFileAccess::ReadAll(const GPathName& path, GBuffer& bytes) {
  GErrorContext::Scope scope(path);
  bytes.SetLength(0);
  int fd = open(Native(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowErrno(errno);
  char chunk[16384];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0) {
      // A signal that interrupts the read is no error; the same read is tried again.
      if (errno == EINTR) continue;
      // The close may overwrite errno, so the read's error is kept first.
      int err = errno;
      close(fd);
      ThrowErrno(err);
    }
    if (n == 0) break;
    bytes.Append(chunk, static_cast<int>(n));
  }
  close(fd);
}

void GPrefsFileAccess::CreateParentFolder(const GPathName& path) {
  GErrorContext::Scope scope(path);
  CreateFolders(ParentOf(Native(path)));
}

void GPrefsFileAccess::WriteReplacing(const GPathName& path, const GBuffer& bytes, bool ownerOnly) {
  GErrorContext::Scope scope(path);
  std::string target = ResolveLink(Native(path));
  std::string folder = ParentOf(target);
  CreateFolders(folder);
  PPosixFolderFd directory(folder);
  if (directory.Fd() < 0) ThrowErrno(errno, GErrnoCall::kFolder);
  const std::string leaf = LeafOf(target);

  struct stat old;
  bool exists = fstatat(directory.Fd(), leaf.c_str(), &old, 0) == 0;
  int err = PPosixWriteAtomically(
      directory, leaf,
      [&](int fd) {
        if (exists) {
          // The owner only when running as root: rewriting a user's file must not take it away.
          if (geteuid() == 0) (void)!fchown(fd, old.st_uid, old.st_gid);
          // The mode follows the fchown because a change of owner can clear the set-user-ID and
          // set-group-ID bits.
          mode_t mode = old.st_mode & 07777;
          // Removes the group's and others' bits and leaves the owner's: 0644 becomes 0600.
          if (ownerOnly) mode &= 0700;
          if (fchmod(fd, mode) != 0) return errno;
        }
        return PPosixWriteAll(fd, bytes.Data(), static_cast<size_t>(bytes.Length()));
      },
      ownerOnly ? 0600 : 0666, true);
  if (err != 0) ThrowErrno(err);
}
