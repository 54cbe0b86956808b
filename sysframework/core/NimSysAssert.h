#pragma once

namespace NimSys {
// Receives the framework's assertion reports.
class AssertListener {
 public:
  virtual ~AssertListener() = default;
  virtual void OnAssert(const char* condition, const char* file, int line) = 0;
};

// Installs the process-wide listener (null removes it). GUI thread only.
void SetAssertListener(AssertListener* listener);
AssertListener* GetAssertListener();
bool IsAssertListenerInstalled();
}  // namespace NimSys
