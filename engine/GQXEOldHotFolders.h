#pragma once

#include <cstdint>

#include "engine/GQXEOldPrefsFile.h"
#include "engine/GQXEUpgradeSettings.h"

class GQXCDataBasic;
class GQXCDataExtended;

// The conversion of one earlier generation's hot folder definitions (group "HotFolders" of its
// system file) into current definitions, each added to the engine's hot folders. The old file
// and the engine's system preferences are marked, and a marked generation is not converted
// again.
class GQXEOldHotFolders {
 public:
  GQXEOldHotFolders(const GPathName& systemFile, const GPathName& userFile, const char* marker);
  virtual ~GQXEOldHotFolders();
  GQXEOldHotFolders(const GQXEOldHotFolders&) = delete;
  GQXEOldHotFolders& operator=(const GQXEOldHotFolders&) = delete;

  // Nothing without the old system file; errors of the preference stores propagate.
  void Convert();

 protected:
  virtual int32_t Count() const = 0;
  virtual void Read(int32_t index, GQXCDataExtended& definition) = 0;

  // The group of the old system file that holds the hot folders.
  static constexpr const char* kGroup = "HotFolders";
  static constexpr int kResourcesFolder = 11;

  // The eight profiles in the order of the old keys: source then target of gray, RGB, CMYK, Lab.
  struct Profile {
    const char* mName;
    GQXEProfileGetter mDefault;
    void (GQXCDataBasic::*mSet)(const GPathName&, int32_t);
  };
  static const Profile kProfiles[8];

  // A shipped layout of the earlier installation is taken from the current resource folder when
  // it is there; a layout outside the old templates folder stays where it is.
  static GPathName RelocatedLayout(const GPathName& stored);

  GQXEOldPrefsFile mSystem;
  // The user file's "Server"/"110": documents were saved without optimisation.
  bool mNoOptimisation;

 private:
  const char* mMarker;
};
