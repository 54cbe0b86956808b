#pragma once

#include <cstdint>

namespace NimSys {
// An object that counts the references held to it (GIntrusiveRef holders). The count starts at 0;
// a concrete class adds its creator's first reference in its own constructor. The count is a
// plain integer: these objects live on the GUI thread.
class RefObject {
 public:
  RefObject() : mRefCount(0) {}
  RefObject(const RefObject&) = delete;
  RefObject& operator=(const RefObject&) = delete;
  virtual ~RefObject() = default;

  int32_t AddReference() { return ++mRefCount; }
  // Answers the count left; the holder deletes the object at 0.
  int32_t RemoveReference() { return --mRefCount; }
  int32_t GetReferenceCount() const { return mRefCount; }

 private:
  int32_t mRefCount;
};
}  // namespace NimSys
