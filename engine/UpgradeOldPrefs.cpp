/*
 * Carries the version 4 preferences over into mCollected. Collect goes through the system and user
 * preferences and sets a value when its key is present, so a missing key leaves what mCollected
 * already holds. Color management builds its key names from an object kind and a profile role,
 * while the monitor folders bypass mCollected and go to WriteOldServerSettings. The steps that
 * version 3 shares come from the base class.
 */
#include "engine/UpgradeOldPrefs.h"

#include <string>

#include "base/container/GTable.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "engine/GQXEGlobals.h"
#include "engine/GQXEPreferences.h"
#include "engine/GQXEUpgradeSettings.h"

UpgradeOldPrefs::UpgradeOldPrefs(const GPathName& systemFile, const GPathName& userFile)
    : GQXEUpgradePrefsBase(systemFile, userFile, "Converted4") {}

void UpgradeOldPrefs::Collect() {
  if (mSystem.Contains("Server", "TempProcessingFolder"))
    mCollected.SetTempProcessingFolder(mSystem.Path("Server", "TempProcessingFolder"));
  if (mSystem.Contains("Server", "QuarantineBaseFolder"))
    mCollected.SetQuarantineBaseFolder(mSystem.Path("Server", "QuarantineBaseFolder"));
  if (mSystem.Contains("Server", "LogFolder")) mCollected.SetLogFolder(mSystem.Path("Server", "LogFolder"));
  if (mSystem.Contains("Server", "MeasurementUnit"))
    mCollected.SetMeasurementUnit(mSystem.Integer("Server", "MeasurementUnit"));
  // An empty language counts as a missing one. This key and 106 below are still numbers, the same
  // ones that the version 3 upgrade reads.
  if (mSystem.Contains("General", 1) && !mSystem.Text("General", 1).IsEmpty())
    mCollected.SetLanguage(mSystem.Text("General", 1));
  if (mUser.Contains("Server", 106)) mCollected.SetFoldersTimeCheck(mUser.Integer("Server", 106));
  CollectCleanUp(false);
  CollectFontFolders();
  CollectColorManagement();
  CollectSmtp();
  // User information is taken from the system preferences here; the version 3 upgrade takes it
  // from the user preferences.
  CollectUserInformation(mSystem);
  CollectMonitorLists();
}

void UpgradeOldPrefs::CollectColorManagement() {
  const char* group = "QuarrixServerColorManagement";
  // With the key present, every text other than exactly "ImageOtherObjects", an empty one
  // included, gives kAllObjectsSame.
  if (mSystem.Contains(group, "CMObjectType"))
    mCollected.SetColorManagementObjectType(
        mSystem.Text(group, "CMObjectType") == GString("ImageOtherObjects") ? kImageOtherObjects : kAllObjectsSame);
  // Each object kind has its own set of keys, told apart by the prefix: a kind with prefix P and a
  // role named N use PEnabled, PSameAsSource, PRenderingIntent, PSource_N and PTarget_N.
  for (const auto& kind : kUpgradeObjectKinds) {
    const std::string prefix(kind.mPrefix);
    const std::string enabled = prefix + "Enabled";
    const std::string same = prefix + "SameAsSource";
    const std::string intent = prefix + "RenderingIntent";
    if (mSystem.Contains(group, enabled.c_str()))
      mCollected.SetColorManagementEnabled(mSystem.Flag(group, enabled.c_str()), kind.mKind);
    if (mSystem.Contains(group, same.c_str()))
      mCollected.SetColorManagementSameAsSource(mSystem.Flag(group, same.c_str()), kind.mKind);
    // The old preferences hold the intent as text, so it is translated before it is stored.
    if (mSystem.Contains(group, intent.c_str()))
      mCollected.SetColorManagementRenderingIntent(GQXEOldRenderingIntent(mSystem.Text(group, intent.c_str())),
                                                   kind.mKind);
    // The role table supplies the getter and setter as member pointers, so one loop body serves
    // all roles. Source and target are tested apart: one may be present without the other.
    for (const ProfileRole& r : kRoles) {
      const std::string source = prefix + "Source_" + r.mName;
      const std::string target = prefix + "Target_" + r.mName;
      GPathName path;
      if (mSystem.Contains(group, source.c_str())) {
        ResolveDefaultCMYKProfile(mSystem, group, source.c_str(), r.mGetSource, kind.mKind, path);
        (mCollected.*r.mSetSource)(path, kind.mKind);
      }
      if (mSystem.Contains(group, target.c_str())) {
        ResolveDefaultCMYKProfile(mSystem, group, target.c_str(), r.mGetTarget, kind.mKind, path);
        (mCollected.*r.mSetTarget)(path, kind.mKind);
      }
    }
  }
}

void UpgradeOldPrefs::CollectMonitorLists() {
  GTable<GPathName> profiles;
  GTable<GPathName> actions;
  ExistingFolders(mSystem, "NumberOfProfileFolders", "ProfileFolder", "PDF Profiles", profiles);
  ExistingFolders(mSystem, "NumberOfActionsFolders", "ActionsFolder", "Action Lists", actions);
  // The arguments go by position: local before additional, profiles before actions, and the two
  // folder tables in that same order.
  WriteOldServerSettings(MonitorFlag(mSystem, "ShowLocalProfiles"), MonitorFlag(mSystem, "ShowAdditionalProfiles"),
                         MonitorFlag(mSystem, "ShowLocalActions"), MonitorFlag(mSystem, "ShowAdditionalActions"),
                         profiles, actions);
}
