#pragma once

#include "soap/frame/GQXCMethodRequest.h"

// Carries a new request from its factory to the activation queue. It deletes the request when
// it goes out of scope while it still owns it, so a request that was never handed over is not
// leaked; handing it over (Release, or Enqueue with the holder) ends the ownership.
class GQXCOwnedPtr {
 public:
  GQXCOwnedPtr() : mOwns(false), mPointer(nullptr) {}
  explicit GQXCOwnedPtr(GQXCMethodRequest* request) : mOwns(request != nullptr), mPointer(request) {}
  GQXCOwnedPtr(GQXCOwnedPtr&& other) noexcept : mOwns(other.mOwns), mPointer(other.mPointer) { other.mOwns = false; }
  GQXCOwnedPtr& operator=(GQXCOwnedPtr&& other) noexcept {
    if (this != &other) {
      if (mOwns) delete mPointer;
      mOwns = other.mOwns;
      mPointer = other.mPointer;
      other.mOwns = false;
    }
    return *this;
  }
  GQXCOwnedPtr(const GQXCOwnedPtr&) = delete;
  GQXCOwnedPtr& operator=(const GQXCOwnedPtr&) = delete;
  ~GQXCOwnedPtr() {
    if (mOwns) delete mPointer;
  }

  bool Owns() const { return mOwns; }
  GQXCMethodRequest* Get() const { return mPointer; }
  GQXCMethodRequest* operator->() const { return mPointer; }
  // Ends the ownership and returns the request; the holder still points at it.
  GQXCMethodRequest* Release() {
    mOwns = false;
    return mPointer;
  }

 private:
  bool mOwns;
  GQXCMethodRequest* mPointer;
};
