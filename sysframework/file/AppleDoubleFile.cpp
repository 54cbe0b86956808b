/*
 * Keeps the entries of a data file's AppleDouble companion in memory and writes them back.
 * Construction works out the companion's path, loads what is there and makes sure a resource fork
 * entry exists. Changes such as new Finder information touch only the memory until saveEntries
 * writes the count, the descriptors and the data.
 */
#include "sysframework/file/AppleDoubleFile.h"

#include "sysframework/file/NoxFileIO.h"
#include "sysframework/file/NoxFileSpecFunctions.h"

namespace NimSys {
namespace {
constexpr int32_t kMagic = 0x00051607;
constexpr int32_t kVersion = 0x00020000;
constexpr int64_t kCountOffset = 24;
constexpr int64_t kFirstDescriptor = 26;
constexpr uint32_t kDescriptorSize = 12;
constexpr uint32_t kFinderInfoLength = 32;
// A companion claiming more is not one this framework wrote; its entries are not loaded.
constexpr uint32_t kLargestEntry = 16u * 1024 * 1024;
}  // namespace

AppleDoubleFile::AppleDoubleFile(const NoxFileSpec& file) : dataFile(file), companion(file) {
  // The name is read before the path moves to the folder, because it is needed to build the
  // sibling: "photo" becomes "._photo".
  std::u16string name;
  companion.getName(name);
  companion.toContainingFolder();
  companion.setName((u"._" + name).c_str());
  loadEntries();
  ensureResourceForkEntry();
}

void AppleDoubleFile::loadEntries() {
  entries.clear();
  NoxFileSpec probe(companion);
  if (!probe.exists()) return;
  NoxFileIO io(companion);
  if (!io.open(kNoxRead, kNoxUnbuffered, 0, true)) return;
  io.setByteOrder(1);
  // Entries are gathered apart and taken over only if every step succeeded, so a damaged companion
  // yields none instead of a part.
  std::vector<AppleDoubleEntry> loaded;
  bool whole = io.seek(kCountOffset, 0);
  uint16_t count = whole ? io.readUInt16() : 0;
  for (uint32_t i = 0; i < count && whole; ++i) {
    // Reading an entry's data moves the position, so each descriptor is sought afresh: the second
    // one is at 26 + 12 = 38.
    whole = io.seek(kFirstDescriptor + kDescriptorSize * static_cast<int64_t>(i), 0);
    AppleDoubleEntry entry;
    entry.identifier = static_cast<uint32_t>(io.readInt32());
    uint32_t offset = static_cast<uint32_t>(io.readInt32());
    entry.length = static_cast<uint32_t>(io.readInt32());
    if (entry.length > 0) {
      // The length comes from the file, so it is checked before memory is reserved for it.
      if (entry.length > kLargestEntry || !io.seek(offset, 0)) {
        whole = false;
        break;
      }
      entry.data = std::make_shared<std::vector<uint8_t>>(entry.length);
      if (io.read(entry.data->data(), entry.length) != entry.length) whole = false;
    }
    loaded.push_back(entry);
  }
  io.close();
  if (whole) entries = loaded;
}

void AppleDoubleFile::ensureResourceForkEntry() {
  for (const auto& entry : entries) {
    if (entry.identifier == kResourceFork) return;
  }
  AppleDoubleEntry fork;
  fork.identifier = kResourceFork;
  entries.push_back(fork);
}

void AppleDoubleFile::setFinderInfo(uint32_t type, uint32_t creator) {
  AppleDoubleEntry* info = nullptr;
  for (auto& entry : entries) {
    if (entry.identifier == kFinderInfo) info = &entry;
    if (info != nullptr) break;
  }
  if (info == nullptr) {
    entries.push_back(AppleDoubleEntry());
    // The pointer is taken after the append, which may move the entries.
    info = &entries.back();
    info->identifier = kFinderInfo;
  }
  // A new block replaces the old one, so copies of the entry that share the old data keep it
  // unchanged.
  auto data = std::make_shared<std::vector<uint8_t>>(kFinderInfoLength, 0);
  for (int i = 0; i < 4; ++i) {
    (*data)[static_cast<size_t>(i)] = static_cast<uint8_t>(type >> (24 - 8 * i));
    (*data)[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(creator >> (24 - 8 * i));
  }
  info->data = data;
  info->length = kFinderInfoLength;
}

bool AppleDoubleFile::saveEntries() {
  NoxFileSpec target(companion);
  NoxFileIO io(target);
  if (target.exists()) {
    if (!io.open(kNoxReadWrite, kNoxRandomAccess, 0, true)) return false;
    io.setByteOrder(1);
    io.seek(kCountOffset, 0);
  } else {
    NoxFileSpecFunctions functions;
    if (!functions.createFile(target, 0) || !io.open(kNoxWrite, kNoxSequential, 0, true)) return false;
    io.setByteOrder(1);
    io.writeInt32(kMagic);
    io.writeInt32(kVersion);
    // Two numbers and these four zeros make 24 bytes, so a new file stands where the other branch
    // seeks to.
    for (int i = 0; i < 4; ++i) io.writeInt32(0);
  }
  bool written = io.writeUInt16(static_cast<uint16_t>(entries.size()));
  // Data begins right behind the descriptors. With an empty fork and 32 bytes of Finder
  // information, both offsets are 26 + 24 = 50 and the file ends at 82.
  uint32_t offset = static_cast<uint32_t>(kFirstDescriptor) + kDescriptorSize * static_cast<uint32_t>(entries.size());
  for (const auto& entry : entries) {
    // The write stands before the "&&" so that it still runs after an earlier failure, which the
    // flag remembers.
    written = io.writeInt32(static_cast<int32_t>(entry.identifier)) && written;
    written = io.writeInt32(static_cast<int32_t>(offset)) && written;
    written = io.writeInt32(static_cast<int32_t>(entry.length)) && written;
    offset += entry.length;
  }
  // The data must follow in the same order and without gaps, as the offsets above were summed that
  // way.
  for (const auto& entry : entries) {
    if (entry.length > 0 && entry.data) written = io.write(entry.data->data(), entry.length) == entry.length && written;
  }
  // A companion that became shorter keeps no stale bytes behind its new end.
  if (io.getKind() != kNoxSequential) written = io.truncate() && written;
  // Closing comes first, so the file is closed even when a write failed.
  return io.close() && written;
}
}  // namespace NimSys
