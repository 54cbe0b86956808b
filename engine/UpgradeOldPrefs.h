#pragma once

#include "engine/GQXEUpgradePrefsBase.h"

// Version 4: "QuarrixServer4.sprefs" and "QuarrixServer4.uprefs", keys that are names.
class UpgradeOldPrefs : public GQXEUpgradePrefsBase {
 public:
  UpgradeOldPrefs(const GPathName& systemFile, const GPathName& userFile);

 protected:
  void Collect() override;

 private:
  void CollectColorManagement();
  void CollectMonitorLists();
};
