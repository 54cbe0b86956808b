#pragma once

#include <cstdint>

#include "base/holder/GNonCopyable.h"
#include "base/string/GBuffer.h"

class GString;

// A named block of memory shared between processes. The block is 4 bytes larger than the usable
// size asked for: its first 4 bytes hold the total size as a little-endian 32-bit integer, and
// offsets of reads and writes count from the byte after them. The first process to open a name
// creates the block and fixes its size; a block whose users have all gone (closed or died) is
// found stale and made anew, as Windows drops a mapping with its last handle. A block belongs to
// one thread at a time; GSharedMemoryStream adds the lock that serialises processes.
class GSharedMemory : public GNonCopyable {
 public:
  static constexpr int kSizeWordBytes = 4;
  static constexpr int kSizeMismatch = 40168;
  static constexpr int kNotOpen = 40169;

  GSharedMemory();
  ~GSharedMemory();

  // The full name is the namespace prefix, "CvnShD" and the name. created tells whether this
  // call made the block; an existing block of another size raises 40168.
  void CreateOrOpen(const GString& namespacePrefix, const GString& name, int usableSize, bool& created);
  // Opens an existing block; a missing (or stale) one raises the system's "file not found".
  void Open(const GString& namespacePrefix, const GString& name);
  static bool Exists(const GString& namespacePrefix, const GString& name);
  bool IsOpen() const { return mView != nullptr; }
  // The usable size.
  int Size() const;
  // Raise 2456 for a range outside the usable area, 40169 when the block is not open.
  void Read(int offset, void* destination, int count) const;
  void Write(int offset, const void* source, int count);
  // Unmaps and closes (trying both before it raises); the last user removes the block.
  void Close();

  static GString FullName(const GString& namespacePrefix, const GString& name);

 private:
  void CheckRange(int offset, int count) const;
  // Maps the opened file; a created block gets its size word, an opened one is checked against
  // the expected total (-1: any total that matches the file).
  void Attach(int file, const GBuffer& path, bool created, int64_t expectedTotal);

  int mFile;
  unsigned char* mView;
  int64_t mMapBytes;
  int mProcess;  // the process that opened it: a forked child must not close the parent's locks
  GBuffer mPath;
  GBuffer mRoot;
};

// Little-endian 32-bit integers, the form of every integer inside shared blocks.
inline void GStoreLE32(unsigned char* p, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}
inline int32_t GLoadLE32(const unsigned char* p) {
  return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}
