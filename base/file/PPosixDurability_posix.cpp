/*
 * Runs fsync for files and folders, and lets a set of injected faults answer in its place. An
 * atomic flag tells whether faults are set; while it is clear, neither syncs nor byte counts touch
 * the mutex.
 */
#include "base/file/PPosixDurability.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>

namespace {
std::mutex gFaultsLock;
PPosixDurabilityFaults gFaults;
// Read without the lock on every sync: the programs never set a fault.
std::atomic<bool> gArmed{false};

int InjectedSyncError(int fd, bool folder) {
  if (!gArmed.load(std::memory_order_acquire)) return 0;
  std::function<int(int, bool)> fault;
  {
    std::lock_guard<std::mutex> hold(gFaultsLock);
    // Copied out so that the callback runs unlocked: it may then call PPosixSetDurabilityFaults,
    // which takes the same non-recursive mutex.
    fault = gFaults.syncError;
  }
  return fault ? fault(fd, folder) : 0;
}

int Sync(int fd) {
  int result;
  do {
    result = fsync(fd);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}
}  // namespace

int PPosixSyncFile(int fd) {
  const int injected = InjectedSyncError(fd, false);
  return injected != 0 ? injected : Sync(fd);
}

int PPosixSyncFolderEntries(int folderFd) {
  // An injected error skips the real fsync, and an injected EINVAL becomes success as a real one
  // does.
  int err = InjectedSyncError(folderFd, true);
  if (err == 0) err = Sync(folderFd);
  return err == EINVAL ? 0 : err;
}

void PPosixSetDurabilityFaults(PPosixDurabilityFaults faults) {
  std::lock_guard<std::mutex> hold(gFaultsLock);
  gFaults = std::move(faults);
  gArmed.store(gFaults.syncError || gFaults.lostBytes, std::memory_order_release);
}

size_t PPosixBytesThatReachTheFile(const std::string& name, size_t size) {
  if (!gArmed.load(std::memory_order_acquire)) return size;
  std::function<PPosixLostBytes(const std::string&)> fault;
  {
    std::lock_guard<std::mutex> hold(gFaultsLock);
    fault = gFaults.lostBytes;
  }
  switch (fault ? fault(name) : PPosixLostBytes::kNone) {
    case PPosixLostBytes::kAll:
      return 0;
    case PPosixLostBytes::kHalf:
      // Rounds down: of 5 bytes 2 arrive, of 1 byte none.
      return size / 2;
    case PPosixLostBytes::kNone:
      break;
  }
  return size;
}
