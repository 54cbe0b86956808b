/*
 * Converts the hot folders of one earlier generation into current definitions. Convert is the
 * driver: a subclass supplies the number of entries through Count and fills one definition at a
 * time through Read, with kProfiles and RelocatedLayout at hand. Convert then sets the values that
 * do not vary by entry and adds the result to the engine's hot folders. The marks are checked
 * before the loop and written after it.
 */
#include "engine/GQXEOldHotFolders.h"

#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCPreferences.h"
#include "engine/GQXEHotFolders.h"

namespace {

constexpr int kSystemPrefsFolder = 33;

// An absent key, a malformed number and 0 give false, so Convert then stores optimisation 1 and
// not 2.
bool ReadNoOptimisation(const GPathName& userFile) {
  GQXEOldPrefsFile user(userFile);
  return user.Contains("Server", 110) && user.Integer("Server", 110) != 0;
}

}  // namespace

// A row ties the stem of an old key to the current preference getter and the definition setter of
// the same profile; the three must agree, or one profile would land in another's place.
const GQXEOldHotFolders::Profile GQXEOldHotFolders::kProfiles[8] = {
    {"Source_Gray", &GQXCPreferences::GetColorManagementSourceGray, &GQXCDataBasic::SetColorManagementSourceGray},
    {"Target_Gray", &GQXCPreferences::GetColorManagementTargetGray, &GQXCDataBasic::SetColorManagementTargetGray},
    {"Source_RGB", &GQXCPreferences::GetColorManagementSourceRGB, &GQXCDataBasic::SetColorManagementSourceRGB},
    {"Target_RGB", &GQXCPreferences::GetColorManagementTargetRGB, &GQXCDataBasic::SetColorManagementTargetRGB},
    {"Source_CMYK", &GQXCPreferences::GetColorManagementSourceCMYK, &GQXCDataBasic::SetColorManagementSourceCMYK},
    {"Target_CMYK", &GQXCPreferences::GetColorManagementTargetCMYK, &GQXCDataBasic::SetColorManagementTargetCMYK},
    {"Source_Lab", &GQXCPreferences::GetColorManagementSourceLab, &GQXCDataBasic::SetColorManagementSourceLab},
    {"Target_Lab", &GQXCPreferences::GetColorManagementTargetLab, &GQXCDataBasic::SetColorManagementTargetLab},
};

GPathName GQXEOldHotFolders::RelocatedLayout(const GPathName& stored) {
  if (stored.IsEmpty() || !stored.IsAbsolute()) return GPathName();
  GPathName oldFolder(GGetSpecialFolderPath(kSystemPrefsFolder), GString("Report Templates"));
  oldFolder.AppendString(GString("Quarrix Server"));
  GPathName relative;
  try {
    relative = stored.MakeRelative(oldFolder);
  } catch (const GException&) {
    return GPathName();
  }
  // Below the old templates folder the relative part is kept, so "A/b" there is looked for as
  // "A/b" under the current folder.
  if (!stored.IsUnder(oldFolder)) return stored;
  GPathName current(GGetSpecialFolderPath(kResourcesFolder), GString("Report Templates"));
  current.Append(relative);
  return GFileExists(current) ? current : stored;
}

GQXEOldHotFolders::GQXEOldHotFolders(const GPathName& systemFile, const GPathName& userFile, const char* marker)
    : mSystem(systemFile), mNoOptimisation(ReadNoOptimisation(userFile)), mMarker(marker) {}

GQXEOldHotFolders::~GQXEOldHotFolders() = default;

void GQXEOldHotFolders::Convert() {
  if (!mSystem.Exists()) return;
  const bool done = mSystem.Flag(kGroup, mMarker) ||
                    GPrefs::GetValueAt(GPrefs::kSystemLevel, GBuffer(kGroup), GBuffer(mMarker)) == GString("true");
  if (!done) {
    const int32_t count = Count();
    for (int32_t index = 0; index < count; ++index) {
      GQXCDataExtended definition;
      Read(index, definition);
      definition.SetSubFolderHandling(0);
      definition.SetOptimisation(mNoOptimisation ? 2 : 1);
      GString id;
      GQXEHotFolders::AddHotFolder(definition, id);
    }
  }
  // Both marks are written even when nothing was converted, so a generation marked in one place
  // gets the other mark as well.
  mSystem.Set(kGroup, mMarker, GString("true"));
  // A restored old file must not bring the folders back a second time.
  if (GPrefs::GetLevel(GPrefs::kSystemLevel) != nullptr)
    GPrefs::SetString(GPrefs::kSystemLevel, GBuffer(kGroup), GBuffer(mMarker), GString("true"));
  mSystem.Save();
}
