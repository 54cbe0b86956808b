/*
 * Holds the slow paths of a pool of equal blocks: finding or making a chunk when a cursor misses,
 * and handing idle chunks back to the heap. The chunks form a singly linked list into which both
 * cursors point, so code that unlinks a chunk must also reset the cursors.
 */
#include "base/memory/GFixedSizePool.h"

#include <new>

#include "base/memory/GAllocator.h"
#include "base/memory/GFixedSizePoolChunk.h"

GFixedSizePool::GFixedSizePool(int blockSize)
    : mBlockSize(blockSize), mChunks(nullptr), mAllocCursor(nullptr), mFreeCursor(nullptr) {}

void* GFixedSizePool::AllocateFromOtherChunk() {
  GFixedSizePoolChunk* chunk = mChunks;
  {
    while (chunk != nullptr && chunk->mFreeCount <= 0) chunk = chunk->mNext;
    if (chunk == nullptr) {
      void* record = GAllocator::HeapAllocate(sizeof(GFixedSizePoolChunk));
      // The chunk constructor allocates the slab and can throw. The record is not linked into the
      // list yet, so this is the one place that can free it.
      try {
        chunk = new (record) GFixedSizePoolChunk(mBlockSize);
      } catch (...) {
        GAllocator::HeapFree(record);
        throw;
      }
      chunk->mNext = mChunks;
      mChunks = chunk;
    }
    mAllocCursor = chunk;
  }
  return chunk->Pop();
}

void GFixedSizePool::FreeToOtherChunk(void* block) {
  GFixedSizePoolChunk* chunk = mChunks;
  while (chunk != nullptr && !chunk->Contains(block)) chunk = chunk->mNext;
  if (chunk == nullptr) return;  // not ours: outside the contract, but never corrupt a chunk
  mFreeCursor = chunk;
  chunk->Push(block);
}

int64_t GFixedSizePool::ReleaseEmptyChunks() {
  int64_t released = 0;
  GFixedSizePoolChunk** link = &mChunks;
  while (*link != nullptr) {
    GFixedSizePoolChunk* chunk = *link;
    if (chunk->mFreeCount == chunk->mBlockCount) {
      *link = chunk->mNext;
      chunk->~GFixedSizePoolChunk();
      GAllocator::HeapFree(chunk);
      released += GFixedSizePoolChunk::kChunkBytes;
      // Either cursor may point at the chunk just freed; null sends the next call through the
      // list.
      mAllocCursor = nullptr;
      mFreeCursor = nullptr;
    } else {
      link = &chunk->mNext;
    }
  }
  return released;
}

int GFixedSizePool::ChunkCount() const {
  int n = 0;
  for (const GFixedSizePoolChunk* c = mChunks; c != nullptr; c = c->mNext) ++n;
  return n;
}
