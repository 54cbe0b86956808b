/*
 * Checks and copies bytes between callers and a mapped shared block, and builds the block's full
 * name. Read and Write both pass through CheckRange, so a bad range raises before a byte is
 * copied.
 */
#include "base/ipc/GSharedMemory.h"

#include <cstring>

#include "base/error/GException.h"
#include "base/ipc/GIPCNames.h"
#include "base/string/GString.h"

namespace {
constexpr int kIndexOutOfRange = 2456;
}

GSharedMemory::GSharedMemory() : mFile(-1), mView(nullptr), mMapBytes(0), mProcess(0) {}

GSharedMemory::~GSharedMemory() {
  try {
    Close();
  } catch (...) {
    // Nothing to report to: the block is closed as far as it could be.
  }
}

GString GSharedMemory::FullName(const GString& namespacePrefix, const GString& name) {
  GString full = namespacePrefix;
  full += GString(GIPCKindPrefix(kGIPCSharedData));
  full += name;
  return full;
}

int GSharedMemory::Size() const {
  if (mView == nullptr) throw GSimpleException(kNotOpen);
  // The size word at the front is not usable space: a mapping of 32772 bytes gives 32768.
  return static_cast<int>(mMapBytes) - kSizeWordBytes;
}

void GSharedMemory::CheckRange(int offset, int count) const {
  if (mView == nullptr) throw GSimpleException(kNotOpen);
  // The sum is made in 64 bits, since a large offset plus a large count could overflow an int and
  // seem to fit.
  if (offset < 0 || count < 0 || static_cast<int64_t>(offset) + count > mMapBytes - kSizeWordBytes) {
    throw GSimpleException(kIndexOutOfRange);
  }
}

void GSharedMemory::Read(int offset, void* destination, int count) const {
  CheckRange(offset, count);
  // Offset 0 is the fifth byte of the mapping. A count of zero skips memcpy, whose pointers must
  // be valid even then.
  if (count > 0) std::memcpy(destination, mView + kSizeWordBytes + offset, count);
}

void GSharedMemory::Write(int offset, const void* source, int count) {
  CheckRange(offset, count);
  if (count > 0) std::memcpy(mView + kSizeWordBytes + offset, source, count);
}
