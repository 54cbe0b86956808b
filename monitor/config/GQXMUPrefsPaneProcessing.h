#pragma once

#include <cstdint>
#include <string>

#include "monitor/config/GQXMUPrefsPane.h"

class GauRadioButtonGroup;
class GauSecureCheckBox;
class GauSecureTextField;

// The "Processing" page: files processed at once, the hot folder check interval, how long a new
// file must be stable, history logging with the ages of history and special-event logs (all
// lockable), and what happens to the server when this user quits the monitor (a local choice that
// stays usable under the settings lock).
class GQXMUPrefsPaneProcessing : public GQXMUPrefsPane {
 public:
  enum Field : int32_t { eConcurrent = 0, eInterval, eStable, eHistoryAge, eEventAge, eFieldCount };

  GQXMUPrefsPaneProcessing(const std::u16string& title, NimUIPane* parent, uint32_t id,
                           const NimUIDescriptionEntry* description);
  ~GQXMUPrefsPaneProcessing() override;

  using GQXMUPrefsPane::Update;
  void Update(GSubject* subject, int event) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  GauSecureTextField* GetField(int32_t field) const { return mFields[field]; }
  GauSecureCheckBox* GetHistoryCheckBox() const { return mLogHistory; }
  GauRadioButtonGroup* GetExitGroup() const { return mExitGroup; }

 private:
  GauSecureTextField* mFields[eFieldCount] = {};
  GauSecureCheckBox* mLogHistory;
  GauRadioButtonGroup* mExitGroup;
};
