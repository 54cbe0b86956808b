#pragma once

// Calls a clean-up function when the scope ends (library shut-down at the end of main, handle
// clean-up). The function runs at most once: Run marks the guard done, so a guard that was run
// early does not run again from its destructor. Exceptions of the function are swallowed, since
// the guard usually runs while another exception is already on its way out.
class GScopeGuard {
 public:
  using Function = void (*)();

  explicit GScopeGuard(Function function) : mDismissed(0), mFunction(function) {}
  ~GScopeGuard() { Run(); }
  GScopeGuard(const GScopeGuard&) = delete;
  GScopeGuard& operator=(const GScopeGuard&) = delete;

  void Run();
  void Dismiss() { mDismissed = 1; }
  bool IsDismissed() const { return mDismissed != 0; }

 private:
  unsigned char mDismissed;
  Function mFunction;
};
