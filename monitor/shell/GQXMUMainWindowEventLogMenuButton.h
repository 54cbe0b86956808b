#pragma once

#include <string>

#include "base/signal/GReceiver.h"
#include "gui/image/NimUIPaneImageMenuButton.h"

// The button that opens the special-events log ("Last 24 Hours" or "Complete Log") and blinks once
// a second while the history tool has unseen special events.
class GQXMUMainWindowEventLogMenuButton : public NimUIPaneImageMenuButton, public GReceiver<GEmptyMessage> {
 public:
  static constexpr uint32_t kLast24Hours = 0;
  static constexpr uint32_t kCompleteLog = 1;

  GQXMUMainWindowEventLogMenuButton(NimUIPane* superPane, uint32_t id);
  // Leaves signal 101.
  ~GQXMUMainWindowEventLogMenuButton() override;

  // Signal 101: every fifth tick updates the image.
  void Receive(int number, GEmptyMessage& message) override;
  const std::string& GetImageName() const { return mImageName; }

  // The tick counter the process's buttons share (0 to 4).
  static void ResetBlinkCounter();

 private:
  void ShowImage(const char* name);
  void Blink();

  bool mFlashNext = true;
  std::string mImageName;
};
