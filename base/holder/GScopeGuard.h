#pragma once

#include "base/holder/GScopeGuardBase.h"

// Calls a clean-up function when the scope ends (library shut-down at the end of main, handle
// clean-up); Run does it early, and the destructor then does not repeat it.
class GScopeGuard : public GScopeGuardBase {
 public:
  using Function = void (*)();

  explicit GScopeGuard(Function function) : mFunction(function) {}
  ~GScopeGuard() { Run(); }

  void Run() {
    RunOnce([this] {
      if (mFunction != nullptr) mFunction();
    });
  }

 private:
  Function mFunction;
};
