#pragma once

#include <cstdint>
#include <string>

#include "monitor/config/GQXMUPrefsPane.h"

class GauSecureCheckBox;
class GauSecurePopup;
class NimUIPaneCheckBox;
class NimUIPaneImage;
class NimUIPanePopup;
class NimUIPaneStaticText;

// The "Updates" page: how often the server looks for application updates and how an update found
// is announced: by a mail to the administrator (server preferences, lockable) and by a notice in
// this monitor (this user's preferences, usable under the settings lock). A warning below tells
// when the e-mail page lacks the SMTP server or the administrator's address.
class GQXMUPrefsPaneUpdates : public GQXMUPrefsPane {
 public:
  GQXMUPrefsPaneUpdates(const std::u16string& title, NimUIPane* parent, uint32_t id,
                        const NimUIDescriptionEntry* description);
  ~GQXMUPrefsPaneUpdates() override;

  using GQXMUPrefsPane::Update;
  void Update(GSubject* subject, int event) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  GauSecurePopup* GetCheckFrequencyPopup() const { return mCheckFrequency; }
  GauSecureCheckBox* GetMailCheckBox() const { return mMail; }
  GauSecurePopup* GetMailFrequencyPopup() const { return mMailFrequency; }
  NimUIPaneCheckBox* GetNoticeCheckBox() const { return mNotice; }
  NimUIPanePopup* GetReminderPopup() const { return mReminder; }
  NimUIPaneImage* GetWarningImage() const { return mWarningImage; }
  NimUIPaneStaticText* GetWarningLine(int32_t line) const { return line == 0 ? mWarning1 : mWarning2; }

 private:
  void ApplyEnabling();
  void ApplyWarnings();

  GauSecurePopup* mCheckFrequency;
  GauSecureCheckBox* mMail;
  GauSecurePopup* mMailFrequency;
  NimUIPaneCheckBox* mNotice;
  NimUIPanePopup* mReminder;
  NimUIPaneImage* mWarningImage;
  NimUIPaneStaticText* mWarning1;
  NimUIPaneStaticText* mWarning2;
};
