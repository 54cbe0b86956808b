#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "base/memory/GAlloc.h"

// Sizes of hash tables: the first size of the fixed list that is >= n; beyond the list, 43853
// doubled as often as needed.
int GHashTableNextSize(int n);

// Hash of the plain key types; GBuffer, GString and other key types bring their own GHashValue.
inline uint32_t GHashValue(int key) { return static_cast<uint32_t>(key); }
inline uint32_t GHashValue(unsigned key) { return key; }
inline uint32_t GHashValue(int16_t key) { return static_cast<uint16_t>(key); }
inline uint32_t GHashValue(uint16_t key) { return key; }
inline uint32_t GHashValue(char16_t key) { return key; }
inline uint32_t GHashValue(long long key) { return static_cast<uint32_t>(key); }
template <class T>
inline uint32_t GHashValue(T* key) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key));
}

template <class K, class V>
class GHashTableIterator;

// The base library's map: open addressing with linear probing in one block of slots. Each slot
// counts the keys whose home it is, so a lookup stops once it has seen them all and a removal
// just frees its slot (no tombstones, nothing moves). Grows at three quarters full. Entries keep
// their slot until the table grows or is assigned; iteration runs in slot order, which file
// formats written from a table rely on. Keys and values must survive a bitwise move.
// Each slot keeps its key's 32-bit hash, so a probe or a growth never hashes a stored key again
// (a string key's hash runs over all its text) and most mismatches are told without comparing
// keys. Equal keys must have equal hashes, as they must to share a home at all.
template <class K, class V>
class GHashTable {
 public:
  static constexpr uint32_t kOccupied = 0x80000000u;

  GHashTable() : GHashTable(7) {}
  // Starts with the first size of the list that is not below the hint.
  explicit GHashTable(int sizeHint) : GHashTable(ExactCapacity{}, GHashTableNextSize(sizeHint)) {}
  // Copies slot by slot at the same positions, without rehashing. A copy of a key or value that
  // throws destroys what was copied so far.
  GHashTable(const GHashTable& other) : GHashTable(ExactCapacity{}, other.mCapacity) { CopySlots(other); }
  ~GHashTable() {
    RemoveAll();
    GFree(mSlots, BlockBytes(mCapacity));
  }

  // Builds the copy aside and then takes its block, so a copy that throws leaves this table as it
  // was (a half-copied block would carry home counts for keys it never received).
  GHashTable& operator=(const GHashTable& other) {
    if (this == &other) return *this;
    GHashTable copy(other);
    std::swap(mSlots, copy.mSlots);
    std::swap(mCapacity, copy.mCapacity);
    std::swap(mCount, copy.mCount);
    return *this;
  }

  int Count() const { return mCount; }
  int Capacity() const { return mCapacity; }
  bool IsEmpty() const { return mCount == 0; }
  int Iterations() const { return mIterations; }

  // Slot position of the key's entry, or -1.
  int FindSlot(const K& key) const {
    const uint32_t hash = GHashValue(key);
    const uint32_t capacity = static_cast<uint32_t>(mCapacity);
    const uint32_t home = hash % capacity;
    const Slot& homeSlot = mSlots[home];
    int seen = 0;
    if (homeSlot.flags & kOccupied) {
      if (homeSlot.hash == hash && homeSlot.Key() == key) return static_cast<int>(home);
      if (homeSlot.hash % capacity == home) seen = 1;
    }
    uint32_t pos = home;
    while (seen < HomeCount(homeSlot)) {
      if (++pos == capacity) pos = 0;
      const Slot& slot = mSlots[pos];
      if (!(slot.flags & kOccupied)) continue;
      if (slot.hash == hash) {
        if (slot.Key() == key) return static_cast<int>(pos);
        ++seen;
      } else if (slot.hash % capacity == home) {
        ++seen;
      }
    }
    return -1;
  }

  V* Find(const K& key) {
    int pos = FindSlot(key);
    return pos < 0 ? nullptr : &mSlots[pos].Value();
  }
  const V* Find(const K& key) const {
    int pos = FindSlot(key);
    return pos < 0 ? nullptr : &mSlots[pos].Value();
  }
  bool Contains(const K& key) const { return FindSlot(key) >= 0; }
  bool Lookup(const K& key, V& value) const {
    const V* found = Find(key);
    if (found != nullptr) value = *found;
    return found != nullptr;
  }

  // Inserts, or assigns the value of an existing key (the stored key stays).
  void Insert(const K& key, const V& value) {
    const uint32_t hash = GHashValue(key);
    bool present = false;
    uint32_t home = 0;
    int pos = FindInsertSlot(mSlots, mCapacity, key, hash, present, home);
    Slot& slot = mSlots[pos];
    if (present) {
      slot.Value() = value;
      return;
    }
    new (slot.key) K(key);
    try {
      new (slot.value) V(value);
    } catch (...) {
      slot.Key().~K();
      throw;
    }
    slot.hash = hash;
    mSlots[home].flags += 1;
    slot.flags |= kOccupied;
    ++mCount;
    if (mCount >= (mCapacity * 3) / 4) Grow();
  }

  void Remove(const K& key) {
    int pos = FindSlot(key);
    if (pos < 0) return;
    Slot& slot = mSlots[pos];
    uint32_t home = slot.hash % static_cast<uint32_t>(mCapacity);
    slot.Key().~K();
    slot.Value().~V();
    slot.flags &= ~kOccupied;
    mSlots[home].flags -= 1;
    --mCount;
  }

  void RemoveAll() {
    for (int i = 0; i < mCapacity; ++i) {
      Slot& slot = mSlots[i];
      if (slot.flags & kOccupied) {
        slot.Key().~K();
        slot.Value().~V();
        --mCount;
      }
      slot.flags = 0;
    }
  }

  // Forgets every entry without destroying it: for keys and values that need no destruction.
  void Clear() {
    for (int i = 0; i < mCapacity; ++i) mSlots[i].flags = 0;
    mCount = 0;
  }

  // Diagnostics and tests: the slot layout.
  bool IsSlotOccupied(int pos) const { return (mSlots[pos].flags & kOccupied) != 0; }
  int SlotHomeCount(int pos) const { return HomeCount(mSlots[pos]); }
  const K& SlotKey(int pos) const { return mSlots[pos].Key(); }
  const V& SlotValue(int pos) const { return mSlots[pos].Value(); }

 private:
  friend class GHashTableIterator<K, V>;

  // A complete constructor for the others to delegate to, so that the destructor runs when the
  // body of the copy constructor throws.
  struct ExactCapacity {};
  GHashTable(ExactCapacity, int capacity) : mSlots(nullptr), mCapacity(capacity), mCount(0), mIterations(0) {
    mSlots = static_cast<Slot*>(GAlloc(BlockBytes(mCapacity)));
    Clear();
  }

  // The hash and the flags lead, so a probe that is told by them touches nothing else.
  struct Slot {
    uint32_t hash;
    uint32_t flags;
    alignas(K) unsigned char key[sizeof(K)];
    alignas(V) unsigned char value[sizeof(V)];
    K& Key() { return *reinterpret_cast<K*>(key); }
    const K& Key() const { return *reinterpret_cast<const K*>(key); }
    V& Value() { return *reinterpret_cast<V*>(value); }
    const V& Value() const { return *reinterpret_cast<const V*>(value); }
  };

  static size_t BlockBytes(int capacity) { return size_t(capacity) * sizeof(Slot); }
  static int HomeCount(const Slot& slot) { return static_cast<int>(slot.flags & ~kOccupied); }

  // The slot of the key when present, otherwise the free slot where it is to be stored: the first
  // free slot met while walking the keys of its home, else the next free slot after them.
  static int FindInsertSlot(Slot* slots, int capacity, const K& key, uint32_t hash, bool& present, uint32_t& home) {
    const uint32_t size = static_cast<uint32_t>(capacity);
    present = false;
    home = hash % size;
    const Slot& homeSlot = slots[home];
    int candidate = -1;
    int seen = 0;
    if (!(homeSlot.flags & kOccupied)) {
      candidate = static_cast<int>(home);
    } else {
      if (homeSlot.hash == hash && homeSlot.Key() == key) {
        present = true;
        return static_cast<int>(home);
      }
      if (homeSlot.hash % size == home) seen = 1;
    }
    uint32_t pos = home;
    while (seen < HomeCount(homeSlot)) {
      if (++pos == size) pos = 0;
      const Slot& slot = slots[pos];
      if (!(slot.flags & kOccupied)) {
        if (candidate < 0) candidate = static_cast<int>(pos);
      } else if (slot.hash == hash) {
        if (slot.Key() == key) {
          present = true;
          return static_cast<int>(pos);
        }
        ++seen;
      } else if (slot.hash % size == home) {
        ++seen;
      }
    }
    if (candidate < 0) {
      do {
        if (++pos == size) pos = 0;
      } while (slots[pos].flags & kOccupied);
      candidate = static_cast<int>(pos);
    }
    return candidate;
  }

  // Fills a cleared block of the same capacity as other's; a slot is marked occupied only once its
  // key and value are both constructed, so the destructor of a half-copied table frees just those.
  void CopySlots(const GHashTable& other) {
    for (int i = 0; i < mCapacity; ++i) {
      const Slot& from = other.mSlots[i];
      Slot& to = mSlots[i];
      to.flags = from.flags & ~kOccupied;
      if (!(from.flags & kOccupied)) continue;
      new (to.key) K(from.Key());
      try {
        new (to.value) V(from.Value());
      } catch (...) {
        to.Key().~K();
        throw;
      }
      to.hash = from.hash;
      to.flags = from.flags;
      ++mCount;
    }
  }

  void Grow() {
    int newCapacity = GHashTableNextSize(2 * mCapacity);
    Slot* block = static_cast<Slot*>(GAlloc(BlockBytes(newCapacity)));
    for (int i = 0; i < newCapacity; ++i) block[i].flags = 0;
    int count = 0;
    for (int i = 0; i < mCapacity; ++i) {
      Slot& old = mSlots[i];
      if (!(old.flags & kOccupied)) continue;
      bool present = false;
      uint32_t home = 0;
      int pos = FindInsertSlot(block, newCapacity, old.Key(), old.hash, present, home);
      block[pos].hash = old.hash;
      block[home].flags += 1;
      block[pos].flags |= kOccupied;
      std::memcpy(static_cast<void*>(block[pos].key), old.key, sizeof(K));
      std::memcpy(static_cast<void*>(block[pos].value), old.value, sizeof(V));
      ++count;
    }
    GFree(mSlots, BlockBytes(mCapacity));
    mSlots = block;
    mCapacity = newCapacity;
    mCount = count;
  }

  Slot* mSlots;
  int32_t mCapacity;
  int32_t mCount;
  mutable int32_t mIterations;
};

// Walks the entries in slot order. Inserting while iterating is outside the contract (a growth
// reorders the slots); removing the current entry is fine.
template <class K, class V>
class GHashTableIterator {
 public:
  explicit GHashTableIterator(const GHashTable<K, V>& table) : mTable(&table), mPos(-1) { ++mTable->mIterations; }
  ~GHashTableIterator() { --mTable->mIterations; }
  GHashTableIterator(const GHashTableIterator&) = delete;
  GHashTableIterator& operator=(const GHashTableIterator&) = delete;

  bool Next() {
    while (++mPos < mTable->mCapacity) {
      if (mTable->mSlots[mPos].flags & GHashTable<K, V>::kOccupied) return true;
    }
    mPos = mTable->mCapacity;
    return false;
  }
  bool Next(K& key) {
    if (!Next()) return false;
    key = Key();
    return true;
  }
  bool Next(K& key, V& value) {
    if (!Next()) return false;
    key = Key();
    value = Value();
    return true;
  }
  const K& Key() const { return mTable->mSlots[mPos].Key(); }
  const V& Value() const { return mTable->mSlots[mPos].Value(); }
  int Position() const { return mPos; }

 private:
  const GHashTable<K, V>* mTable;
  int mPos;
};
