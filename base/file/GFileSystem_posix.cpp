#include <fcntl.h>
#include <signal.h>
#include <linux/magic.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "base/error/PWin32SystemException.h"
#include "base/file/PPosixAtomicWrite.h"
#include "base/file/PPosixFileSystem.h"
#include "base/file/PPosixFolderFd.h"
#include "base/file/PPosixOwnAppendFile.h"
#include "base/file/PPosixSupport.h"
#include "base/file/PPosixWriteAll.h"

namespace {
// Drive type codes of GGetDriveType.
enum { kUnknown = 0, kFixed = 1, kRemote = 2, kCDROM = 3, kNoRoot = 4, kRAMDisk = 6 };

constexpr int kCopyChunk = 1 << 20;

int Win32(int err, GErrnoCall call = GErrnoCall::kGeneral) {
  int win32 = GWin32ErrorFromErrno(err, call);
  return win32 != 0 ? win32 : GWin32ErrorFromErrno(EIO);
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The folder part of a path's native text ("." for a bare name).
GBuffer FolderOf(const GPathName& path) {
  GPathName parent = path.GetParent();
  return PPosixNativeBytes(parent);
}

int CopyContent(int from, int to) {
  bool plain = false;
  std::vector<char> buffer;
  for (;;) {
    if (!plain) {
      ssize_t n = copy_file_range(from, nullptr, to, nullptr, kCopyChunk, 0);
      if (n > 0) continue;
      if (n == 0) return 0;
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EPERM) return errno;
      plain = true;
      buffer.resize(kCopyChunk);
    }
    ssize_t got = read(from, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    int err = PPosixWriteAll(to, buffer.data(), static_cast<size_t>(got));
    if (err != 0) return err;
  }
}

// The copy is written as a whole beside the target, so that the target name only ever shows a
// complete copy. Keeps permissions and modification time. A copy whose name could not be synced
// to the disk is taken away again and the failure returned: a move would otherwise remove its
// source for a copy that a power loss may take.
int CopyThroughTemp(const GPathName& from, const GPathName& to, bool replace) {
  GBuffer source = PPosixNativeBytes(from);
  GBuffer target = PPosixNativeBytes(to);
  struct stat existing;
  // A target that is there already fails before the source is even opened.
  if (!replace && lstat(target.CStr(), &existing) == 0) return EEXIST;
  int in = OpenRetrying(source.CStr(), O_RDONLY);
  if (in < 0) return errno;
  struct stat status;
  if (fstat(in, &status) != 0) {
    int err = errno;
    close(in);
    return err;
  }
  if (S_ISDIR(status.st_mode)) {
    close(in);
    return EISDIR;
  }
  PPosixFolderFd folder(FolderOf(to).CStr());
  if (folder.Fd() < 0) {
    int err = errno;
    close(in);
    return err;
  }
  const char* slash = std::strrchr(target.CStr(), '/');
  const char* leaf = slash != nullptr ? slash + 1 : target.CStr();
  struct stat copy {};
  bool made = false;
  int err = PPosixWriteAtomically(
      folder, leaf,
      [&](int out) {
        if (fstat(out, &copy) != 0) return errno;
        made = true;
        int copied = CopyContent(in, out);
        if (copied == 0 && fchmod(out, status.st_mode & 07777) != 0) copied = errno;
        struct timespec times[2] = {status.st_atim, status.st_mtim};
        if (copied == 0 && futimens(out, times) != 0) copied = errno;
        return copied;
      },
      0600, replace);
  close(in);
  struct stat placed {};
  // Only the copy made here goes: whatever else stands under the name meanwhile stays.
  if (err != 0 && made && fstatat(folder.Fd(), leaf, &placed, AT_SYMLINK_NOFOLLOW) == 0 &&
      placed.st_dev == copy.st_dev && placed.st_ino == copy.st_ino)
    unlinkat(folder.Fd(), leaf, 0);
  return err;
}

// Recreates a link beside the target under a name of its own, then puts it in place.
int CopyLink(const GBuffer& source, const GPathName& to, bool replace) {
  static std::atomic<unsigned> serial{0};
  std::vector<char> text(4096);
  ssize_t n;
  while ((n = readlink(source.CStr(), text.data(), text.size())) >= static_cast<ssize_t>(text.size())) {
    text.resize(2 * text.size());
  }
  if (n < 0) return errno;
  text.resize(static_cast<size_t>(n));
  text.push_back('\0');
  GBuffer target = PPosixNativeBytes(to);
  for (;;) {
    GBuffer temp = FolderOf(to);
    temp += "/.qx-link-";
    temp += GBuffer(static_cast<int>(getpid()));
    temp += "-";
    temp += GBuffer(static_cast<unsigned>(serial++));
    if (symlink(text.data(), temp.CStr()) != 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    int err = PPosixPlaceFile(AT_FDCWD, temp.CStr(), AT_FDCWD, target.CStr(), replace);
    if (err != 0) unlink(temp.CStr());
    return err;
  }
}

void FillTimes(const struct statx& sx, PPosixFileStatus& status) {
  status.modifiedSeconds = sx.stx_mtime.tv_sec;
  status.modifiedNanos = static_cast<int32_t>(sx.stx_mtime.tv_nsec);
  if (sx.stx_mask & STATX_BTIME) {
    status.createdSeconds = sx.stx_btime.tv_sec;
    status.createdNanos = static_cast<int32_t>(sx.stx_btime.tv_nsec);
  } else {
    status.createdSeconds = status.modifiedSeconds;
    status.createdNanos = status.modifiedNanos;
  }
}
}  // namespace

PPosixFileStatus PPosixFileSystem::GetStatus(const GPathName& path, bool followLinks) {
  PPosixFileStatus status;
  GBuffer native = PPosixNativeBytes(path);
  struct statx sx;
  int flags = AT_STATX_SYNC_AS_STAT | (followLinks ? 0 : AT_SYMLINK_NOFOLLOW);
  if (statx(AT_FDCWD, native.CStr(), flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
    status.error = Win32(errno);
    return status;
  }
  status.isFolder = S_ISDIR(sx.stx_mode);
  status.isLink = S_ISLNK(sx.stx_mode);
  status.mode = sx.stx_mode & 07777;
  status.size = static_cast<int64_t>(sx.stx_size);
  status.device = (static_cast<uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
  FillTimes(sx, status);
  return status;
}

int PPosixFileSystem::MakeFolder(const GPathName& path) {
  GBuffer native = PPosixNativeBytes(path);
  return mkdir(native.CStr(), 0777) == 0 ? 0 : Win32(errno);
}

int PPosixFileSystem::MakeNewFile(const GPathName& path) {
  GBuffer native = PPosixNativeBytes(path);
  int fd = OpenRetrying(native.CStr(), O_RDWR | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return Win32(errno, GErrnoCall::kCreateFile);
  close(fd);
  return 0;
}

int PPosixFileSystem::RemoveFolder(const GPathName& path) {
  GBuffer native = PPosixNativeBytes(path);
  if (rmdir(native.CStr()) == 0) return 0;
  // rmdir of the last component's link gives ENOTDIR, as RemoveDirectory of a file gives 267.
  return Win32(errno == EEXIST ? ENOTEMPTY : errno, GErrnoCall::kFolder);
}

int PPosixFileSystem::RemoveFile(const GPathName& path) {
  GBuffer native = PPosixNativeBytes(path);
  return unlink(native.CStr()) == 0 ? 0 : Win32(errno);
}

int PPosixFileSystem::RenameNoReplace(const GPathName& from, const GPathName& to) {
  GBuffer source = PPosixNativeBytes(from);
  GBuffer target = PPosixNativeBytes(to);
  int err = PPosixPlaceFile(AT_FDCWD, source.CStr(), AT_FDCWD, target.CStr(), false);
  return err == 0 ? 0 : Win32(err);
}

int PPosixFileSystem::Move(const GPathName& from, const GPathName& to, bool replace, bool copyAcross) {
  GBuffer source = PPosixNativeBytes(from);
  GBuffer target = PPosixNativeBytes(to);
  int err = PPosixPlaceFile(AT_FDCWD, source.CStr(), AT_FDCWD, target.CStr(), replace);
  if (err == EXDEV && copyAcross) {
    struct stat status;
    // A link moves as a link; copying would put its target's content in its place.
    err = lstat(source.CStr(), &status) != 0 ? errno
          : S_ISLNK(status.st_mode)           ? CopyLink(source, to, replace)
                                              : CopyThroughTemp(from, to, replace);
    // The copy is durable on the disk, its name included, before the source goes; a copy that is
    // not has been taken away again and the source stays.
    if (err == 0 && unlink(source.CStr()) != 0) err = errno;
  }
  return err == 0 ? 0 : Win32(err);
}

int PPosixFileSystem::CopyFile(const GPathName& from, const GPathName& to, bool overwrite) {
  int err = CopyThroughTemp(from, to, overwrite);
  return err == 0 ? 0 : Win32(err, GErrnoCall::kCreateFile);
}

int PPosixFileSystem::WriteFileAtomically(const GPathName& folder, const GString& leaf, const GBuffer& bytes,
                                          bool replace) {
  PPosixFolderFd directory(PPosixNativeBytes(folder).CStr());
  if (directory.Fd() < 0) return Win32(errno, GErrnoCall::kFolder);
  GBuffer name = leaf.ToUTF8();
  int err = PPosixWriteAtomically(directory, std::string(name.CStr(), static_cast<size_t>(name.Length())), bytes.Data(),
                                  static_cast<size_t>(bytes.Length()), 0666, replace);
  return err == 0 ? 0 : Win32(err);
}

namespace {
std::vector<std::string> SpareNames(const std::vector<GString>& spares) {
  std::vector<std::string> names;
  for (const GString& spare : spares) {
    const GBuffer name = spare.ToUTF8();
    names.emplace_back(name.CStr(), static_cast<size_t>(name.Length()));
  }
  return names;
}
}  // namespace

int PPosixFileSystem::WriteThroughSpare(const GPathName& folder, const GString& leaf, const GBuffer& bytes,
                                        const std::vector<GString>& spares, bool replace, bool syncFolder,
                                        bool syncBytes) {
  PPosixFolderFd directory(PPosixNativeBytes(folder).CStr());
  if (directory.Fd() < 0) return Win32(errno, GErrnoCall::kFolder);
  const GBuffer name = leaf.ToUTF8();
  const int err = PPosixWriteThroughSpare(directory, std::string(name.CStr(), static_cast<size_t>(name.Length())),
                                          bytes.Data(), static_cast<size_t>(bytes.Length()), SpareNames(spares), 0666,
                                          replace, syncFolder, syncBytes);
  return err == 0 ? 0 : Win32(err);
}

int PPosixFileSystem::SyncFolder(const GPathName& folder) {
  PPosixFolderFd directory(PPosixNativeBytes(folder).CStr());
  if (directory.Fd() < 0) return Win32(errno, GErrnoCall::kFolder);
  const int err = PPosixSyncFolder(directory);
  return err == 0 ? 0 : Win32(err);
}

int PPosixFileSystem::RetireToSpare(const GPathName& folder, const GString& leaf, const std::vector<GString>& spares) {
  PPosixFolderFd directory(PPosixNativeBytes(folder).CStr());
  if (directory.Fd() < 0) return Win32(errno, GErrnoCall::kFolder);
  const GBuffer name = leaf.ToUTF8();
  const int err =
      PPosixRetireToSpare(directory, std::string(name.CStr(), static_cast<size_t>(name.Length())), SpareNames(spares));
  return err == 0 ? 0 : Win32(err);
}

int PPosixFileSystem::AppendRecord(const GPathName& folder, const GString& leaf, const GBuffer& bytes,
                                   int64_t& outSize) {
  PPosixFolderFd directory(PPosixNativeBytes(folder).CStr());
  if (directory.Fd() < 0) return Win32(errno, GErrnoCall::kFolder);
  const GBuffer name = leaf.ToUTF8();
  const int fd = PPosixOpenOwnFileForAppend(directory.Fd(), name.CStr());
  if (fd < 0) return Win32(errno);
  struct stat before {};
  if (fstat(fd, &before) != 0) {
    const int err = errno;
    close(fd);
    return Win32(err);
  }
  const char* data = bytes.Data();
  const size_t size = static_cast<size_t>(bytes.Length());
  ssize_t n;
  do {
    n = write(fd, data, size);
  } while (n < 0 && errno == EINTR);
  int err = 0;
  if (n < 0) {
    err = errno;
  } else if (static_cast<size_t>(n) < size) {
    // The rest is tried once more, which tells why the first write stopped short (a full disk, a
    // size limit); on success the record is whole all the same.
    err = PPosixWriteAll(fd, data + n, size - static_cast<size_t>(n));
    if (err != 0) {
      // Taken back out only while nothing of another writer follows it.
      struct stat after {};
      if (fstat(fd, &after) == 0 && after.st_size == before.st_size + n) {
        while (ftruncate(fd, before.st_size) != 0 && errno == EINTR) {
        }
      }
    }
  }
  struct stat now {};
  outSize = fstat(fd, &now) == 0 ? static_cast<int64_t>(now.st_size) : 0;
  close(fd);
  return err == 0 ? 0 : Win32(err);
}

int PPosixFileSystem::GetFreeSpace(const GPathName& path, int64_t& out) {
  struct statvfs info {};
  if (statvfs(PPosixNativeBytes(path).CStr(), &info) != 0) return Win32(errno);
  out = static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
  return 0;
}

int PPosixFileSystem::SetPermissions(const GPathName& path, uint32_t mode) {
  GBuffer native = PPosixNativeBytes(path);
  return chmod(native.CStr(), mode & 07777) == 0 ? 0 : Win32(errno);
}

int PPosixFileSystem::ReadLink(const GPathName& path, GString& target) {
  GBuffer native = PPosixNativeBytes(path);
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t n = readlink(native.CStr(), buffer.data(), buffer.size());
    if (n < 0) return Win32(errno);
    if (static_cast<size_t>(n) < buffer.size()) {
      target = GString::FromUTF8(buffer.data(), static_cast<int>(n));
      return 0;
    }
    buffer.resize(2 * buffer.size());
  }
}

int PPosixFileSystem::MakeLink(const GString& target, const GPathName& path) {
  GBuffer text = target.ToUTF8();
  GBuffer native = PPosixNativeBytes(path);
  return symlink(text.CStr(), native.CStr()) == 0 ? 0 : Win32(errno);
}

int PPosixFileSystem::SetTime(const GPathName& path, bool creation, int64_t seconds, int32_t nanos) {
  if (creation) return Win32(ENOTSUP);
  GBuffer native = PPosixNativeBytes(path);
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_nsec = nanos;
  return utimensat(AT_FDCWD, native.CStr(), times, 0) == 0 ? 0 : Win32(errno);
}

bool PPosixFileSystem::CanLockExclusively(const GPathName& path) {
  GBuffer native = PPosixNativeBytes(path);
  int fd = OpenRetrying(native.CStr(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat status;
  bool free = fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0;
  // Copy programs take no lock, but a file they still have open for writing cannot get a read
  // lease: so a copy that pauses is seen as in use. Where leases cannot be had (another user's
  // file, a network file system) the lock and the size check decide alone. A writer opening the
  // file in the moment the lease is held breaks it with a signal, SIGIO by default, which would
  // end the process: SIGURG, ignored unless handled, is asked for instead.
  if (free && (fcntl(fd, F_SETSIG, SIGURG) != 0 || fcntl(fd, F_SETLEASE, F_RDLCK) != 0)) {
    if (errno == EAGAIN) free = false;
  } else if (free) {
    fcntl(fd, F_SETLEASE, F_UNLCK);
  }
  close(fd);  // releases the lock
  return free;
}

int PPosixFileSystem::GetCurrentFolder(GString& out) {
  std::vector<char> buffer(4096);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) {
      out = GString::FromUTF8(buffer.data());
      return 0;
    }
    if (errno != ERANGE) {
      out.Clear();
      return Win32(errno);
    }
    buffer.resize(2 * buffer.size());
  }
}

void PPosixFileSystem::GetTempFolder(GString& out) {
  const char* dir = getenv("TMPDIR");
  out = GString::FromUTF8(dir != nullptr && dir[0] == '/' ? dir : "/tmp");
}

int PPosixFileSystem::GetDriveType(const GPathName& path) {
  GBuffer native = PPosixNativeBytes(path);
  struct statfs info;
  if (statfs(native.CStr(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? kNoRoot : kUnknown;
  switch (static_cast<unsigned long>(info.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case 0xFE534D42UL:  // SMB2
    case 0xFF534D42UL:  // CIFS
    case 0x65735546UL:  // FUSE: sshfs, davfs and other network mounts come through it
    case AFS_SUPER_MAGIC:
    case CODA_SUPER_MAGIC:
    case NCP_SUPER_MAGIC:
    case V9FS_MAGIC:
    case 0x00C36400UL:  // Ceph
      return kRemote;
    case ISOFS_SUPER_MAGIC:
    case UDF_SUPER_MAGIC:
      return kCDROM;
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
      return kRAMDisk;
    default:
      return kFixed;
  }
}

int PPosixFileSystem::GetMountPoint(const GPathName& path, GString& out) {
  GPathName current = path;
  struct stat status;
  // The nearest existing ancestor stands for a path that does not exist yet.
  for (;;) {
    GBuffer native = PPosixNativeBytes(current);
    if (stat(native.CStr(), &status) == 0) break;
    if (errno != ENOENT && errno != ENOTDIR) return Win32(errno);
    GPathName parent = current.GetParent();
    if (parent == current || parent.IsEmpty()) return Win32(errno);
    current = parent;
  }
  for (;;) {
    GPathName parent = current.GetParent();
    if (parent == current || parent.IsEmpty()) break;
    GBuffer native = PPosixNativeBytes(parent);
    struct stat above;
    if (stat(native.CStr(), &above) != 0) return Win32(errno);
    if (above.st_dev != status.st_dev) break;
    current = parent;
  }
  out = current.GetPathString();
  return 0;
}
