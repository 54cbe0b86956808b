#pragma once

#include "common/settings/GQXCPreferences.h"
#include "engine/GQXEOldPrefsFile.h"
#include "engine/GQXEUpgradeSettings.h"

class GPathName;
template <class T>
class GTable;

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

  static constexpr int32_t kAllFileTypes = 15;

  // The four colour spaces in the order the old files number and name them.
  struct ProfileRole {
    const char* mName;
    GQXEProfileGetter mGetSource;
    GQXEProfileGetter mGetTarget;
    void (GQXCPreferences::*mSetSource)(const GPathName&, int32_t);
    void (GQXCPreferences::*mSetTarget)(const GPathName&, int32_t);
  };
  static const ProfileRole kRoles[4];

  // An absent flag is not written; "true" writes "true", any other text "false".
  static int32_t MonitorFlag(const GQXEOldPrefsFile& file, const char* key);
  // The existing folders of the numbered keys, then the system preferences' own folder.
  static void ExistingFolders(const GQXEOldPrefsFile& file, const char* countKey, const char* prefix,
                              const char* ownFolder, GTable<GPathName>& out);

  GQXEOldPrefsFile mSystem;
  GQXEOldPrefsFile mUser;
  GQXCPreferences mCollected;

 private:
  const char* mMarker;
};

// The rendering intent of an old text: "Perceptual" 90004, "Saturation" 90003,
// "AbsoluteColorimetric" 90002, "RelativeColorimetric" 90001, anything else 90000.
int32_t GQXEOldRenderingIntent(const GString& text);
