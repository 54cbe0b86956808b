#pragma once

#include <cstdint>
#include <string>

#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

class NimUIPaneImage;
class NimUIPanePopup;
class NimUIPaneStaticText;
class NimUIPaneYesNo;

// The window that shows the answer of an update check: a picture, the headline and the detail,
// the reminder choice when an update was found by a scheduled check, and "Yes" (open the
// download page) and "No".
class GabUpdateCheckDialogImp : public GauWindow {
 public:
  static constexpr uint32_t kAttributes = 0x1308;
  static constexpr uint32_t kWindowID = NimSys::FourCharCode("UCDL");
  // The reminder choices in the popup; the last stops the checks.
  static constexpr int32_t kStopChecking = 4;

  GabUpdateCheckDialogImp(bool upToDate, const std::u16string& headline, const std::u16string& detail, bool manual,
                          int32_t notifyInterval);

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  // Set by "No"; "Yes" and any other close leave it false.
  bool IsDeclined() const { return mDeclined; }
  // Whether the user could choose how to be reminded.
  bool OffersReminders() const;
  NimUIPanePopup* GetReminderPopup() const { return mPopup; }
  NimUIPaneImage* GetImagePane() const { return mImage; }
  NimUIPaneStaticText* GetHeadlineText() const { return mHeadline; }
  NimUIPaneStaticText* GetDetailText() const { return mDetail; }
  NimUIPaneYesNo* GetAnswers() const { return mAnswers; }

 private:
  bool mUpToDate;
  bool mManual;
  bool mDeclined;
  NimUIPaneStaticText* mHeadline;
  NimUIPaneStaticText* mDetail;
  NimUIPaneImage* mImage;
  NimUIPanePopup* mPopup;
  NimUIPaneYesNo* mAnswers;
};
