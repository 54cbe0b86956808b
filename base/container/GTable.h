#pragma once

#include <new>

#include "base/container/GTableBase.h"

// The base library's sequence: elements contiguous in a block from GAllocator, capacity doubling
// from 2, and live iterations (GTableIterator) that stay valid across insertions and removals made
// by the loop body. Element types must survive a bitwise move. Equality is the element's ==.
// Tables are not copied implicitly: use CopyFrom (RemoveAll, then AppendRange).
template <class T>
class GTable : public GTableBase {
 public:
  GTable() = default;
  ~GTable() {
    if (mCapacity != 0) {
      RemoveAll();
      FreeBlock(sizeof(T));
    }
  }

  T* Data() { return static_cast<T*>(mData); }
  const T* Data() const { return static_cast<const T*>(mData); }
  T& operator[](int index) { return Data()[index]; }
  const T& operator[](int index) const { return Data()[index]; }
  T& Last() { return Data()[mCount - 1]; }
  // Plain loops over the elements; they do not survive insertions or removals (GTableIterator does).
  T* begin() { return Data(); }
  T* end() { return Data() + mCount; }
  const T* begin() const { return Data(); }
  const T* end() const { return Data() + mCount; }

  void Reserve(int n) { ReserveSlots(n, sizeof(T)); }

  // index must lie in 0 .. Count(). value may be an element of this table: it is found again by
  // position after the block has moved or the elements have shifted, never read where it was.
  T* Insert(int index, const T& value) {
    int own = ElementIndex(&value, sizeof(T));
    GrowForInsert(sizeof(T));
    ShiftUp(index, sizeof(T));
    const T* source = own < 0 ? &value : Data() + (own >= index ? own + 1 : own);
    T* slot = Data() + index;
    try {
      new (slot) T(*source);
    } catch (...) {
      ShiftDown(index, sizeof(T));
      throw;
    }
    ++mCount;
    AdjustIteratorsAfterInsert(1, index);
    return slot;
  }
  T* Append(const T& value) { return Insert(mCount, value); }

  // items may be elements of this table (appending a table to itself): they are addressed by
  // position, as the growth frees the block they were in.
  void AppendRange(const T* items, int n) {
    int own = ElementIndex(items, sizeof(T));
    if (HasIterators()) {
      for (int i = 0; i < n; ++i) Insert(mCount, own < 0 ? items[i] : Data()[own + i]);
      return;
    }
    if (mCapacity < mCount + n) Reserve(2 * mCapacity > mCount + n ? 2 * mCapacity : mCount + n);
    const T* from = own < 0 ? items : Data() + own;
    for (int i = 0; i < n; ++i) {
      new (Data() + mCount) T(from[i]);
      ++mCount;
    }
  }

  void CopyFrom(const GTable& other) {
    if (&other == this) return;
    RemoveAll();
    AppendRange(other.Data(), other.Count());
  }

  void RemoveAt(int index) {
    if (index < 0 || index >= mCount) return;
    Data()[index].~T();
    --mCount;
    ShiftDown(index, sizeof(T));
    AdjustIteratorsAfterRemove(1, index);
  }

  void Remove(const T& value) { RemoveAt(Find(value)); }

  void RemoveAll() {
    int oldCount = mCount;
    for (int i = mCount - 1; i >= 0; --i) Data()[i].~T();
    mCount = 0;
    if (HasIterators() && oldCount > 0) AdjustIteratorsAfterRemove(oldCount, 0);
  }

  // Tables of owned pointers: delete the object, then remove the element.
  void DeleteAt(int index) {
    if (index < 0 || index >= mCount) return;
    delete Data()[index];
    RemoveAt(index);
  }
  void DeleteAll() {
    while (mCount > 0) {
      delete Data()[mCount - 1];
      RemoveAt(mCount - 1);
    }
  }

  // First position of an equal element; the elements that running iterations stand on are tried
  // first.
  int Find(const T& value) const {
    for (const GTableIteratorBase* it = mIterators; it != nullptr; it = NextIterator(it)) {
      int index = it->Index();
      if (it->GetState() == GTableIteratorBase::kNormal && index >= 0 && index != mCount && Data()[index] == value) {
        return index;
      }
    }
    for (int i = 0; i < mCount; ++i) {
      if (Data()[i] == value) return i;
    }
    return -1;
  }
  bool Contains(const T& value) const { return Find(value) >= 0; }

  bool Equals(const GTable& other) const {
    if (mData == other.mData) return true;
    if (mCount != other.mCount) return false;
    for (int i = 0; i < mCount; ++i) {
      if (!(Data()[i] == other.Data()[i])) return false;
    }
    return true;
  }
};

template <class T>
class GTableIterator : public GTableIteratorBase {
 public:
  explicit GTableIterator(GTable<T>& table, bool backward = false) : GTableIteratorBase(table, backward) {}
  // The current element; valid after Next() returned true.
  T& Current() const { return static_cast<GTable<T>*>(mTable)->Data()[mIndex]; }
};
