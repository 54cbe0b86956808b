/*
 * Gives the current process id and tests whether another process exists by sending it signal 0.
 */
#include "base/ipc/GIPCProcess.h"

#include <cerrno>

#include <signal.h>
#include <unistd.h>

int GIPCCurrentProcessId() { return static_cast<int>(getpid()); }

bool GIPCProcessIsRunning(int processId) {
  // kill takes zero and negative ids as process groups, not as one process.
  if (processId <= 0) return false;
  return kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}
