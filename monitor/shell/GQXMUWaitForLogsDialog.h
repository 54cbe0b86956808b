#pragma once

#include <cstdint>

#include "base/signal/GReceiver.h"
#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

class NimUIPaneButton;
class NimUIPaneProgressBar;
class NimUIWindow;

// Shows how far the history has arrived from the logger while the history view waits for all of
// it; the user may cancel the wait. The history tool keeps receiving either way.
class GQXMUWaitForLogsDialog : public GauWindow, public GReceiver<GEmptyMessage> {
 public:
  static constexpr uint32_t kAttributes = 0x1308;
  static constexpr uint32_t kCancelID = NimSys::FourCharCode("cncl");

  // Centred on the given window (null: the screen).
  explicit GQXMUWaitForLogsDialog(NimUIWindow* window);
  ~GQXMUWaitForLogsDialog() override;

  // Shows the dialog and runs it modally; true unless the user cancelled.
  bool Run();
  bool GetResult() const { return mResult; }

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;
  // Signal 101.
  void Receive(int number, GEmptyMessage& message) override;

  double GetShownFraction() const { return mShown; }

 private:
  void Finish(bool result);

  NimUIWindow* mPlacement;
  NimUIPaneProgressBar* mProgress = nullptr;
  NimUIPaneButton* mCancel = nullptr;
  bool mResult = true;
  bool mSubscribed = false;
  double mShown = 1.0;
};

// True when the history is complete, at once or after waiting; false when the user cancelled.
bool WaitForLogs(NimUIWindow* window);
