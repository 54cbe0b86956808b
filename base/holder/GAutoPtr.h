#pragma once

// A holder with an ownership flag: it deletes its object when it ends only while it owns it.
// Factories hand out new objects in one; the receiver either keeps the holder or takes the
// object out with Release, after which the holder no longer deletes it.
template <class T>
class GAutoPtr {
 public:
  GAutoPtr() : mOwns(0), mObject(nullptr) {}
  // Owns the object exactly when there is one.
  explicit GAutoPtr(T* object) : mOwns(object != nullptr ? 1 : 0), mObject(object) {}
  GAutoPtr(T* object, bool owns) : mOwns(owns && object != nullptr ? 1 : 0), mObject(object) {}
  GAutoPtr(GAutoPtr&& other) noexcept : mOwns(other.mOwns), mObject(other.mObject) { other.mOwns = 0; }
  GAutoPtr& operator=(GAutoPtr&& other) noexcept {
    if (this != &other) {
      Reset(other.mObject, other.mOwns != 0);
      other.mOwns = 0;
    }
    return *this;
  }
  GAutoPtr(const GAutoPtr&) = delete;
  GAutoPtr& operator=(const GAutoPtr&) = delete;
  ~GAutoPtr() {
    if (mOwns && mObject != nullptr) delete mObject;
  }

  T* Get() const { return mObject; }
  T* operator->() const { return mObject; }
  T& operator*() const { return *mObject; }
  bool Owns() const { return mOwns != 0; }
  explicit operator bool() const { return mObject != nullptr; }

  // Gives up ownership and returns the object; the holder still points at it.
  T* Release() {
    mOwns = 0;
    return mObject;
  }
  void Reset(T* object, bool owns = true) {
    if (object != mObject && mOwns && mObject != nullptr) delete mObject;
    mObject = object;
    mOwns = owns && object != nullptr ? 1 : 0;
  }

 private:
  unsigned char mOwns;
  T* mObject;
};
