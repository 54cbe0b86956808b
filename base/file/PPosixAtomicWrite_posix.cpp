#include "base/file/PPosixAtomicWrite.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/file/PPosixDurability.h"
#include "base/file/PPosixFolderFd.h"
#include "base/file/PPosixWriteAll.h"

namespace {
// Saves of one name at the same time each take a slot of their own; a slot that a killed save
// left is found again by the next save of the name, without listing the folder.
constexpr int kSlots = 16;
// A name of up to 255 bytes must still give a temporary name the file system takes.
constexpr size_t kNameKept = 200;

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::string TemporaryName(const std::string& name, int slot) {
  return "." + name.substr(0, kNameKept) + "." + std::to_string(slot) + ".tmp";
}

// Removes the temporary unless a save still holds it; only the entry that was checked goes, and
// only a plain file (a link planted under the name stays, and so does what it points to).
void RemoveIfAbandoned(int folder, const std::string& entry) {
  const int fd = openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat held {};
  struct stat named {};
  if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      fstatat(folder, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
      named.st_ino == held.st_ino) {
    unlinkat(folder, entry.c_str(), 0);
  }
  close(fd);
}

// A new temporary in a free slot, locked; its descriptor, or minus the errno value (EBUSY when
// every slot is taken). The slots are looked at for leftovers only once one is found taken: a
// save that finds the first slot free costs no probe of the others.
int CreateTemporary(int folder, const std::string& name, unsigned mode, std::string& temporary) {
  bool swept = false;
  for (int slot = 0; slot < kSlots; ++slot) {
    temporary = TemporaryName(name, slot);
    int fd;
    do {
      fd = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 07777);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      if (errno != EEXIST) return -errno;
      if (!swept) {
        // What killed saves left goes, and the slots are tried again from the first.
        swept = true;
        for (int each = 0; each < kSlots; ++each) RemoveIfAbandoned(folder, TemporaryName(name, each));
        slot = -1;
      }
      continue;
    }
    // Another save of the name may take the fresh file for a leftover before the lock is held:
    // it then either holds the lock (and removes the file) or has removed it already.
    struct stat status {};
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &status) == 0 && status.st_nlink > 0) return fd;
    close(fd);
  }
  return -EBUSY;
}
}  // namespace

int PPosixPlaceFile(int fromFolder, const char* from, int toFolder, const char* to, bool replace) {
  if (replace) return renameat(fromFolder, from, toFolder, to) == 0 ? 0 : errno;
  if (renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  // File systems without the no-replace rename: a hard link fails just as atomically on an
  // existing name.
  if (linkat(fromFolder, from, toFolder, to, 0) != 0) return errno;
  unlinkat(fromFolder, from, 0);
  return 0;
}

namespace {
// With syncFolder false the new name is left for the caller to sync.
int WriteAtomically(const PPosixFolderFd& folder, const std::string& name, const PPosixFileWriter& writer,
                    unsigned mode, bool replace, bool sync, bool syncFolder) {
  const int dir = folder.Fd();
  if (dir < 0) return EBADF;
  if (!IsPlainName(name)) return EINVAL;
  struct stat existing {};
  // Refused before anything is written; placing the file checks again, so a file that appears
  // meanwhile is not replaced either.
  if (!replace && fstatat(dir, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  std::string temporary;
  const int fd = CreateTemporary(dir, name, mode, temporary);
  if (fd < 0) return -fd;
  int err = 0;
  try {
    err = writer(fd);
  } catch (...) {
    unlinkat(dir, temporary.c_str(), 0);
    close(fd);
    throw;
  }
  if (err == 0 && sync) err = PPosixSyncFile(fd);
  if (err == 0 && !sync) {
    // Only what a power loss would leave, when a test asks for it.
    struct stat written {};
    if (fstat(fd, &written) == 0) {
      const size_t size = static_cast<size_t>(written.st_size);
      const size_t kept = PPosixBytesThatReachTheFile(name, size);
      if (kept < size && ftruncate(fd, static_cast<off_t>(kept)) != 0) err = errno;
    }
  }
  // Still open, so still locked: no other save can take the temporary for a leftover until it
  // has its name.
  if (err == 0) err = PPosixPlaceFile(dir, temporary.c_str(), dir, name.c_str(), replace);
  if (err != 0) unlinkat(dir, temporary.c_str(), 0);
  // Closing releases the lock; after the sync it has nothing left to report.
  close(fd);
  if (err != 0) return err;
  // The name reaches the disk with the folder. A failure leaves the file in place (the running
  // system sees it) and is returned all the same: a caller that needs the file to outlive a power
  // loss, such as a move that removes its source next, must not go on as if it would.
  return sync && syncFolder ? PPosixSyncFolderEntries(dir) : 0;
}
}  // namespace

int PPosixWriteAtomically(const PPosixFolderFd& folder, const std::string& name, const PPosixFileWriter& writer,
                          unsigned mode, bool replace, bool sync) {
  return WriteAtomically(folder, name, writer, mode, replace, sync, true);
}

int PPosixWriteAtomically(const PPosixFolderFd& folder, const std::string& name, const void* data, size_t size,
                          unsigned mode, bool replace, bool sync) {
  return PPosixWriteAtomically(
      folder, name, [data, size](int fd) { return PPosixWriteAll(fd, data, size); }, mode, replace, sync);
}

namespace {
// The spare's descriptor, locked, or -1 when the entry is no spare to fill.
int OpenSpare(int folder, const std::string& spare) {
  const int fd = openat(folder, spare.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status {};
  struct stat named {};
  // Locked, and still under the spare's name: a writer that filled it and gave it a record's name
  // did so before it let go of the lock, so a file taken meanwhile no longer shows as the spare.
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == geteuid() &&
      flock(fd, LOCK_EX | LOCK_NB) == 0 && fstatat(folder, spare.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      named.st_dev == status.st_dev && named.st_ino == status.st_ino)
    return fd;
  close(fd);
  return -1;
}

int FillFrom(int fd, const std::string& name, const void* data, size_t size, bool sync) {
  const char* bytes = static_cast<const char*>(data);
  // Only what a power loss would leave of an unsynced fill, when a test asks for it: the spare
  // keeps its earlier bytes beyond what reached it, and its earlier size.
  const size_t reach = sync ? size : PPosixBytesThatReachTheFile(name, size);
  size_t done = 0;
  while (done < reach) {
    const ssize_t n = pwrite(fd, bytes + done, reach - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  if (reach < size) return 0;
  while (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) return errno;
  }
  return sync ? PPosixSyncFile(fd) : 0;
}
}  // namespace

int PPosixWriteThroughSpare(const PPosixFolderFd& folder, const std::string& name, const void* data, size_t size,
                            const std::vector<std::string>& spares, unsigned mode, bool replace, bool syncFolder,
                            bool syncBytes) {
  const int dir = folder.Fd();
  if (dir < 0) return EBADF;
  if (!IsPlainName(name)) return EINVAL;
  struct stat existing {};
  if (!replace && fstatat(dir, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  for (const std::string& spare : spares) {
    if (!IsPlainName(spare) || spare == name) continue;
    const int fd = OpenSpare(dir, spare);
    if (fd < 0) continue;
    int err = FillFrom(fd, name, data, size, syncBytes);
    // Still locked while it gets its name: no other writer fills it meanwhile.
    if (err == 0) err = PPosixPlaceFile(dir, spare.c_str(), dir, name.c_str(), replace);
    close(fd);
    if (err != 0) return err;
    // As for a new file, a failure leaves the record in place and is returned.
    return syncFolder && syncBytes ? PPosixSyncFolderEntries(dir) : 0;
  }
  return WriteAtomically(
      folder, name, [data, size](int fd) { return PPosixWriteAll(fd, data, size); }, mode, replace, syncBytes,
      syncFolder);
}

int PPosixSyncFolder(const PPosixFolderFd& folder) {
  if (folder.Fd() < 0) return EBADF;
  return PPosixSyncFolderEntries(folder.Fd());
}

int PPosixRetireToSpare(const PPosixFolderFd& folder, const std::string& name, const std::vector<std::string>& spares) {
  const int dir = folder.Fd();
  if (dir < 0) return EBADF;
  if (!IsPlainName(name)) return EINVAL;
  struct stat status {};
  if (fstatat(dir, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  // Only a plain file of this user becomes a spare; anything else is deleted as it is.
  if (S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == geteuid()) {
    for (const std::string& spare : spares) {
      if (!IsPlainName(spare) || spare == name) continue;
      const int err = PPosixPlaceFile(dir, name.c_str(), dir, spare.c_str(), false);
      if (err == 0) return 0;
      if (err != EEXIST) break;
    }
  }
  return unlinkat(dir, name.c_str(), 0) == 0 ? 0 : errno;
}
