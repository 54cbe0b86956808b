#pragma once

#include <cstdlib>

// Owns a buffer that a system call allocated for its caller (realpath, scandir, getline ...) and
// gives it back to the C library's heap when destroyed.
class GLocalFreeHolder {
 public:
  explicit GLocalFreeHolder(void* buffer = nullptr) : mBuffer(buffer) {}
  ~GLocalFreeHolder() { std::free(mBuffer); }
  GLocalFreeHolder(const GLocalFreeHolder&) = delete;
  GLocalFreeHolder& operator=(const GLocalFreeHolder&) = delete;

  void* Get() const { return mBuffer; }
  void Reset(void* buffer) {
    if (buffer != mBuffer) std::free(mBuffer);
    mBuffer = buffer;
  }

 private:
  void* mBuffer;
};
