#pragma once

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

  // Every sync of a folder (folder true) or of a file fails with the errno value.
  static DurabilityFaults FailingSyncs(bool folder, int error) {
    PPosixDurabilityFaults faults;
    faults.syncError = [folder, error](bool isFolder) { return isFolder == folder ? error : 0; };
    return DurabilityFaults(std::move(faults));
  }
};
