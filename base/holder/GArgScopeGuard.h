#pragma once

#include <cstdint>

// A scope guard whose clean-up function takes one 32-bit argument, for example a handle.
// Behaves like GScopeGuard: runs at most once and swallows exceptions.
class GArgScopeGuard {
 public:
  using Function = void (*)(int32_t);

  GArgScopeGuard(Function function, int32_t argument) : mDismissed(0), mFunction(function), mArgument(argument) {}
  ~GArgScopeGuard() { Run(); }
  GArgScopeGuard(const GArgScopeGuard&) = delete;
  GArgScopeGuard& operator=(const GArgScopeGuard&) = delete;

  void Run();
  void Dismiss() { mDismissed = 1; }
  bool IsDismissed() const { return mDismissed != 0; }

 private:
  unsigned char mDismissed;
  Function mFunction;
  int32_t mArgument;
};
