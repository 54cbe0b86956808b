/*
 * Allocates and frees the slab of one chunk and threads the first free list through its blocks.
 */
#include "base/memory/GFixedSizePoolChunk.h"

#include <cstring>

#include "base/memory/GAllocator.h"

GFixedSizePoolChunk::GFixedSizePoolChunk(int blockSize)
    : mData(static_cast<unsigned char*>(GAllocator::HeapAllocate(kChunkBytes))),
      mFreeHead(0),
      mBlockSize(blockSize),
      mFreeCount(kChunkBytes / blockSize),
      mBlockCount(kChunkBytes / blockSize),
      mNext(nullptr) {
  // With 12-byte blocks, block 0 links to offset 12 and block 1 to 24.
  for (int i = 0; i + 1 < mBlockCount; ++i) {
    uint32_t next = static_cast<uint32_t>((i + 1) * blockSize);
    std::memcpy(mData + i * blockSize, &next, sizeof next);
  }
  // Poisoning comes last, because the loop still writes into the blocks.
  GPoisonMemory(mData, kChunkBytes);
}

GFixedSizePoolChunk::~GFixedSizePoolChunk() {
  GUnpoisonMemory(mData, kChunkBytes);
  GAllocator::HeapFree(mData);
}
