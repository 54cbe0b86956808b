#pragma once

#include <cstdint>

#include "base/memory/GFixedSizePoolChunk.h"

// All blocks of one size class (4 to 64 bytes), carved from 16 KB chunks. The two cursors make the
// common case (allocating and freeing in the chunk used last) constant time.
class GFixedSizePool {
 public:
  explicit GFixedSizePool(int blockSize);
  GFixedSizePool(const GFixedSizePool&) = delete;
  GFixedSizePool& operator=(const GFixedSizePool&) = delete;

  void* Allocate() {
    GFixedSizePoolChunk* chunk = mAllocCursor;
    if (chunk != nullptr && chunk->mFreeCount > 0) return chunk->Pop();
    return AllocateFromOtherChunk();
  }
  // The block must belong to this pool; that is not checked.
  void Free(void* block) {
    GFixedSizePoolChunk* chunk = mFreeCursor;
    if (chunk != nullptr && chunk->Contains(block)) {
      chunk->Push(block);
    } else {
      FreeToOtherChunk(block);
    }
  }
  // Gives every chunk without a block in use back to the heap; returns the bytes released.
  int64_t ReleaseEmptyChunks();

  int BlockSize() const { return mBlockSize; }
  int ChunkCount() const;
  const GFixedSizePoolChunk* FirstChunk() const { return mChunks; }

 private:
  void* AllocateFromOtherChunk();
  void FreeToOtherChunk(void* block);

  int mBlockSize;
  GFixedSizePoolChunk* mChunks;
  GFixedSizePoolChunk* mAllocCursor;
  GFixedSizePoolChunk* mFreeCursor;
};
