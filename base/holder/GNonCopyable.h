#pragma once

// Base of classes whose objects must not be copied or assigned (they own resources or are
// pointed at by others).
class GNonCopyable {
 protected:
  GNonCopyable() = default;
  ~GNonCopyable() = default;

 public:
  GNonCopyable(const GNonCopyable&) = delete;
  GNonCopyable& operator=(const GNonCopyable&) = delete;
};
