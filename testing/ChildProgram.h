#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A program started with an argument vector (no shell), its standard output on a pipe. The
// destructor kills it if it still runs.
class ChildProgram {
 public:
  explicit ChildProgram(const std::vector<std::string>& arguments);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  bool IsStarted() const { return mPid > 0; }
  // Reads standard output until a line holding the text arrives; false at the end of the output
  // or after the time-out.
  bool WaitForLine(const std::string& text, std::string& line, int timeoutMilliseconds = 20000);
  // The exit code once the program ended (-1 after the time-out, 128 + signal when killed).
  int WaitForExit(int timeoutMilliseconds = 20000);
  bool IsRunning();
  void Kill();
  pid_t GetPid() const { return mPid; }

 private:
  pid_t mPid;
  int mOutput;
  std::string mPending;
  int mStatus;
  bool mExited;
};
