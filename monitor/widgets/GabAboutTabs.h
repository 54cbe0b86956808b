#pragma once

#include "gui/control/NimUIPaneTabs.h"

class GabAboutTab;
class GabCopyrightsTab;
class GabSupportInfoTab;

// The tabs of the about box: "About", "Copyrights" and "Support Info". Selecting the support
// tab builds its report the first time.
class GabAboutTabs : public NimUIPaneTabs {
 public:
  static constexpr int32_t kAboutPage = 0;
  static constexpr int32_t kCopyrightsPage = 1;
  static constexpr int32_t kSupportPage = 2;

  explicit GabAboutTabs(NimUIPane* superPane);

  GabSupportInfoTab* GetSupportInfoTab() const { return mSupportInfoTab; }

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

 private:
  GabAboutTab* mAboutTab;
  GabCopyrightsTab* mCopyrightsTab;
  GabSupportInfoTab* mSupportInfoTab;
};
