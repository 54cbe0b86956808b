/*
 * Carries out the folder removal's system calls relative to an open folder descriptor, so moving
 * or swapping a path above it cannot redirect them. List reads every name first, then Classify
 * sorts each one. The caller passes an entry's native bytes back to OpenEntry, RemoveEntry,
 * RemoveFolder or ReadLink. Those report Win32 error codes, 0 meaning success.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/file/PPosixRemovalFolder.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/PPosixSupport.h"

namespace {
int OpenRetrying(int dirFd, const char* name, int flags) {
  int fd;
  do {
    fd = openat(dirFd, name, flags | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// O_NOFOLLOW refuses a link only as the last component; links earlier in a path given to Open are
// still followed.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW;

// Callers read 0 as success, so an errno without a mapping becomes the code for EIO.
int Win32(int err, GErrnoCall call = GErrnoCall::kGeneral) {
  int win32 = GWin32ErrorFromErrno(err, call);
  return win32 != 0 ? win32 : GWin32ErrorFromErrno(EIO);
}

// Reads the names of an open folder through a descriptor of its own, so the folder's descriptor
// stays free for the *at() calls. Stops after the first name when firstOnly is set.
bool ReadNames(int folderFd, std::vector<GBuffer>& names, bool firstOnly) {
  // Opening "." gives a read position of its own, so each listing starts at the first entry; a
  // dup() would share the position.
  int fd = OpenRetrying(folderFd, ".", O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    // A failed fdopendir leaves the descriptor with the caller; after a successful one closedir
    // closes it.
    close(fd);
    return false;
  }
  while (struct dirent* item = readdir(dir)) {
    const char* name = item->d_name;
    // Skips exactly "." and ".."; names such as ".a" or "..a" are kept.
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    names.emplace_back(GBuffer(name));
    if (firstOnly) break;
  }
  closedir(dir);
  return true;
}
}  // namespace

// Takes over the descriptor. Device and inode identify the folder whatever path led to it, which
// is how Removal recognises one it is already inside.
PPosixRemovalFolder::PPosixRemovalFolder(int fd) : mFd(fd), mDevice(0), mInode(0) {
  struct stat status;
  if (fstat(fd, &status) == 0) {
    mDevice = static_cast<uint64_t>(status.st_dev);
    mInode = static_cast<uint64_t>(status.st_ino);
  }
}

PPosixRemovalFolder::~PPosixRemovalFolder() { close(mFd); }

std::unique_ptr<PPosixRemovalFolder> PPosixRemovalFolder::Open(const GPathName& path, int& error) {
  GBuffer native = PPosixNativeBytes(path);
  int fd = OpenRetrying(AT_FDCWD, native.CStr(), kFolderFlags);
  if (fd < 0) {
    error = Win32(errno, GErrnoCall::kFolder);
    return nullptr;
  }
  error = 0;
  return std::unique_ptr<PPosixRemovalFolder>(new PPosixRemovalFolder(fd));
}

std::unique_ptr<PPosixRemovalFolder> PPosixRemovalFolder::OpenEntry(const GBuffer& native, int& error) const {
  int fd = OpenRetrying(mFd, native.CStr(), kFolderFlags);
  if (fd < 0) {
    error = Win32(errno, GErrnoCall::kFolder);
    return nullptr;
  }
  error = 0;
  return std::unique_ptr<PPosixRemovalFolder>(new PPosixRemovalFolder(fd));
}

bool PPosixRemovalFolder::List(GTable<Entry>& entries) const {
  std::vector<GBuffer> names;
  if (!ReadNames(mFd, names, false)) return false;
  for (const GBuffer& native : names) {
    Entry entry;
    entry.native = native;
    entry.name = GString::FromUTF8(native.CStr());
    entry.kind = Classify(native);
    entries.Append(entry);
  }
  return true;
}

// A dangling link fails the second look and becomes kOtherLink; a pipe or socket counts as kFile.
PPosixRemovalFolder::Kind PPosixRemovalFolder::Classify(const GBuffer& native) const {
  struct stat status;
  if (fstatat(mFd, native.CStr(), &status, AT_SYMLINK_NOFOLLOW) != 0) return kGone;
  if (S_ISDIR(status.st_mode)) return kFolder;
  if (!S_ISLNK(status.st_mode)) return kFile;
  // Only to tell what the link stands for; nothing is ever done through it.
  return fstatat(mFd, native.CStr(), &status, 0) == 0 && S_ISDIR(status.st_mode) ? kLinkToFolder : kOtherLink;
}

int PPosixRemovalFolder::RemoveEntry(const GBuffer& native) const {
  if (unlinkat(mFd, native.CStr(), 0) == 0 || errno == ENOENT) return 0;
  return Win32(errno);
}

int PPosixRemovalFolder::RemoveFolder(const GBuffer& native) const {
  if (unlinkat(mFd, native.CStr(), AT_REMOVEDIR) == 0 || errno == ENOENT) return 0;
  // POSIX lets a system report a folder that is not empty as either EEXIST or ENOTEMPTY; both
  // become one error here.
  return Win32(errno == EEXIST ? ENOTEMPTY : errno, GErrnoCall::kFolder);
}

int PPosixRemovalFolder::ReadLink(const GBuffer& native, GString& text) const {
  std::vector<char> bytes(4096);
  ssize_t n;
  // readlinkat cuts a long target silently, so a full buffer may be incomplete: a result of 4096
  // means trying again with 8192.
  while ((n = readlinkat(mFd, native.CStr(), bytes.data(), bytes.size())) >= static_cast<ssize_t>(bytes.size())) {
    bytes.resize(2 * bytes.size());
  }
  if (n < 0) return Win32(errno);
  text = GString::FromUTF8(bytes.data(), static_cast<int>(n));
  return 0;
}

// Follows the link on purpose, but only to read. A target that cannot be opened counts as not
// empty, so the shortcut stays.
bool PPosixRemovalFolder::IsLinkedFolderEmpty(const GBuffer& native) const {
  int fd = OpenRetrying(mFd, native.CStr(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  std::vector<GBuffer> names;
  bool listed = ReadNames(fd, names, true);
  close(fd);
  return listed && names.empty();
}

bool PPosixRemovalFolder::IsReadOnlyFolder(const GBuffer& native) const {
  struct stat status;
  // 0222 covers the write bits of owner, group and others: mode 0555 is read-only, 0755 is not.
  return fstatat(mFd, native.CStr(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode) &&
         (status.st_mode & 0222) == 0;
}
