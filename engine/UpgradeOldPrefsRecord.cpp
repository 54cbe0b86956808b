/*
 * Carries the version 3 preferences, whose keys are numbers, over into mCollected. This layout has
 * one set of color profiles and one list of monitor folders where version 4 has several, so a
 * single old value is often written to two new places: to image and other objects alike, or to
 * both profiles and actions. Values whose keys are missing are mostly left as mCollected has them.
 */
#include "engine/UpgradeOldPrefsRecord.h"

#include <string>

#include "base/container/GTable.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "engine/GQXEGlobals.h"
#include "engine/GQXEPreferences.h"
#include "engine/GQXEUpgradeSettings.h"

UpgradeOldPrefsRecord::UpgradeOldPrefsRecord(const GPathName& systemFile, const GPathName& userFile)
    : GQXEUpgradePrefsBase(systemFile, userFile, "Converted") {}

void UpgradeOldPrefsRecord::Collect() {
  if (mSystem.Contains("Server", 150) && !mSystem.Text("Server", 150).IsEmpty())
    mCollected.SetTempProcessingFolder(mSystem.Path("Server", 150));
  if (mUser.Contains("General", 2)) mCollected.SetMeasurementUnit(mUser.Integer("General", 2));
  if (mSystem.Contains("General", 1) && !mSystem.Text("General", 1).IsEmpty())
    mCollected.SetLanguage(mSystem.Text("General", 1));
  if (mUser.Contains("Server", 106)) mCollected.SetFoldersTimeCheck(mUser.Integer("Server", 106));
  CollectCleanUp(true);
  CollectFontFolders();
  CollectColorManagement();
  CollectSmtp();
  CollectUserInformation(mUser);
  CollectMonitorLists();
}

// The object type is set without looking at any key, since these keys make no difference between
// object kinds.
void UpgradeOldPrefsRecord::CollectColorManagement() {
  const char* group = "QuarrixServerColorManagement";
  mCollected.SetColorManagementObjectType(kAllObjectsSame);
  for (int role = 0; role < 4; ++role) {
    const ProfileRole& r = kRoles[role];
    // Sources and targets alternate from key 2 on: role 0 reads 2 and 3, role 3 reads 8 and 9. Key
    // 1 is the enabled flag.
    const int sourceKey = 2 + 2 * role;
    GPathName path;
    if (mSystem.Contains(group, sourceKey)) {
      ResolveDefaultCMYKProfile(mSystem.Text(group, sourceKey), r.mGetSource, kImageObjects, path);
      (mCollected.*r.mSetSource)(path, kImageObjects);
      (mCollected.*r.mSetSource)(path, kOtherObjects);
    }
    if (mSystem.Contains(group, sourceKey + 1)) {
      ResolveDefaultCMYKProfile(mSystem.Text(group, sourceKey + 1), r.mGetTarget, kImageObjects, path);
      (mCollected.*r.mSetTarget)(path, kImageObjects);
      (mCollected.*r.mSetTarget)(path, kOtherObjects);
    }
  }
  // Derived, not read: true when source and target agree for every role, so one differing role
  // makes it false. It compares what mCollected holds and therefore has to come after the loop
  // that fills in the profiles.
  bool same = true;
  for (const ProfileRole& r : kRoles)
    same = same && (mCollected.*r.mGetSource)(kImageObjects) == (mCollected.*r.mGetTarget)(kImageObjects);
  mCollected.SetColorManagementSameAsSource(same, kImageObjects);
  mCollected.SetColorManagementSameAsSource(same, kOtherObjects);
  if (mSystem.Contains(group, 1) && !mSystem.Text(group, 1).IsEmpty())
    mCollected.SetColorManagementEnabled(mSystem.Integer(group, 1) != 0, kImageObjects);
}

void UpgradeOldPrefsRecord::CollectMonitorLists() {
  const char* group = "ActionProfileFolders";
  // Without the count key nothing is written at all; a count of 0 still writes, with empty lists.
  if (!mSystem.Contains(group, 1)) return;
  const int32_t count = mSystem.Count(group, 1);
  GTable<GPathName> folders;
  // The folders lie at consecutive keys from 100: a count of 3 reads 100, 101 and 102.
  for (int32_t i = 0; i < count; ++i) folders.Append(mSystem.Path(group, 100 + i));
  const int32_t show = count > 0 ? 2 : 0;
  WriteOldServerSettings(1, show, 1, show, folders, folders);
}
