#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sysframework/file/NoxFileSpec.h"

namespace NimSys {
struct AppleDoubleEntry {
  uint32_t identifier = 0;
  std::shared_ptr<std::vector<uint8_t>> data;  // may be empty
  uint32_t length = 0;
};

// The AppleDouble companion of a data file (published layout, big-endian): magic 0x00051607,
// version 0x00020000, 16 filler bytes, the entry count (16 bits) at 24, then 12-byte
// descriptors (identifier, offset, length) and the entries' data. Entry 2 is the resource fork,
// entry 9 the Finder information holding the type and creator codes.
class AppleDoubleFile {
 public:
  static constexpr uint32_t kResourceFork = 2;
  static constexpr uint32_t kFinderInfo = 9;

  explicit AppleDoubleFile(const NoxFileSpec& dataFile);

  // The companion's entries; none when it is missing or unreadable.
  void loadEntries();
  void ensureResourceForkEntry();
  // Entry 9 (appended when absent) holds the two codes and 24 zero bytes.
  void setFinderInfo(uint32_t type, uint32_t creator);
  // Writes the companion, creating it when missing; an existing one is rewritten from byte 24
  // and cut to its new length. False when it cannot be written.
  bool saveEntries();

  const std::vector<AppleDoubleEntry>& getEntries() const { return entries; }
  const NoxFileSpec& getCompanion() const { return companion; }

 private:
  NoxFileSpec dataFile;
  NoxFileSpec companion;
  std::vector<AppleDoubleEntry> entries;
};
}  // namespace NimSys
