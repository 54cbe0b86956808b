#pragma once

#include "base/holder/GScopeGuardBase.h"

// A scope guard that calls a member function of an object.
template <class T>
class GObjScopeGuard : public GScopeGuardBase {
 public:
  using Method = void (T::*)();

  GObjScopeGuard(T& object, Method method) : mObject(&object), mMethod(method) {}
  ~GObjScopeGuard() { Run(); }

  void Run() {
    RunOnce([this] { (mObject->*mMethod)(); });
  }

 private:
  T* mObject;
  Method mMethod;
};
