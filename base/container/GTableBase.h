#pragma once

#include <cstddef>
#include <cstdint>

class GTableIteratorBase;

// The part of GTable that does not depend on the element type: the block, the counts and the
// list of running iterations that every insertion and removal keeps valid. Elements are moved
// bytewise, so element types must not point at themselves.
class GTableBase {
 public:
  int Count() const { return mCount; }
  int Capacity() const { return mCapacity; }
  bool IsEmpty() const { return mCount == 0; }
  bool HasIterators() const { return mIterators != nullptr; }
  void DetachIterator(GTableIteratorBase* iterator);

 protected:
  GTableBase() : mData(nullptr), mCapacity(0), mCount(0), mIterators(nullptr) {}
  ~GTableBase();
  GTableBase(const GTableBase&) = delete;
  GTableBase& operator=(const GTableBase&) = delete;

  void ReserveSlots(int n, size_t elementSize);
  void GrowForInsert(size_t elementSize);
  void ShiftUp(int index, size_t elementSize);    // slots index .. count-1 move up by one
  void ShiftDown(int index, size_t elementSize);  // slots index+1 .. count move down by one
  void FreeBlock(size_t elementSize);
  // Position of the element at address p when p points into this table's elements, else -1.
  int ElementIndex(const void* p, size_t elementSize) const;
  void AdjustIteratorsAfterInsert(int n, int index);
  void AdjustIteratorsAfterRemove(int n, int index);
  static const GTableIteratorBase* NextIterator(const GTableIteratorBase* it);

  void* mData;
  int32_t mCapacity;
  int32_t mCount;
  GTableIteratorBase* mIterators;

  friend class GTableIteratorBase;
};

// One running iteration over a table; lives on the stack of the loop. Next() moves to the next
// element whatever the loop body inserted or removed; after a removal of the current element the
// iteration goes on with the element that followed it.
class GTableIteratorBase {
 public:
  enum State { kNormal = 0, kDetached = 1, kCurrentRemoved = 2 };

  GTableIteratorBase(GTableBase& table, bool backward);
  ~GTableIteratorBase();
  GTableIteratorBase(const GTableIteratorBase&) = delete;
  GTableIteratorBase& operator=(const GTableIteratorBase&) = delete;

  bool Next();
  int Index() const { return mIndex; }
  int GetState() const { return mState; }
  bool IsBackward() const { return mBackward != 0; }

 protected:
  GTableBase* mTable;
  uint8_t mBackward;
  int32_t mIndex;
  int32_t mState;
  GTableIteratorBase* mNext;

  friend class GTableBase;
};
