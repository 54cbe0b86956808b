#pragma once

#include "common/settings/GQXCPreferences.h"
#include "engine/GQXEOldPrefsFile.h"

class GPathName;

// The conversion of one earlier generation's server preferences: the keys the old system and
// user files hold are collected into a default GQXCPreferences, which the engine's preferences
// then take over as a whole, so a setting the old files lack gets the current default. The old
// system file is marked as converted, and a marked file is not converted again.
class GQXEUpgradePrefsBase {
 public:
  GQXEUpgradePrefsBase(const GPathName& systemFile, const GPathName& userFile, const char* marker);
  virtual ~GQXEUpgradePrefsBase();
  GQXEUpgradePrefsBase(const GQXEUpgradePrefsBase&) = delete;
  GQXEUpgradePrefsBase& operator=(const GQXEUpgradePrefsBase&) = delete;

  // Nothing without the old system file; errors of the preference stores propagate.
  void Convert();
  const GQXCPreferences& GetCollected() const { return mCollected; }

 protected:
  virtual void Collect() = 0;
  void CollectCleanUp(bool withOldMegabytes);
  void CollectFontFolders();
  void CollectSmtp();
  void CollectUserInformation(const GQXEOldPrefsFile& file);

  GQXEOldPrefsFile mSystem;
  GQXEOldPrefsFile mUser;
  GQXCPreferences mCollected;

 private:
  const char* mMarker;
};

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

// The rendering intent of an old text: "Perceptual" 90004, "Saturation" 90003,
// "AbsoluteColorimetric" 90002, "RelativeColorimetric" 90001, anything else 90000.
int32_t GQXEOldRenderingIntent(const GString& text);
