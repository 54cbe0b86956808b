#pragma once

#include "base/holder/GNonCopyable.h"
#include "base/ipc/GIPCNames.h"
#include "base/ipc/PPosixIPMutexImp.h"
#include "base/string/GString.h"

// A named inter-process mutex of a kind (GIPCKind): the name is the mutex namespace prefix, the
// kind prefix and the name. The held flag records whether this object took the mutex, so that
// the destructor gives back what it took.
template <class Imp>
class GIPMutexBase : public GNonCopyable, public Imp {
 public:
  GIPMutexBase(int kind, const GString& name) : Imp(GIPCMutexName(kind, name)), mHeld(false) {}
  ~GIPMutexBase() {
    if (mHeld) {
      try {
        Imp::Release();
      } catch (...) {
        // The handle closes next, which gives the mutex up anyway.
      }
    }
  }

  void Lock() {
    Imp::Lock();
    mHeld = true;
  }
  bool Wait(int seconds) {
    bool acquired = Imp::Wait(seconds);
    if (acquired) mHeld = true;
    return acquired;
  }
  void Release() {
    Imp::Release();
    mHeld = false;
  }
  bool IsHeld() const { return mHeld; }

 private:
  bool mHeld;
};

using GIPMutex = GIPMutexBase<PPosixIPMutexImp>;
