#pragma once

#include <cstdint>
#include <cstring>

#include "base/memory/GMemoryPoisoning.h"

// One 16 KB slab of equal blocks. The free list is threaded through the free blocks as 32-bit
// offsets from the start of the slab (a 4-byte block cannot hold a 64-bit pointer) and is counted,
// not terminated: the link word of the last free block is never followed.
class GFixedSizePoolChunk {
 public:
  static constexpr int kChunkBytes = 16384;

  explicit GFixedSizePoolChunk(int blockSize);
  ~GFixedSizePoolChunk();
  GFixedSizePoolChunk(const GFixedSizePoolChunk&) = delete;
  GFixedSizePoolChunk& operator=(const GFixedSizePoolChunk&) = delete;

  bool Contains(const void* block) const {
    const unsigned char* p = static_cast<const unsigned char*>(block);
    return p >= mData && p < mData + kChunkBytes;
  }
  // A free block stays poisoned (see GMemoryPoisoning.h) except while its link word is read or
  // written here.
  void* Pop() {
    unsigned char* block = mData + mFreeHead;
    GUnpoisonMemory(block, mBlockSize);
    std::memcpy(&mFreeHead, block, sizeof mFreeHead);
    --mFreeCount;
    return block;
  }
  void Push(void* block) {
    std::memcpy(block, &mFreeHead, sizeof mFreeHead);
    GPoisonMemory(block, mBlockSize);
    mFreeHead = static_cast<uint32_t>(static_cast<unsigned char*>(block) - mData);
    ++mFreeCount;
  }

  unsigned char* mData;
  uint32_t mFreeHead;
  int mBlockSize;
  int mFreeCount;
  int mBlockCount;
  GFixedSizePoolChunk* mNext;
};
