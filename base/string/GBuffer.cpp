/*
 * Keeps a byte string in one block described by a pointer, a length and a capacity word. Methods
 * that add or replace bytes first check that the block is owned and large enough; if not, they
 * allocate a new one, copy, and only then free the old one, since the source may lie inside it.
 * Assign allocates an exact fit, while the append methods and Replace leave about a third spare. A
 * terminator is certain only after CStr or TerminatedData, so other readers must go by the length.
 */
#include "base/string/GBuffer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/memory/GAlloc.h"
#include "base/text/GCharClass.h"

namespace {
const char kEmptyText[2] = {0, 0};

// Adds a third to save repeated copying, with a floor of 8: 30 needed gives 40, 3 needed gives 8.
uint32_t GrownCapacity(int needed) {
  int capacity = needed + needed / 3;
  return static_cast<uint32_t>(capacity < 8 ? 8 : capacity);
}
}  // namespace

// Delegating to the default constructor clears the fields first, because Assign reads the
// ownership bit and may free the old block.
GBuffer::GBuffer(const void* data, int n) : GBuffer() { Assign(data, n, n); }

GBuffer::GBuffer(const char* text) : GBuffer() {
  if (text != nullptr) {
    int n = static_cast<int>(std::strlen(text));
    Assign(text, n, n + 1);
  }
}

GBuffer::GBuffer(int value) : GBuffer() { SetInt(value); }
GBuffer::GBuffer(unsigned value) : GBuffer() { SetUInt(value); }

GBuffer::GBuffer(long long value) : GBuffer() {
  char text[128];
  std::snprintf(text, sizeof text, "%lld", value);
  AssignFormatted(text);
}

GBuffer::GBuffer(double value, const GBuffer& format) : GBuffer() { SetDouble(value, format); }

GBuffer::GBuffer(const GBuffer& other) : GBuffer() { *this = other; }

GBuffer::GBuffer(GBuffer&& other) noexcept : mData(other.mData), mLength(other.mLength), mCapacity(other.mCapacity) {
  // The source must forget the block, or both destructors would free it.
  other.mData = nullptr;
  other.mLength = 0;
  other.mCapacity = 0;
}

GBuffer::~GBuffer() { FreeOwned(); }

void GBuffer::FreeOwned() {
  // GFree is given the size that was allocated, so mCapacity must keep the exact block size and
  // never a rounded value.
  if (IsOwned()) GFree(mData, Capacity());
}

GBuffer& GBuffer::operator=(const GBuffer& other) {
  if (this == &other) return *this;
  if (other.IsOwned()) {
    // Passing the whole capacity lets Assign take along up to two bytes behind the data, where a
    // terminator may stand.
    Assign(other.mData, other.mLength, static_cast<int>(other.Capacity()));
  } else {
    // Both buffers now point at the same foreign memory, which has to outlive them both.
    Attach(other.mData, other.mLength, static_cast<int>(other.Capacity()));
  }
  return *this;
}

GBuffer& GBuffer::operator=(GBuffer&& other) noexcept {
  if (this != &other) {
    FreeOwned();
    mData = other.mData;
    mLength = other.mLength;
    mCapacity = other.mCapacity;
    other.mData = nullptr;
    other.mLength = 0;
    other.mCapacity = 0;
  }
  return *this;
}

GBuffer& GBuffer::operator=(const char* text) {
  if (text == nullptr) {
    // Null empties the text but keeps the block for later use.
    mLength = 0;
  } else {
    int n = static_cast<int>(std::strlen(text));
    Assign(text, n, n + 1);
  }
  return *this;
}

// Reads a little-endian unit byte by byte, so the block needs no alignment: E9 00 gives 0x00E9.
// The index counts units and is not checked.
char16_t GBuffer::WideAt(int index) const {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(mData) + 2 * index;
  return static_cast<char16_t>(p[0] | (p[1] << 8));
}

// Leaves mLength alone, so a caller that keeps fewer bytes than the length has to set it
// afterwards.
void GBuffer::Regrow(uint32_t newCapacity, int keep) {
  char* block = static_cast<char*>(GAlloc(newCapacity));
  if (keep > 0) std::memcpy(block, mData, keep);
  FreeOwned();
  mData = block;
  mCapacity = newCapacity | kOwnedBit;
}

// Copies n bytes plus up to two more if the source has them readable, as told by available. For
// "abc" with n = 3 and available = 4, needed is 5 and 4 bytes are copied, the zero included.
// Nothing to copy means length 0 with the block kept.
void GBuffer::Assign(const void* source, int n, int available) {
  if (n <= 0 || source == nullptr) {
    mLength = 0;
    return;
  }
  uint32_t needed = static_cast<uint32_t>(n) + 2;
  size_t bytes = std::min<size_t>(needed, available < 0 ? 0 : static_cast<size_t>(available));
  if (!IsOwned() || Capacity() < needed) {
    char* block = static_cast<char*>(GAlloc(needed));
    std::memcpy(block, source, bytes);
    FreeOwned();
    mData = block;
    mCapacity = needed | kOwnedBit;
  } else {
    // The source may be part of this very block, so the ranges can overlap.
    std::memmove(mData, source, bytes);
  }
  mLength = n;
}

// Borrows memory without copying; the caller keeps ownership and must keep it alive. size is the
// number of readable bytes, which may exceed n. With no data only the length is reset, and the
// former block stays.
void GBuffer::Attach(void* data, int n, int size) {
  if (n > 0 && data != nullptr) {
    FreeOwned();
    mData = static_cast<char*>(data);
    mLength = n;
    mCapacity = static_cast<uint32_t>(size) & ~kOwnedBit;
  } else {
    mLength = 0;
  }
}

void GBuffer::AttachCString(const char* text) {
  int n = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
  // Counting the zero as readable lets TerminatedData return this text without a copy.
  Attach(const_cast<char*>(text), n, n + 1);
}

void GBuffer::Reserve(int n) {
  // A borrowed block that is large enough stays borrowed; Prepare is the call that ensures
  // ownership.
  if (n < 0 || Capacity() >= static_cast<uint32_t>(n) + 2) return;
  Regrow(static_cast<uint32_t>(n) + 2, mLength);
}

// Bytes gained by a larger length are not initialised; the caller fills them.
void GBuffer::SetLength(int n) {
  Reserve(n);
  mLength = n;
}

void GBuffer::Append(const void* data, int n) {
  if (n <= 0 || data == nullptr) return;
  int needed = mLength + n + 2;
  if (!IsOwned() || Capacity() < static_cast<uint32_t>(needed)) {
    uint32_t capacity = GrownCapacity(needed);
    char* block = static_cast<char*>(GAlloc(capacity));
    if (mLength > 0) std::memcpy(block, mData, mLength);
    // The old block is still alive here, so data may point into it.
    std::memcpy(block + mLength, data, n);
    FreeOwned();
    mData = block;
    mCapacity = capacity | kOwnedBit;
  } else {
    std::memmove(mData + mLength, data, n);
  }
  mLength += n;
}

GBuffer& GBuffer::operator+=(const GBuffer& other) {
  Append(other.mData, other.mLength);
  return *this;
}

GBuffer& GBuffer::operator+=(const char* text) {
  if (text != nullptr) Append(text, static_cast<int>(std::strlen(text)));
  return *this;
}

void GBuffer::AppendCounted(const unsigned char* counted) {
  if (counted != nullptr) Append(counted + 1, counted[0]);
}

// A borrowed block is never written: the first append makes the buffer own its bytes.
void GBuffer::AppendChar(char c) {
  // Room is needed for the new byte and two terminator bytes. From length 0 the first block is 8 +
  // 2 = 10 bytes; from length 30 it is 31 + 10 + 2 = 43.
  if (!IsOwned() || Capacity() < static_cast<uint32_t>(mLength) + 3) {
    int m = (mLength + 1) + (mLength + 1) / 3;
    Regrow(static_cast<uint32_t>(std::max(m, 8)) + 2, mLength);
  }
  mData[mLength++] = c;
}

void GBuffer::AppendWideChar(char16_t unit) {
  if (!IsOwned() || Capacity() < static_cast<uint32_t>(mLength) + 4) {
    int m = (mLength + 2) + (mLength + 2) / 3;
    Regrow(static_cast<uint32_t>(std::max(m, 8)) + 2, mLength);
  }
  // Low byte first, to match WideAt: 0x20AC is stored as AC 20.
  mData[mLength++] = static_cast<char>(unit & 0xFF);
  mData[mLength++] = static_cast<char>(unit >> 8);
}

// Puts n bytes in place of count bytes and shifts the tail. "abcdef" with pos 1, count 2 and "XYZ"
// has a tail of 3 and a new length of 7: "aXYZdef". With n = 0 it erases, with count = 0 it
// inserts.
void GBuffer::Replace(int pos, int count, const void* data, int n) {
  if (n < 0) n = 0;
  const char* source = static_cast<const char*>(data);
  GBuffer aliasCopy;
  if (source != nullptr && n > 0 && mData != nullptr && source >= mData && source < mData + Capacity()) {
    aliasCopy.SetBytes(source, n);  // the bytes may move under the shift below
    source = aliasCopy.mData;
  }
  int tail = mLength - pos - count;
  int newLength = mLength - count + n;
  int needed = newLength + 2;
  if (!IsOwned() || Capacity() < static_cast<uint32_t>(needed)) {
    uint32_t capacity = GrownCapacity(needed);
    char* block = static_cast<char*>(GAlloc(capacity));
    if (pos > 0) std::memcpy(block, mData, pos);
    if (n > 0) std::memcpy(block + pos, source, n);
    if (tail > 0) std::memcpy(block + pos + n, mData + pos + count, tail);
    FreeOwned();
    mData = block;
    mCapacity = capacity | kOwnedBit;
  } else {
    // The tail moves first, since a longer insertion would overwrite it.
    if (tail > 0) std::memmove(mData + pos + n, mData + pos + count, tail);
    if (n > 0) std::memcpy(mData + pos, source, n);
  }
  mLength = newLength;
}

void GBuffer::Replace(int pos, int count, const GBuffer& other) { Replace(pos, count, other.mData, other.mLength); }

void GBuffer::Erase(int pos, int count) { Replace(pos, count, nullptr, 0); }

// A count of -1 means up to the end, and a count that is too large is cut: pos 4, count 10 of
// "abcdef" gives "ef". A position outside the text gives an empty result rather than an error.
void GBuffer::Mid(GBuffer& out, int pos, int count) const {
  if (pos < 0 || pos > mLength || count == 0 || count < -1) {
    out.mLength = 0;
    return;
  }
  int rest = mLength - pos;
  int n = (count == -1 || count > rest) ? rest : count;
  if (&out == this) {
    GBuffer part(mData + pos, n);
    out = part;
  } else {
    out.SetBytes(mData + pos, n);
  }
}

GBuffer GBuffer::Mid(int pos, int count) const {
  GBuffer out;
  Mid(out, pos, count);
  return out;
}

int GBuffer::FindChar(char c, int from) const {
  for (int i = std::max(from, 0); i < mLength; ++i) {
    if (mData[i] == c) return i;
  }
  return -1;
}

int GBuffer::FindWideChar(char16_t unit, int from) const {
  int units = WideLength();
  for (int i = std::max(from, 0); i < units; ++i) {
    if (WideAt(i) == unit) return i;
  }
  return -1;
}

// Searches backwards from limit, which is itself included; a limit beyond the end starts at the
// last unit.
int GBuffer::FindLastWideChar(char16_t unit, int limit) const {
  for (int i = std::min(limit, WideLength() - 1); i >= 0; --i) {
    if (WideAt(i) == unit) return i;
  }
  return -1;
}

int GBuffer::FindFirstOf(const void* set, int n, int pos) const {
  for (int i = std::max(pos, 0); i < mLength; ++i) {
    if (n > 0 && std::memchr(set, static_cast<unsigned char>(mData[i]), n) != nullptr) return i;
  }
  return -1;
}

int GBuffer::FindFirstNotOf(const void* set, int n, int pos) const {
  for (int i = std::max(pos, 0); i < mLength; ++i) {
    // With an empty set every byte counts as outside it, so the starting position is returned if
    // it lies in the text.
    if (n <= 0 || std::memchr(set, static_cast<unsigned char>(mData[i]), n) == nullptr) return i;
  }
  return -1;
}

int GBuffer::FindFirstOfWide(const char16_t* set, int n, int pos) const {
  for (int i = std::max(pos, 0); i < WideLength(); ++i) {
    char16_t u = WideAt(i);
    if (std::find(set, set + std::max(n, 0), u) != set + std::max(n, 0)) return i;
  }
  return -1;
}

int GBuffer::FindFirstNotOfWide(const char16_t* set, int n, int pos) const {
  for (int i = std::max(pos, 0); i < WideLength(); ++i) {
    char16_t u = WideAt(i);
    if (std::find(set, set + std::max(n, 0), u) == set + std::max(n, 0)) return i;
  }
  return -1;
}

int GBuffer::Find(const GBuffer& needle, int pos, bool wide) const {
  if (needle.mLength == 0) return 0;
  if (mLength == 0 || needle.mLength > mLength) return -1;
  if (pos < 0) pos = 0;
  if (wide) {
    int needleUnits = needle.mLength / 2;
    if (needleUnits == 0) return 0;
    // Steps in whole units, so a match never starts in the middle of one. The bytes of "ab"
    // searched for "b" have the bound (4 - 2) / 2 = 1 and are found at 1.
    for (int i = pos; i <= (mLength - needle.mLength) / 2; ++i) {
      if (std::memcmp(mData + 2 * i, needle.mData, 2 * needleUnits) == 0) return i;
    }
  } else {
    for (int i = pos; i <= mLength - needle.mLength; ++i) {
      if (mData[i] == needle.mData[0] && std::memcmp(mData + i, needle.mData, needle.mLength) == 0) return i;
    }
  }
  return -1;
}

// Starts from the length, then rotates left by 4 bits and mixes in each byte. The single byte 0x41
// gives 0x10 ^ 0x41 = 0x51; an empty buffer gives 0.
uint32_t GBuffer::Hash() const {
  uint32_t h = static_cast<uint32_t>(mLength);
  for (int i = 0; i < mLength; ++i) h = (h >> 28) ^ (h << 4) ^ static_cast<unsigned char>(mData[i]);
  return h;
}

const char* GBuffer::CStr() const {
  if (mData == nullptr) return kEmptyText;
  // Although const, this may write the terminator or swap a borrowed block for an owned one, so a
  // pointer taken from Data before may no longer be the current block.
  GBuffer* self = const_cast<GBuffer*>(this);
  return self->TerminatedData();
}

char* GBuffer::TerminatedData() {
  if (mData == nullptr) return nullptr;
  if (!IsOwned()) {
    // The capacity test comes first because the byte behind the data may only be read if it
    // belongs to the borrowed memory.
    if (Capacity() > static_cast<uint32_t>(mLength) && mData[mLength] == 0) return mData;
    Assign(mData, mLength, static_cast<int>(Capacity()));
    if (!IsOwned()) Regrow(2, 0);  // a borrowed block of length 0
  }
  mData[mLength] = 0;
  mData[mLength + 1] = 0;
  return mData;
}

void GBuffer::AssignFormatted(const char* text) {
  int n = static_cast<int>(std::strlen(text));
  Assign(text, n, n + 1);
}

void GBuffer::SetInt(int value) {
  char text[128];
  std::snprintf(text, sizeof text, "%d", value);
  AssignFormatted(text);
}

void GBuffer::SetUInt(unsigned value) {
  char text[128];
  std::snprintf(text, sizeof text, "%u", value);
  AssignFormatted(text);
}

// Infinities are brought to the largest finite double; NaN fails both comparisons and goes on to
// the formatting. The format must hold one conversion for a double, and output beyond 1023
// characters is cut.
void GBuffer::SetDouble(double value, const GBuffer& format) {
  const double limit = 1.7976931348623157e308;
  if (value > limit) value = limit;
  if (value < -limit) value = -limit;
  char text[1024];
  std::snprintf(text, sizeof text, format.CStr(), value);
  AssignFormatted(text);
}

int GBuffer::ToInt() const { return static_cast<int>(std::strtol(CStr(), nullptr, 10)); }

double GBuffer::ToDouble() const { return std::strtod(CStr(), nullptr); }

// Parses by length, so no terminator is needed. Reading stops at the first non-digit: "-12x" gives
// -12, and a text without digits gives 0.
long long GBuffer::ToInt64() const {
  int i = 0;
  while (i < mLength && IsSpace(static_cast<unsigned char>(mData[i]))) ++i;
  bool negative = false;
  if (i < mLength && (mData[i] == '-' || mData[i] == '+')) negative = mData[i++] == '-';
  // Unsigned arithmetic wraps on overflow, and it can hold 9223372036854775808, the magnitude of
  // the smallest negative value.
  unsigned long long value = 0;
  for (; i < mLength && mData[i] >= '0' && mData[i] <= '9'; ++i) value = value * 10 + (mData[i] - '0');
  return static_cast<long long>(negative ? 0 - value : value);
}

void GBuffer::Swap(GBuffer& other) noexcept {
  std::swap(mData, other.mData);
  std::swap(mLength, other.mLength);
  std::swap(mCapacity, other.mCapacity);
}

bool GBufferEqual(const GBuffer& a, const GBuffer& b) {
  // Lengths of zero are settled before memcmp, because Data may be null then.
  return a.Length() == b.Length() && (a.Length() == 0 || std::memcmp(a.Data(), b.Data(), a.Length()) == 0);
}

bool GBufferNotEqual(const GBuffer& a, const GBuffer& b) { return !GBufferEqual(a, b); }

bool GBufferLess(const GBuffer& a, const GBuffer& b) {
  int common = std::min(a.Length(), b.Length());
  int c = common > 0 ? std::memcmp(a.Data(), b.Data(), common) : 0;
  // If the common part is equal the shorter one comes first: "ab" before "abc".
  return c != 0 ? c < 0 : a.Length() < b.Length();
}

GBuffer GBufferConcat(const GBuffer& a, const GBuffer& b) {
  // A copy of a borrowed buffer still borrows; appending makes it own its bytes, but an empty b
  // appends nothing and the result then depends on the memory of a.
  GBuffer result(a);
  result += b;
  return result;
}

char* GBuffer::Prepare(int n) {
  if (n < 0) n = 0;
  // The old content is dropped uncopied. A later SetLength of up to n then finds enough room and
  // keeps the returned pointer valid.
  if (!IsOwned() || Capacity() < static_cast<uint32_t>(n) + 2) Regrow(static_cast<uint32_t>(n) + 2, 0);
  mLength = 0;
  return mData;
}
