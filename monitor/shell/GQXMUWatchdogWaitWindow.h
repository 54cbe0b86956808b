#pragma once

#include <cstdint>
#include <memory>

#include "base/signal/GObserver.h"
#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

class GString;
class NimUIApplicationModalLoop;
class NimUIPaneButton;
class NimUIPaneProgressBar;
class NimUIPaneStaticText;
template <class T>
class GTable;

// The position of a watchdog dialog's progress bar for count steps of an expected maximum, 0.0 to
// 0.99: quick at first, slower near the end, and never full while more steps come than expected.
double GaugeValue(int maximum, int count);

// The status line of the watchdog for a text id ("%1" the names joined by ", ", "%2" "is" or
// "are").
void WatchdogStatusText(int textID, const GTable<GString>& names, GString& text);

// The common frame of the dialogs that wait for the watchdog: a word-wrapped status text, a
// progress bar and a "Force Quit" button that makes the watchdog end its processes at once. The
// dialog watches the component status tool while it is shown and closes itself when the flow it
// follows is over; it never closes on a time-out of its own.
class GQXMUWatchdogWaitWindow : public GauWindow, public GObserver {
 public:
  static constexpr uint32_t kAttributes = 0x1308;
  static constexpr uint32_t kForceQuitID = NimSys::FourCharCode("fqui");

  // The title by string id.
  explicit GQXMUWatchdogWaitWindow(int titleID);
  // Detaches from the component status tool.
  ~GQXMUWatchdogWaitWindow() override;

  // Centres the dialog and runs it modally until it closes.
  void RunModal();

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  NimUIPaneStaticText* GetStatusPane() const { return mStatus; }
  NimUIPaneButton* GetForceQuitButton() const { return mForceQuit; }
  int GetGaugeMaximum() const { return mMaximum; }
  // The bar's value as last set.
  double GetGaugePosition() const { return mPosition; }

 protected:
  void AttachToStatusTool();
  void SetStatus(const GString& text);
  void SetGauge(double value);
  // Closes the dialog once; a second request does nothing.
  void CloseOnce();

  int mMaximum = 0;
  int mCount = 0;

 private:
  NimUIPaneStaticText* mStatus = nullptr;
  NimUIPaneProgressBar* mProgress = nullptr;
  NimUIPaneButton* mForceQuit = nullptr;
  bool mAttached = false;
  bool mClosed = false;
  double mPosition = 1.0;
};
