#pragma once

#include "base/process/GExternalProcessImp.h"

// A process held by its pidfd. A process this object started is its child and is reaped here,
// so its id stays reserved until IsRunning has seen its end; an attached process belongs to
// another parent, and only its pidfd tells that it has ended.
class PPosixExternalProcessImp : public GExternalProcessImp {
 public:
  PPosixExternalProcessImp() = default;
  // Raises PWin32SystemException when the process cannot be held (see GExternalProcess).
  PPosixExternalProcessImp(int processID, const GPathName* executablePath, uint64_t startTime);
  ~PPosixExternalProcessImp() override;

  bool Start(const GPathName& path, const GTable<GString>& arguments) override;
  bool IsRunning() override;
  int GetExitCode() const override { return mExitCode; }
  bool SetPriority(int code) override;
  bool Kill() override;
  int GetProcessID() const override { return mProcessID; }
  uint64_t GetStartTime() const override;

 private:
  // Closes the handle; a child still running is reaped by a thread of its own when it ends.
  void Release();
  // Waits up to the time for the end of the process; true when it has ended.
  bool WaitForEnd(int milliseconds);

  int mProcessID = -1;
  int mPidfd = -1;
  bool mChild = false;
  bool mEnded = false;
  int mExitCode = 0;
  uint64_t mStartTime = 0;
};
