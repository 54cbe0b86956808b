#pragma once

#include <cstdint>

// A holder of an object that carries its own reference count (the system framework's RefObject
// and its kin). T provides AddReference() and RemoveReference(), the latter answering the count
// left. The count is a plain integer: an object and all of its holders belong to one thread.
// Whoever hands an object out counts the reference before the holder takes it; a copy of a holder
// counts one more.
template <class T>
class GIntrusiveRef {
 public:
  GIntrusiveRef() : mObject(nullptr) {}
  // Takes over a reference already counted for it.
  explicit GIntrusiveRef(T* counted) : mObject(counted) {}
  GIntrusiveRef(const GIntrusiveRef& other) : mObject(other.mObject) {
    if (mObject != nullptr) mObject->AddReference();
  }
  GIntrusiveRef(GIntrusiveRef&& other) noexcept : mObject(other.mObject) { other.mObject = nullptr; }
  ~GIntrusiveRef() { Release(); }

  GIntrusiveRef& operator=(const GIntrusiveRef& other) {
    if (mObject != other.mObject) {
      T* taken = other.mObject;
      if (taken != nullptr) taken->AddReference();
      Release();
      mObject = taken;
    }
    return *this;
  }
  GIntrusiveRef& operator=(GIntrusiveRef&& other) noexcept {
    if (this != &other) {
      Release();
      mObject = other.mObject;
      other.mObject = nullptr;
    }
    return *this;
  }

  // Counts a new reference to the object and holds it (null gives an empty holder).
  static GIntrusiveRef Share(T* object) {
    if (object != nullptr) object->AddReference();
    return GIntrusiveRef(object);
  }

  // Drops this holder's reference; the last one deletes the object through its virtual
  // destructor. The holder is empty afterwards in every case: a holder that kept pointing at an
  // object whose reference it no longer owns would drop that reference a second time when it
  // ends.
  void Release() {
    T* object = mObject;
    if (object == nullptr) return;
    mObject = nullptr;
    if (object->RemoveReference() <= 0) Destroy(object);
  }

  T* Get() const { return mObject; }
  T* operator->() const { return mObject; }
  T& operator*() const { return *mObject; }
  explicit operator bool() const { return mObject != nullptr; }
  bool IsEmpty() const { return mObject == nullptr; }

  bool operator==(const GIntrusiveRef& other) const { return mObject == other.mObject; }
  bool operator!=(const GIntrusiveRef& other) const { return mObject != other.mObject; }

 private:
  // Out of line, so that the compiler does not take every use of an object after some holder's
  // release for a use after its deletion: whether the count reached 0 is known only at run time.
  [[gnu::noinline]] static void Destroy(T* object) { delete object; }

  T* mObject;
};
