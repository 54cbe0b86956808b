#pragma once

#include <atomic>

// The watchdog program's entry and its service form. With one command word it installs, removes
// or starts its service and ends; started by the service manager (systemd, which sets
// INVOCATION_ID) it runs as the service; started any other way it runs as the desktop program
// (PQXWPosixDesktopApp). SIGTERM is the service manager's stop control: the watchdog quits its
// processes in order and stops once the last has ended.
class PQXWPosixMain {
 public:
  // The service manager's states and the error numbers of the stop report.
  enum State { kStopped = 1, kStartPending = 2, kStopPending = 3, kRunning = 4 };
  static constexpr int kErrorServiceSpecific = 1066;

  // The status record last reported.
  struct Status {
    int mCurrentState = kStopped;
    int mControlsAccepted = 0;
    int mWin32ExitCode = 0;
    int mServiceSpecificExitCode = 0;
    int mCheckPoint = 0;
    int mWaitHint = 0;
  };

  // The command words: each starts the base library for its duration; a GException is traced and
  // gives false.
  static bool SvcInstall();
  static bool SvcUninstall();
  static bool SvcStartService(int argumentCount, const char* const* arguments);

  // The service: registers the stop control (SIGTERM), runs the body and answers the exit code:
  // 0 when the service stopped without error, 1 when it reported an error (the unit does not
  // restart it for that; only a crash is a failure to restart after).
  static int SvcMain(int argumentCount, const char* const* arguments);
  static void SvcRun(int argumentCount, const char* const* arguments);
  // The stop control; safe in a signal handler (it only sets flags).
  static void SvcCtrlHandler(int control);
  // Reports the record (to the debug stream; systemd follows the process itself).
  static bool ReportSvcStatus(int state, int win32ExitCode, int waitHint);
  static const Status& GetStatus();

  // Whether the stop control arrived and was not handled yet.
  static bool IsStopRequested();
};

// The finished test of the service form: true once the process monitor has finished; while it is
// quitting nothing changes; otherwise a stop control makes it quit.
bool IsWatchdogServiceFinished();

// The program's entry (main() calls it): the command words, else the service or the desktop form.
int WatchdogMain(int argumentCount, const char* const* arguments);
