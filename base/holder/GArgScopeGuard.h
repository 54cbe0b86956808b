#pragma once

#include <cstdint>

#include "base/holder/GScopeGuardBase.h"

// A scope guard whose clean-up function takes one 32-bit argument, for example a handle.
class GArgScopeGuard : public GScopeGuardBase {
 public:
  using Function = void (*)(int32_t);

  GArgScopeGuard(Function function, int32_t argument) : mFunction(function), mArgument(argument) {}
  ~GArgScopeGuard() { Run(); }

  void Run() {
    RunOnce([this] {
      if (mFunction != nullptr) mFunction(mArgument);
    });
  }

 private:
  Function mFunction;
  int32_t mArgument;
};
