#pragma once

class GString;

// The conversions of a path that differ per platform. GPathName derives from it and implements
// them for POSIX, where the native form of a path is its internal form.
class PPosixPathNameImp {
 public:
  virtual ~PPosixPathNameImp() = default;

  virtual void SetPathString(const GString& path) = 0;
  virtual const GString& GetPathString() const = 0;
  virtual void ToNative(const GString& in, GString& out) const = 0;
  virtual void ToInternal(const GString& in, GString& out) const = 0;
};
