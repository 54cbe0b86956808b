#pragma once

#include "monitor/shell/GQXMUToolObserver.h"

class NimUIWindow;

// Keeps the Quit WatchDog command (14) enabled exactly while the watchdog runs, and runs the quit
// flow for the main window when the command is chosen.
class QuitWatchdogMenuObserver : public GQXMUToolObserver {
 public:
  static constexpr int kQuitWatchdogCommand = 14;

  explicit QuitWatchdogMenuObserver(NimUIWindow* mainWindow);
  ~QuitWatchdogMenuObserver() override;

  void Update(GSubject* subject, int event) override;

 private:
  NimUIWindow* mMainWindow;
};

// The process's observer; the setter deletes the one it replaces.
QuitWatchdogMenuObserver* GetQuitWatchdogMenuObserver();
void SetQuitWatchdogMenuObserver(QuitWatchdogMenuObserver* observer);
