#pragma once

// What the scope guards share: the dismissed flag and the rule that a clean-up runs at most once
// and never lets an exception out (a guard usually runs while another exception is already on
// its way out of the scope).
class GScopeGuardBase {
 public:
  GScopeGuardBase(const GScopeGuardBase&) = delete;
  GScopeGuardBase& operator=(const GScopeGuardBase&) = delete;

  void Dismiss() { mDismissed = 1; }
  bool IsDismissed() const { return mDismissed != 0; }

 protected:
  GScopeGuardBase() : mDismissed(0) {}
  ~GScopeGuardBase() = default;

  template <class Call>
  void RunOnce(Call call) {
    if (mDismissed != 0) return;
    mDismissed = 1;
    try {
      call();
    } catch (...) {
    }
  }

 private:
  unsigned char mDismissed;
};
