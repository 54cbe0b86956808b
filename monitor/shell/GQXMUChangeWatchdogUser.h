#pragma once

#include <cstdint>

#include "monitor/shell/GQXMUToolObserver.h"
#include "monitor/shell/GQXMUWatchdogWaitWindow.h"

// Restart WatchDog (command 15) and Change WatchDog User (command 16).
class ChangeWDUserMenuObserver : public GQXMUToolObserver {
 public:
  static constexpr int kRestartCommand = 15;
  static constexpr int kChangeUserCommand = 16;

  // The watchdog state word as start-up read it (GetWatchdogState).
  explicit ChangeWDUserMenuObserver(int watchdogState);
  ~ChangeWDUserMenuObserver() override;

  void Update(GSubject* subject, int event) override;
};

// The process's observer; the setter deletes the one it replaces.
ChangeWDUserMenuObserver* GetChangeWDUserMenuObserver();
void SetChangeWDUserMenuObserver(ChangeWDUserMenuObserver* observer);

// Asks the watchdog to restart every process and shows their return; nothing is shown when the
// call fails.
void RestartFlow();
// Makes the watchdog run for this monitor's user (asking first), or offers to register and start
// a watchdog that does not answer.
void ChangeUserFlow();
// The flow for a watchdog that does not answer: register it as this user's login item, or only
// start it.
void RegistrationFlow(int titleID);

// Follows the restart of the server's processes.
class WaitingDialog : public GQXMUWatchdogWaitWindow {
 public:
  WaitingDialog();
  void Update(GSubject* subject, int event) override;

 private:
  void UpdateStatus(bool forced);
};

// Quits a watchdog that runs for another account, waits about a minute once it is gone, then
// registers and starts it for the current user and waits until every component is back.
class QuitAndChangeWatchdogUserDialog : public GQXMUWatchdogWaitWindow {
 public:
  enum State : int {
    eWaitingForWatchdog = 1,
    eAskingToQuit = 2,
    eQuitRequested = 3,
    eWatchdogGone = 4,
    eRestarting = 5,
    eFinished = 6,
  };
  static constexpr double kListedLimitSeconds = 5.0;
  static constexpr double kWaitStepSeconds = 6.0;
  static constexpr int kWaitSteps = 10;
  // The clock the dialog measures its waits on, in seconds (tests set their own; null: the
  // system's monotonic clock).
  using Clock = double (*)();
  static void SetClock(Clock clock);

  explicit QuitAndChangeWatchdogUserDialog(bool removeFromLoginItems);
  ~QuitAndChangeWatchdogUserDialog() override;

  bool GetResult() const { return mResult; }
  int GetState() const { return mState; }
  int GetWaitCount() const { return mWaitCount; }

  void Update(GSubject* subject, int event) override;
  // The framework's idle turn (the window's repeater).
  void RepeaterTick() override;

 private:
  void RequestQuit();
  void UpdateStatus();
  void Finish(bool result);
  static double Now();

  bool mRemoveFromLoginItems;
  int mState = eWaitingForWatchdog;
  double mListedSince = 0;
  double mWaitSince = 0;
  int mWaitCount = 0;
  bool mResult = false;
};
