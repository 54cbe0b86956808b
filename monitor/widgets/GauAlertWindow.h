#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/dialog/NimUIAlertWindow.h"

class GauAlertListener;
class NimUIApplicationModalLoop;

// The monitor's alert: a title, a message, an icon and up to four answer buttons (yes, no,
// alternative yes, cancel). Shown for an answer (GauShowAlert) it runs its own modal loop once it
// is on screen; posted (GauPostAlert) it returns at once and reports the answer to its listener
// when it closes.
class GauAlertWindow : public NimUIAlertWindow {
 public:
  // Icon kinds.
  static constexpr int32_t kIconError = 1;
  static constexpr int32_t kIconWarning = 2;
  static constexpr int32_t kIconInformation = 3;
  static constexpr int32_t kIconImage = 4;

  // The yes button always exists ("OK" for an empty text) and is the default button; a no button
  // is the cancel button (Escape); the alternative and cancel buttons exist for non-empty texts.
  // Kind 4 shows the resource manager's image of that name and group; unknown kinds show none.
  GauAlertWindow(uint32_t attributes, const std::u16string& title, const std::u16string& message, int32_t iconKind,
                 const std::u16string& yesText, const std::u16string& noText, const std::u16string& alternativeText,
                 const std::u16string& cancelText, const std::string& imageName, const std::string& imageGroup);
  // A listener still set hears answer 0.
  ~GauAlertWindow() override;

  // Runs the alert's modal loop when it waits for its answer.
  void DidShow() override;
  // The close is the answer: the listener hears it.
  bool QueryClose() override;

  // Replacing a listener tells the old one answer 0 first. Any call ends the waiting: the alert
  // no longer runs a loop of its own.
  void SetListener(GauAlertListener* listener);
  GauAlertListener* GetListener() const { return mListener; }
  bool IsWaiting() const { return mWait; }

  // The window's answer as the alert functions return it: 1 yes, 2 no, 4 cancel, 3 alternative.
  int32_t GetMappedAnswer() const;
  static int32_t MapAnswer(int32_t windowAnswer);

 private:
  friend class GauAlertListener;
  // The listener goes: nothing is reported to it any more.
  void ForgetListener(GauAlertListener* listener);
  void ReportTo(int32_t answer);

  GauAlertListener* mListener;
  bool mWait;
  std::unique_ptr<NimUIApplicationModalLoop> mModalLoop;
};
