#pragma once

#include <cstdint>

class GPathName;
class GString;
class GExternalProcessImp;
template <class T>
class GTable;

// One operating-system process that the program starts, watches and ends, held through a handle
// that stays bound to that very process (a pidfd), so that a process id the system has handed on
// to another program is never queried or killed. Created without a process (Start starts one) or
// attached to a running process by its id. Destruction closes the handle; it never ends the
// process. One thread at a time uses an object.
class GExternalProcess {
 public:
  GExternalProcess();
  // Attaches to the running process; raises PWin32SystemException when it cannot be opened (2
  // when it has ended).
  explicit GExternalProcess(int processID);
  // Attaches only to the very process an earlier holder knew: it must run the executable at this
  // full path (links resolved), as this program's user, and have this start time (GetStartTime).
  // The marks are checked after the handle is held, so a recycled id cannot slip in; a process
  // that differs in any of them raises PWin32SystemException 2 and is left alone.
  GExternalProcess(int processID, const GPathName& executablePath, uint64_t startTime);
  GExternalProcess(const GExternalProcess&) = delete;
  GExternalProcess& operator=(const GExternalProcess&) = delete;
  ~GExternalProcess();

  // Starts the program with the argument vector (program path first, added here), without a
  // shell, in a session of its own and with descriptors 0 to 2 only. A file ending in ".sh" is
  // run by /bin/sh. Raises 40068 for a relative path; false when the path is not an existing file
  // or the process could not be created. A process started before is let go first.
  bool Start(const GPathName& path, const GTable<GString>& arguments);
  // False once the process has ended (a child of this program is reaped here).
  bool IsRunning();
  // The exit code of a started process that has ended: 128 + signal number when a signal ended
  // it; 0 while it runs, and for an attached process, whose parent collects its code.
  int GetExitCode() const;
  // Nice value of every thread of the process (10 below normal, 20 idle, -10 above normal, -19
  // high, -20 real time; lowering it needs the right to); false when the system refused.
  bool SetPriority(int code);
  // Ends the process at once (SIGKILL). True when it was signalled or had ended already.
  bool Kill();
  // -1 without a process.
  int GetProcessID() const;
  // When the process began, in the system's clock ticks since boot: with the id, it names one
  // process for as long as the machine runs. 0 without a process or when it cannot be read.
  uint64_t GetStartTime() const;

 private:
  GExternalProcessImp* mImp;
};
