#pragma once

#include <memory>

#include "watchdog/GQXWRunner.h"

class PQXWTrayLink;

// The watchdog started from a session rather than by the service manager. In a desktop session
// its icon shows in the notification area through the tray program (PQXWTrayLink), whose double
// click and menu choices come back here; without a display it runs as before, without an icon.
// SIGTERM and SIGINT act as the quit message, SIGHUP as the end of the session.
class PQXWPosixDesktopApp : public GQXWRunner {
 public:
  // Menu item ids and the callback message of the icon, kept for a front end.
  static constexpr int kMenuOpenMonitor = 1001;
  static constexpr int kMenuQuit = 1002;
  static constexpr int kTrayMessage = 1025;
  static constexpr int kLeftButtonDoubleClick = 0x203;
  static constexpr int kRightButtonUp = 0x205;

  PQXWPosixDesktopApp();
  ~PQXWPosixDesktopApp() override;

  bool IsFinished() override;

  // A mouse message of the icon: a double click opens the monitor; the menu's choice, given as
  // its item id, is carried out.
  void OnTrayMessage(int mouseMessage);
  void OnMenuChoice(int itemID);
  // Starts the monitor program "QuarrixServer" from the watchdog's own folder, without arguments
  // and without waiting; a failure is logged.
  static void LaunchMonitor();
  // The process monitor quits, under the process lock.
  static void QuitWatchdog();
  // The end of the session: the watchdog quits, and the form ends once every watched process has.
  void OnEndSession();
  // Shows the icon when a display is named and the tray program lies beside the watchdog; the
  // watchdog runs on without one otherwise.
  void StartTray();

 private:
  void HandleTrayActions();

  std::unique_ptr<PQXWTrayLink> mTray;
};

class GException;

// The exit status of a watchdog that could not serve on its port (taken, or no listening socket).
constexpr int kExitCannotServe = 2;

// The desktop form: 0; kExitCannotServe when it could not serve on its port; 1 when another
// exception ended it. The reason is on standard error and in the central log.
int RunDesktopApp(int argumentCount, const char* const* arguments);
// Writes the exception's message on standard error and gives the exit status it means.
int ReportStartFailure(const GException& exception);
// Ends the desktop form's globals; a second call does nothing.
void ShutdownWatchdogGlobals();
