#pragma once

namespace NimSys {
// The base of every message parameter. The sender builds it (usually on its stack) for the length
// of one broadcast; a receiver that keeps data copies it.
class BroadcastParameter {
 public:
  virtual ~BroadcastParameter() = default;
};

// A parameter holding one value, copied in at construction.
template <class T>
class BroadcastSingleParameter : public BroadcastParameter {
 public:
  explicit BroadcastSingleParameter(const T& value) : mValue(value) {}
  T GetValue() const { return mValue; }

 private:
  T mValue;
};
}  // namespace NimSys
