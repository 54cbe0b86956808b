#pragma once

#include <cstdint>

#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

class NimUIPaneCheckBox;
class NimUIPaneStaticText;
class NimUIPaneYesNo;
class NimUIWindow;

// The question before the watchdog quits. Mode 0 asks at the monitor's exit whether the server
// should keep processing files ("Yes" keeps it, "No" quits the watchdog); mode 1 confirms the
// Quit WatchDog command ("Yes" quits, "Cancel" does nothing). "Don't ask again" stores the answer.
class GQXMUQuitWatchdog : public GauWindow {
 public:
  static constexpr uint32_t kAttributes = 0x1308;
  static constexpr uint32_t kCheckBoxID = NimSys::FourCharCode("dnaa");
  // eAtSessionEnd: the session ends (a termination request) and nobody is there to answer: the
  // stored choice decides, and without one the server keeps running.
  enum Mode : int { eAtExit = 0, eFromMenu = 1, eAtSessionEnd = 2 };

  // Placed for the given window (null: the screen).
  GQXMUQuitWatchdog(NimUIWindow* window, int mode);

  // Runs the dialog modally; true when the watchdog is to quit.
  bool Run();
  // Whether the user went back (Escape) instead of answering: the monitor does not quit then.
  // The close box answers as before, and the program's quit (a termination request while the
  // question stands) is no going back.
  bool WentBack() const { return WasDismissed(); }

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  NimUIPaneCheckBox* GetCheckBox() const { return mCheckBox; }
  NimUIPaneYesNo* GetButtons() const { return mButtons; }

 private:
  void Answer(int choice);

  int mMode;
  NimUIWindow* mPlacement;
  NimUIPaneYesNo* mButtons = nullptr;
  NimUIPaneCheckBox* mCheckBox = nullptr;
  bool mConfirmed = false;
};

// Command 14 chosen (mode 1, the main window) or the monitor leaving while the watchdog runs
// (mode 0, no window): asks as the preferences say, then quits the watchdog and waits for it.
// Other modes do nothing. False when the user went back from the question at the monitor's exit:
// the monitor stays.
bool QuitWatchdogFlow(NimUIWindow* window, int mode);
// Asks the watchdog to quit and shows the waiting dialog until it is gone; nothing is shown when
// the call fails.
void QuitWatchdogAndWait();
