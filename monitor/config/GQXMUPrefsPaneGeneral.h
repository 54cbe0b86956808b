#pragma once

#include <cstdint>
#include <string>

#include "monitor/config/GQXMUPrefsPane.h"

class GauSecurePopup;
class NimUIPaneButton;
class NimUIPaneCheckBox;
class NimUIPanePopup;

// The "General" page: the server's default measurement unit (lockable), this user's viewing unit,
// and this user's confirmation messages (both stay usable under the settings lock).
class GQXMUPrefsPaneGeneral : public GQXMUPrefsPane {
 public:
  GQXMUPrefsPaneGeneral(const std::u16string& title, NimUIPane* parent, uint32_t id,
                        const NimUIDescriptionEntry* description);
  ~GQXMUPrefsPaneGeneral() override;

  using GQXMUPrefsPane::Update;
  void Update(GSubject* subject, int event) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  NimUIPanePopup* GetViewingUnitsPopup() const { return mViewingUnits; }
  GauSecurePopup* GetDefaultUnitsPopup() const { return mDefaultUnits; }
  NimUIPaneCheckBox* GetWarningsCheckBox() const { return mWarnings; }
  NimUIPaneButton* GetResetButton() const { return mReset; }

 private:
  NimUIPanePopup* mViewingUnits;
  GauSecurePopup* mDefaultUnits;
  NimUIPaneCheckBox* mWarnings;
  NimUIPaneButton* mReset;
};
