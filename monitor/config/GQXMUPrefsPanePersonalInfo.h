#pragma once

#include <cstdint>
#include <string>

#include "monitor/config/GQXMUPrefsPane.h"

class GcvPersonalInfoTabs;

// The "Personal Info" page: the eleven texts of the user information, which the server uses as the
// sender data of its notification mails.
class GQXMUPrefsPanePersonalInfo : public GQXMUPrefsPane {
 public:
  GQXMUPrefsPanePersonalInfo(const std::u16string& title, NimUIPane* parent, uint32_t id,
                             const NimUIDescriptionEntry* description);
  ~GQXMUPrefsPanePersonalInfo() override;

  using GQXMUPrefsPane::Update;
  void Update(GSubject* subject, int event) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  GcvPersonalInfoTabs* GetTabs() const { return mTabs; }

 private:
  GcvPersonalInfoTabs* mTabs;
  // Cleared while the page writes the tabs' values into the tool, so that the tool's events do
  // not refill the tabs while the user types.
  bool mListening = true;
};
