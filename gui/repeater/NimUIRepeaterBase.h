#pragma once

#include <memory>

class NimUIRepeaterImp;

// Periodic or delayed work on the user-interface thread: a portable object driven by a platform
// repeater, which calls Tick. The platform repeater comes from the installed back end and goes
// with this object.
class NimUIRepeaterBase {
 public:
  NimUIRepeaterBase();
  NimUIRepeaterBase(const NimUIRepeaterBase&) = delete;
  NimUIRepeaterBase& operator=(const NimUIRepeaterBase&) = delete;
  virtual ~NimUIRepeaterBase();

  virtual void Tick() = 0;

  NimUIRepeaterImp* GetRepeaterImp() const { return mImp.get(); }

 private:
  std::unique_ptr<NimUIRepeaterImp> mImp;
};
