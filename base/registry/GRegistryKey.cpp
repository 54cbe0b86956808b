#include "base/registry/GRegistryKey.h"

#include <cstring>

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/registry/GRegistryStore.h"
#include "base/string/GBuffer.h"
#include "base/text/GByteUtilities.h"
#include "base/text/GEncodingCandidates.h"

namespace {
constexpr int kInvalidHandle = 6;
// Access bits that ask to change the registry: set value, create sub-key, create link, write
// the security descriptor, change the owner, delete.
constexpr uint32_t kChangingAccess = 0x0002 | 0x0004 | 0x0020 | 0x00040000 | 0x00080000 | 0x00010000;
}  // namespace

GRegistryKey::GRegistryKey(uint32_t parent, const GString& subKey, uint32_t access)
    : mParent(parent), mSubKey(subKey), mAccess(access), mStatus(kNotFound), mReadResult(kInvalidHandle) {
  Open();
}

GRegistryKey::~GRegistryKey() { Close(); }

bool GRegistryKey::Open() {
  if ((mAccess & kChangingAccess) != 0) {
    mStatus = kAccessDenied;
  } else {
    mStatus = GRegistryStore::Get().HasKey(mParent, mSubKey) ? kSuccess : kNotFound;
  }
  return IsOpen();
}

bool GRegistryKey::QueryValue(const GString& name, int& type, void* data, int& size) {
  if (!IsOpen()) {
    mReadResult = kInvalidHandle;
    return false;
  }
  GString value;
  if (!GRegistryStore::Get().GetValue(mParent, mSubKey, name, value)) {
    mReadResult = kNotFound;
    return false;
  }
  GBuffer bytes;
  value.ConvertTo(bytes, GEncoding::GetSystem());
  bytes.AppendChar('\0');
  type = kTypeString;
  const int needed = bytes.Length();
  if (data != nullptr && size < needed) {
    size = needed;
    mReadResult = kMoreData;
    return false;
  }
  if (data != nullptr) std::memcpy(data, bytes.Data(), static_cast<size_t>(needed));
  size = needed;
  mReadResult = kSuccess;
  return true;
}

bool GRegistryKey::GetString(const GString& name, GString& text, int bufferSize, int& type) {
  GBuffer bytes;
  int size = bufferSize > 0 ? bufferSize : 0;
  char* data = bytes.Prepare(size);
  if (!QueryValue(name, type, data, size)) {
    text.Clear();
    return false;
  }
  bytes.SetLength(size);
  GTrimTrailingZeros(bytes, false);
  // The store hands out its texts in the system code page, so that encoding is tried first; the
  // usual detection would read UTF-8 bytes as WinAnsi.
  GTable<GEncoding*> candidates;
  candidates.Append(GEncoding::GetSystem());
  if (!GDecodeWithEncodings(bytes, text, candidates)) {
    candidates.RemoveAll();
    GDecodeWithEncodings(bytes, text, candidates);
  }
  return true;
}

void GRegistryKey::Close() {
  // Nothing is held open in the store; a closed key only answers every read with false.
  mStatus = kNotReady;
}
