#pragma once

// A scope guard that calls a member function of an object. Behaves like GScopeGuard: runs at
// most once and swallows exceptions.
template <class T>
class GObjScopeGuard {
 public:
  using Method = void (T::*)();

  GObjScopeGuard(T& object, Method method) : mDismissed(0), mObject(&object), mMethod(method) {}
  ~GObjScopeGuard() { Run(); }
  GObjScopeGuard(const GObjScopeGuard&) = delete;
  GObjScopeGuard& operator=(const GObjScopeGuard&) = delete;

  void Run() {
    if (mDismissed != 0) return;
    mDismissed = 1;
    try {
      (mObject->*mMethod)();
    } catch (...) {
    }
  }
  void Dismiss() { mDismissed = 1; }
  bool IsDismissed() const { return mDismissed != 0; }

 private:
  unsigned char mDismissed;
  T* mObject;
  Method mMethod;
};
