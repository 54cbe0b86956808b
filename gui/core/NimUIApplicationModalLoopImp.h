#pragma once

#include <cstdint>

class NimUIApplicationModalLoop;

// The platform side of a modal loop: a nested message loop on the user-interface thread that
// dispatches the platform's messages and the posted events while a modal window is open. It
// translates no menu shortcuts.
class NimUIApplicationModalLoopImp {
 public:
  explicit NimUIApplicationModalLoopImp(NimUIApplicationModalLoop* loop) : mLoop(loop) {}
  NimUIApplicationModalLoopImp(const NimUIApplicationModalLoopImp&) = delete;
  NimUIApplicationModalLoopImp& operator=(const NimUIApplicationModalLoopImp&) = delete;
  virtual ~NimUIApplicationModalLoopImp() = default;

  // Dispatches until the end this loop fetches, or until the application's quit came up
  // (NimUIApplication::QuitReached, here or in a loop nested in this one); the loop looks at
  // NimUIApplication::IsQuitting each time it gets control back. Answers 0, or -1 when the loop
  // could not go on.
  virtual int32_t Run() = 0;
  // Queues the end behind the messages already queued: the innermost loop running when it comes
  // up ends.
  virtual void End() = 0;

  NimUIApplicationModalLoop* GetLoop() const { return mLoop; }

 private:
  NimUIApplicationModalLoop* mLoop;
};
