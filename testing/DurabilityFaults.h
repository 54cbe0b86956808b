#pragma once

#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "base/file/PPosixDurability.h"

// The file layer's syncs and unsynced writes fail as the test sets them, for the fault's lifetime.
class DurabilityFaults {
 public:
  DurabilityFaults() = default;
  explicit DurabilityFaults(PPosixDurabilityFaults faults) { PPosixSetDurabilityFaults(std::move(faults)); }
  ~DurabilityFaults() { PPosixSetDurabilityFaults(PPosixDurabilityFaults()); }
  DurabilityFaults(const DurabilityFaults&) = delete;
  DurabilityFaults& operator=(const DurabilityFaults&) = delete;

  // Every sync of a folder (folder true) or of a file fails with the errno value; with a path, only
  // the syncs of what lies at or below it.
  static DurabilityFaults FailingSyncs(bool folder, int error, const std::string& under = "") {
    PPosixDurabilityFaults faults;
    faults.syncError = [folder, error, under](int fd, bool isFolder) {
      return isFolder == folder && (under.empty() || PathOf(fd).rfind(under, 0) == 0) ? error : 0;
    };
    return DurabilityFaults(std::move(faults));
  }

 private:
  static std::string PathOf(int fd) {
    char path[4096];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
  }
};
