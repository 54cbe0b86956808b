/*
 * Runs the upgrade in a fixed order: version 3 files, version 4 files, the library's collections,
 * then the engine's own preference file. Each generation is converted only if its system file
 * exists, preferences before hot folders. The library is started and finalised inside this run,
 * and the repair of the colour engine entries comes last because it edits a file on disk directly.
 */
#include "engine/GQXEUpgrade.h"

#include <memory>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefs.h"
#include "base/prefs/GPrefsFile.h"
#include "base/string/GString.h"
#include "engine/GQXEOldPrefsFile.h"
#include "engine/GQXEPreferences.h"
#include "engine/GQXEUpgradeLibrary.h"
#include "engine/GQXEV3HotFolders.h"
#include "engine/GQXEV4HotFolders.h"
#include "engine/UpgradeOldPrefs.h"
#include "engine/UpgradeOldPrefsRecord.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"

namespace {

constexpr int kSystemPrefsFolder = 33;
constexpr int kUserPrefsFolder = 35;

GPathName OldFile(int folder, const char* name) { return GPathName(GGetSpecialFolderPath(folder), GString(name)); }

// Removes the upgrade's activation queue however the routine ends.
class ScopedQueue {
 public:
  ScopedQueue() { SetActivationQueue(new GQXCActivationQueue(2000)); }
  ~ScopedQueue() { SetActivationQueue(nullptr); }
  ScopedQueue(const ScopedQueue&) = delete;
  ScopedQueue& operator=(const ScopedQueue&) = delete;
};

void OfferCollectionsToLibrary() {
  InitLibraryForUpgrade();
  // A library that did not start is not asked for anything.
  if (!IsLibraryStartedForUpgrade()) return;
  // Each kind is tried whatever became of the one before. A result up to 2000 passes silently,
  // while 2001 would be logged.
  for (int32_t kind : {1, 3}) {
    const int32_t result = GetUpgradeLibrary().ConvertOldCollection(kind);
    if (result > 2000)
      GQXCDebugStream::Get() << "UpgradeFromOlderServers: the library's collection " << kind
                             << " was not converted: " << result << "\n";
  }
}

bool IsEngineName(const GString& text) {
  return text == GString("PlatformEngine") || text == GString("AdobeEngine") || text == GString("LittleCMSEngine");
}

}  // namespace

void RepairEngineTypes(const GPathName& preferenceFile) {
  if (preferenceFile.IsEmpty() || !GFileExists(preferenceFile)) return;
  GQXEOldPrefsFile file(preferenceFile);
  const char* group = "ColorManagement";
  // Both type keys end with one blank, as the files have always spelled them.
  const struct {
    const char* mOverride;
    const char* mType;
  } kinds[2] = {{"Other_Target_Override", "Other_EngineType "}, {"Image_Target_Override", "Image_EngineType "}};
  // With "AdobeEngine" in "Other_Target_Override", that name goes to "Other_EngineType " and the
  // override becomes "false". As "false" is no engine name, a second run finds nothing to move.
  for (const auto& kind : kinds) {
    const GString value = file.Text(group, kind.mOverride);
    if (!IsEngineName(value)) continue;
    file.Set(group, kind.mType, value);
    file.Set(group, kind.mOverride, GString("false"));
    file.Save();
  }
}

void UpgradeFromOlderServers() {
  // Declared first so that the queue is in place for the converters and is removed last, also when
  // one of them throws.
  ScopedQueue queue;
  const GPathName v3System = OldFile(kSystemPrefsFolder, "QuarrixServer.sprefs");
  if (GFileExists(v3System)) {
    const GPathName v3User = OldFile(kUserPrefsFolder, "QuarrixServer.uprefs");
    UpgradeOldPrefsRecord(v3System, v3User).Convert();
    GQXEV3HotFolders(v3System, v3User).Convert();
  }
  // Version 4 comes after version 3, so where both are converted in one run the preferences
  // assigned from version 4 are the ones that stand.
  const GPathName v4System = OldFile(kSystemPrefsFolder, "QuarrixServer4.sprefs");
  if (GFileExists(v4System)) {
    const GPathName v4User = OldFile(kUserPrefsFolder, "QuarrixServer4.uprefs");
    UpgradeOldPrefs(v4System, v4User).Convert();
    GQXEV4HotFolders(v4System, v4User).Convert();
  }
  OfferCollectionsToLibrary();
  FinalizeLibraryForUpgrade();

  // The path has to be fetched before DestroyPreferences below. If the system level is not backed
  // by a file, the cast gives null, the path stays empty and RepairEngineTypes returns at once.
  GPathName current;
  if (const GPrefsFile* file = dynamic_cast<const GPrefsFile*>(GPrefs::GetLevel(GPrefs::kSystemLevel)))
    current = file->GetPath();
  DestroyPreferences();
  // A failed repair is logged and not passed on, so that SetPreferencesFolderName still runs.
  try {
    RepairEngineTypes(current);
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "UpgradeFromOlderServers: the colour engine entries were not repaired: " << exception
                           << "\n";
  } catch (...) {
    GQXCDebugStream::Get() << "UpgradeFromOlderServers: the colour engine entries were not repaired\n";
  }
  SetPreferencesFolderName();
}
