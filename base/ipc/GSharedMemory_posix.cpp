/*
 * Backs a named shared memory block with a file mapped into the process: a 32-bit little-endian
 * word with the file's total size comes first, the usable bytes follow. CreateOrOpen and Open take
 * the folder's guard, open the file as one more user and pass it to Attach, which sets the mapping
 * members only when its checks have passed. A non-null mView marks an attached object. Both
 * openers call Close first, so one object holds at most one block.
 */
#include "base/ipc/GSharedMemory.h"

#include <cerrno>
#include <cstdint>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/error/GException.h"
#include "base/ipc/GIPCFolder.h"
#include "base/ipc/PPosixIPCFile.h"
#include "base/string/GString.h"

namespace {
constexpr int kInvalidParameter = 2454;

// The error comes in as an argument, so errno is read before the closing here can change it.
[[noreturn]] void GiveUp(int file, const GBuffer& path, int err) {
  PPosixIPCFile::CloseUser(file, path.CStr(), nullptr);
  PPosixIPCFile::ThrowSystemError(err);
}
}  // namespace

// Needs the guard held, because each failure gives the file up through CloseUser, which may remove
// it. An expectedTotal of -1 accepts whatever size the block has.
void GSharedMemory::Attach(int file, const GBuffer& path, bool created, int64_t expectedTotal) {
  struct stat st;
  if (fstat(file, &st) != 0) GiveUp(file, path, errno);
  if (st.st_size < kSizeWordBytes || st.st_size > INT32_MAX) {
    PPosixIPCFile::CloseUser(file, path.CStr(), nullptr);
    throw GSimpleException(kSizeMismatch);
  }
  void* view = mmap(nullptr, st.st_size, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
  if (view == MAP_FAILED) GiveUp(file, path, errno);
  unsigned char* bytes = static_cast<unsigned char*>(view);
  if (created) {
    GStoreLE32(bytes, static_cast<int32_t>(st.st_size));
  } else {
    // An existing block is not resized: its size word must match the real file length and, for
    // CreateOrOpen, the length asked for.
    int64_t total = GLoadLE32(bytes);
    if (total != st.st_size || (expectedTotal >= 0 && total != expectedTotal)) {
      munmap(view, st.st_size);
      PPosixIPCFile::CloseUser(file, path.CStr(), nullptr);
      throw GSimpleException(kSizeMismatch);
    }
  }
  mFile = file;
  mView = bytes;
  mMapBytes = st.st_size;
  // Close compares this with its own process id to notice that it runs in a forked child.
  mProcess = getpid();
  mPath = path;
}

void GSharedMemory::CreateOrOpen(const GString& namespacePrefix, const GString& name, int usableSize,
                                 bool& created) {
  Close();
  created = false;
  // Checked before the addition below, so that the total still fits the 32-bit size word.
  if (usableSize < 0 || usableSize > INT32_MAX - kSizeWordBytes) throw GSimpleException(kInvalidParameter);
  GBuffer root;
  GBuffer path = GIPCFolder::ObjectPath(FullName(namespacePrefix, name), ".shm", root);
  int64_t total = static_cast<int64_t>(usableSize) + kSizeWordBytes;
  // Held until Attach has written the size word, so no other process opens a fresh file before its
  // size is in place.
  PPosixIPCFile::Guard guard(root);
  bool fresh = false;
  int file = PPosixIPCFile::OpenUser(path.CStr(), true, fresh);
  if (file < 0) PPosixIPCFile::ThrowSystemError(errno);
  // A fresh file is new or left by users that all died: either way it starts out zeroed.
  if (fresh && (ftruncate(file, 0) != 0 || ftruncate(file, total) != 0)) GiveUp(file, path, errno);
  Attach(file, path, fresh, total);
  mRoot = root;
  created = fresh;
}

void GSharedMemory::Open(const GString& namespacePrefix, const GString& name) {
  Close();
  GBuffer root;
  GBuffer path = GIPCFolder::ObjectPath(FullName(namespacePrefix, name), ".shm", root);
  PPosixIPCFile::Guard guard(root);
  bool fresh = false;
  int file = PPosixIPCFile::OpenUser(path.CStr(), false, fresh);
  if (file < 0) PPosixIPCFile::ThrowSystemError(errno);
  Attach(file, path, false, -1);
  mRoot = root;
}

// Becomes a user for a moment to find out. A stale file counts as missing, and any other failure
// to open also gives false.
bool GSharedMemory::Exists(const GString& namespacePrefix, const GString& name) {
  GBuffer root;
  GBuffer path = GIPCFolder::ObjectPath(FullName(namespacePrefix, name), ".shm", root);
  PPosixIPCFile::Guard guard(root);
  bool fresh = false;
  int file = PPosixIPCFile::OpenUser(path.CStr(), false, fresh);
  if (file < 0) return false;
  PPosixIPCFile::CloseUser(file, path.CStr(), nullptr);
  return true;
}

void GSharedMemory::Close() {
  if (mView == nullptr) return;
  unsigned char* view = mView;
  int file = mFile;
  // Cleared before anything can throw, so a second Close, or the one at the start of a reopening,
  // finds nothing to do.
  mView = nullptr;
  mFile = -1;
  int unmapError = munmap(view, mMapBytes) == 0 ? 0 : errno;
  mMapBytes = 0;
  // The child shares the open file, and so the flock, with its parent; CloseUser would change the
  // parent's lock.
  if (mProcess != getpid()) {
    PPosixIPCFile::CloseInherited(file);
    return;
  }
  int closeError = 0;
  {
    PPosixIPCFile::Guard guard(mRoot);
    if (!PPosixIPCFile::CloseUser(file, mPath.CStr(), nullptr)) closeError = errno;
  }
  // Raised only now, so that a failed unmapping does not keep the file from being closed.
  if (unmapError != 0) PPosixIPCFile::ThrowSystemError(unmapError);
  if (closeError != 0) PPosixIPCFile::ThrowSystemError(closeError);
}
