#pragma once

#include "engine/GQXEUpgradePrefsBase.h"

// Version 3: "QuarrixServer.sprefs" and "QuarrixServer.uprefs", keys that are numbers.
class UpgradeOldPrefsRecord : public GQXEUpgradePrefsBase {
 public:
  UpgradeOldPrefsRecord(const GPathName& systemFile, const GPathName& userFile);

 protected:
  void Collect() override;

 private:
  void CollectColorManagement();
  void CollectMonitorLists();
};
