#pragma once

#include <cstdint>

// A growable byte string: data, byte length and a capacity word whose top bit says whether the
// block is owned (taken from GAllocator with exactly that size) or borrowed (memory of someone
// else, of which the capacity bits are readable). An owned block always has two spare bytes
// behind the data for the terminator of 8-bit or UTF-16 text. Blocks never shrink.
class GBuffer {
 public:
  static constexpr uint32_t kOwnedBit = 0x80000000u;

  GBuffer() : mData(nullptr), mLength(0), mCapacity(0) {}
  GBuffer(const void* data, int n);
  explicit GBuffer(const char* text);  // copies the terminating zero too
  explicit GBuffer(int value);
  explicit GBuffer(unsigned value);
  explicit GBuffer(long long value);
  GBuffer(double value, const GBuffer& format);
  GBuffer(const GBuffer& other);
  GBuffer(GBuffer&& other) noexcept;
  ~GBuffer();

  // An owned source is deep-copied (up to length + 2 bytes); a borrowed one is shared.
  GBuffer& operator=(const GBuffer& other);
  GBuffer& operator=(GBuffer&& other) noexcept;
  GBuffer& operator=(const char* text);

  char* Data() { return mData; }
  const char* Data() const { return mData; }
  int Length() const { return mLength; }
  int WideLength() const { return mLength / 2; }
  uint32_t Capacity() const { return mCapacity & ~kOwnedBit; }
  bool IsOwned() const { return (mCapacity & kOwnedBit) != 0; }
  bool IsEmpty() const { return mLength == 0; }
  unsigned char ByteAt(int pos) const { return static_cast<unsigned char>(mData[pos]); }
  char16_t WideAt(int index) const;

  void Assign(const void* source, int n, int available);
  void SetBytes(const void* source, int n) { Assign(source, n, n); }
  void Attach(void* data, int n, int size);
  void AttachCString(const char* text);
  void Reserve(int n);
  void SetLength(int n);
  // Empties the buffer and makes it own a block with room for n bytes and the terminator; returns
  // the block, for writers that fill it and then set the length.
  char* Prepare(int n);

  void Append(const void* data, int n);
  GBuffer& operator+=(const GBuffer& other);
  GBuffer& operator+=(const char* text);
  // Appends the bytes of a length-prefixed string (its first byte counts the bytes that follow).
  void AppendCounted(const unsigned char* counted);
  void AppendChar(char c);
  void AppendWideChar(char16_t unit);

  // Positions are not checked: pos + count must not exceed the length.
  void Replace(int pos, int count, const void* data, int n);
  void Replace(int pos, int count, const GBuffer& other);
  void Erase(int pos, int count);

  void Mid(GBuffer& out, int pos, int count) const;
  GBuffer Mid(int pos, int count) const;

  int FindChar(char c, int from) const;
  int FindWideChar(char16_t unit, int from) const;
  int FindLastWideChar(char16_t unit, int limit) const;
  int FindFirstOf(const void* set, int n, int pos) const;
  int FindFirstNotOf(const void* set, int n, int pos) const;
  int FindFirstOfWide(const char16_t* set, int n, int pos) const;
  int FindFirstNotOfWide(const char16_t* set, int n, int pos) const;
  // Byte position (or unit index when wide) of needle at or after pos; 0 for an empty needle.
  int Find(const GBuffer& needle, int pos, bool wide) const;

  uint32_t Hash() const;

  // Zero-terminated views. CStr of an empty buffer is a static "" (two zero bytes); a borrowed
  // block without terminator is copied into an owned one first. TerminatedData gives null for a
  // buffer that never held data.
  const char* CStr() const;
  char* TerminatedData();

  void SetInt(int value);
  void SetUInt(unsigned value);
  void SetDouble(double value, const GBuffer& format);
  int ToInt() const;
  double ToDouble() const;
  long long ToInt64() const;

  void Swap(GBuffer& other) noexcept;

 private:
  void FreeOwned();
  void AssignFormatted(const char* text);
  // Takes an owned block of newCapacity bytes holding the bytes [0, keep) of the old one.
  void Regrow(uint32_t newCapacity, int keep);

  char* mData;
  int32_t mLength;
  uint32_t mCapacity;
};

bool GBufferEqual(const GBuffer& a, const GBuffer& b);
bool GBufferNotEqual(const GBuffer& a, const GBuffer& b);
bool GBufferLess(const GBuffer& a, const GBuffer& b);
GBuffer GBufferConcat(const GBuffer& a, const GBuffer& b);

inline bool operator==(const GBuffer& a, const GBuffer& b) { return GBufferEqual(a, b); }
inline bool operator!=(const GBuffer& a, const GBuffer& b) { return GBufferNotEqual(a, b); }
inline bool operator<(const GBuffer& a, const GBuffer& b) { return GBufferLess(a, b); }
inline uint32_t GHashValue(const GBuffer& key) { return key.Hash(); }
