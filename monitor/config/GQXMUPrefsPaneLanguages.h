#pragma once

#include <cstdint>
#include <string>

#include "monitor/config/GQXMUPrefsPane.h"

class GauSecurePopup;
class NimUIPanePopup;

// The "Languages" page: the server's default language (lockable) and this user's viewing language
// (effective at the monitor's next start; it stays usable under the settings lock).
class GQXMUPrefsPaneLanguages : public GQXMUPrefsPane {
 public:
  GQXMUPrefsPaneLanguages(const std::u16string& title, NimUIPane* parent, uint32_t id,
                          const NimUIDescriptionEntry* description);
  ~GQXMUPrefsPaneLanguages() override;

  using GQXMUPrefsPane::Update;
  void Update(GSubject* subject, int event) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  GauSecurePopup* GetDefaultLanguagePopup() const { return mDefaultLanguage; }
  NimUIPanePopup* GetViewingLanguagePopup() const { return mViewingLanguage; }

 private:
  GauSecurePopup* mDefaultLanguage;
  NimUIPanePopup* mViewingLanguage;
};
