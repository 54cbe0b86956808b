#pragma once

// Ends every process the test program started, directly or through the code under test, when it
// goes out of scope: each child of this process and the process group it leads (the watchdog
// starts its components in sessions of their own) is killed and reaped. A component left running
// would keep the test's output open and stall the test driver until its time-out.
//
// While it lives, the stand-in components the test starts ask to be killed when the process that
// started them ends (QX_DIE_WITH_PARENT), so that a test program that crashes or is killed leaves
// nothing behind either. The kernel ties that request to the starting thread, not to its process:
// a component started on another thread (a runner's loop) ends with that thread.
class ChildProcessGuard {
 public:
  explicit ChildProcessGuard(bool dieWithParent = true);
  ~ChildProcessGuard();
  ChildProcessGuard(const ChildProcessGuard&) = delete;
  ChildProcessGuard& operator=(const ChildProcessGuard&) = delete;

  // Kills and reaps every child now; the number found.
  static int EndAllChildren();

 private:
  bool mDieWithParent;
};
