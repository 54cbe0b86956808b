/*
 * Manages the untyped block behind GTable and keeps running iterations right while elements come
 * and go. An insertion grows the block if full, opens a slot with ShiftUp and, once the element is
 * built and counted, adjusts the iterators; a removal counts down first, then closes the hole with
 * ShiftDown and adjusts. Iterators form a list linked through the table: each enters at the head
 * when constructed and leaves when destroyed.
 */
#include "base/container/GTableBase.h"

#include <cstring>

#include "base/memory/GAlloc.h"

// Marks iterators still running as detached, so their Next() returns false and their destructors
// leave the dead table alone.
GTableBase::~GTableBase() {
  for (GTableIteratorBase* it = mIterators; it != nullptr; it = it->mNext) {
    it->mIndex = -1;
    it->mState = GTableIteratorBase::kDetached;
  }
}

void GTableBase::ReserveSlots(int n, size_t elementSize) {
  if (mCapacity >= n) return;
  void* block = GAlloc(size_t(n) * elementSize);
  if (mCapacity != 0) {
    if (mCount > 0) std::memcpy(block, mData, size_t(mCount) * elementSize);
    GFree(mData, size_t(mCapacity) * elementSize);
  }
  mData = block;
  mCapacity = n;
}

void GTableBase::GrowForInsert(size_t elementSize) {
  if (mCount == mCapacity) ReserveSlots(mCapacity <= 0 ? 2 : 2 * mCapacity, elementSize);
}

void GTableBase::ShiftUp(int index, size_t elementSize) {
  char* base = static_cast<char*>(mData);
  if (index < mCount) std::memmove(base + (index + 1) * elementSize, base + index * elementSize, (mCount - index) * elementSize);
}

// Expects mCount without the vanished slot: removing index 1 of 4 elements arrives with mCount 3
// and moves two elements.
void GTableBase::ShiftDown(int index, size_t elementSize) {
  char* base = static_cast<char*>(mData);
  if (index < mCount) std::memmove(base + index * elementSize, base + (index + 1) * elementSize, (mCount - index) * elementSize);
}

void GTableBase::FreeBlock(size_t elementSize) {
  if (mCapacity != 0) GFree(mData, size_t(mCapacity) * elementSize);
  mData = nullptr;
  mCapacity = 0;
}

int GTableBase::ElementIndex(const void* p, size_t elementSize) const {
  // Compared as integers: ordering pointers into different blocks is undefined.
  uintptr_t at = reinterpret_cast<uintptr_t>(p);
  uintptr_t begin = reinterpret_cast<uintptr_t>(mData);
  if (mCount == 0 || at < begin || at >= begin + size_t(mCount) * elementSize) return -1;
  return static_cast<int>((at - begin) / elementSize);
}

void GTableBase::AdjustIteratorsAfterInsert(int n, int index) {
  for (GTableIteratorBase* it = mIterators; it != nullptr; it = it->mNext) {
    if (it->mState == GTableIteratorBase::kDetached) continue;
    // Where the removed current element stood. Forward, removing index 2 leaves mIndex 1 and gap
    // 2; an insertion at 2 makes mIndex 2, so Next() goes on to 3, the old successor.
    int gap = it->mBackward ? it->mIndex : it->mIndex + 1;
    if (it->mState == GTableIteratorBase::kCurrentRemoved && index == gap) {
      // The insertion fills the place of the removed current element: not visited.
      if (!it->mBackward) it->mIndex += n;
    } else if (it->mIndex >= index) {
      it->mIndex += n;
    }
  }
}

void GTableBase::AdjustIteratorsAfterRemove(int n, int index) {
  for (GTableIteratorBase* it = mIterators; it != nullptr; it = it->mNext) {
    if (it->mState == GTableIteratorBase::kDetached) continue;
    if (it->mIndex > index + n - 1) {
      it->mIndex -= n;
    } else if (it->mIndex >= index) {
      it->mState = GTableIteratorBase::kCurrentRemoved;
      // One step short of the successor in the walking direction: removing 2 leaves 1 going
      // forward and 2 going backward, and Next() then reaches 2 or 1.
      it->mIndex = it->mBackward ? index : index - 1;
    }
  }
}

void GTableBase::DetachIterator(GTableIteratorBase* iterator) {
  GTableIteratorBase** link = &mIterators;
  while (*link != nullptr) {
    if (*link == iterator) {
      *link = iterator->mNext;
      return;
    }
    link = &(*link)->mNext;
  }
}

GTableIteratorBase::GTableIteratorBase(GTableBase& table, bool backward)
    : mTable(&table),
      mBackward(backward ? 1 : 0),
      mIndex(backward ? table.mCount : -1),
      mState(kNormal),
      mNext(table.mIterators) {
  table.mIterators = this;
}

GTableIteratorBase::~GTableIteratorBase() {
  if (mState != kDetached) mTable->DetachIterator(this);
}

bool GTableIteratorBase::Next() {
  if (mState != kNormal && mState != kCurrentRemoved) return false;
  mState = kNormal;
  if (mBackward) {
    if (--mIndex >= 0) return true;
    mIndex = -1;
    return false;
  }
  if (++mIndex < mTable->mCount) return true;
  // Parking at the count keeps a finished forward iteration finished: a later append shifts it
  // along.
  mIndex = mTable->mCount;
  return false;
}

const GTableIteratorBase* GTableBase::NextIterator(const GTableIteratorBase* it) { return it->mNext; }
