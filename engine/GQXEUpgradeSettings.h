#pragma once

#include <cstdint>

#include "base/path/GPathName.h"
#include "common/settings/GQXCColorManagementSettings.h"

class GQXCDataBasic;
class GQXCDataExtended;
class GQXCPreferences;
class GQXEOldPrefsFile;
class GString;
template <class T>
class GTable;

// The field mappings of the upgrade from earlier server versions.

// The colour settings' kinds of objects and object types, under the names the old files' readers use.
constexpr int32_t kImageObjects = GQXCColorManagementSettings::kImageData;
constexpr int32_t kOtherObjects = GQXCColorManagementSettings::kOtherData;
constexpr int32_t kAllObjectsSame = GQXCColorManagementSettings::kAllObjectsSame;
constexpr int32_t kImageOtherObjects = GQXCColorManagementSettings::kImageOtherObjects;

// The old files' key prefix of each kind of objects with its own colour settings.
struct GQXEUpgradeObjectKind {
  const char* mPrefix;
  int32_t mKind;
};
constexpr GQXEUpgradeObjectKind kUpgradeObjectKinds[2] = {{"Image_", kImageObjects}, {"Other_", kOtherObjects}};

// The old success flag also covers fixed documents, the warning flag non-critical failures, the
// error flag critical failures and non-PDF files.
void SetFolderBehaviourFlags(bool success, bool warning, bool error, const GString& name, const GString& address,
                             GQXCDataBasic& definition);

// The old folders: success output, log, original; error output, log, original; the third set's
// output, log, original; the non-PDF log and original folders and the input folder.
// Warning mode 0 (and any unknown mode) gives the warning, fix and non-critical-failure folders
// the success set; 1 the error set and 2 the third set, both with the custom behaviour.
void SetUpgradedFolderPaths(const GPathName (&oldFolders)[12], int32_t warningMode, GQXCDataExtended& definition);

// A getter of one colour profile of the engine preferences, for a kind of objects.
using GQXEProfileGetter = const GPathName& (GQXCPreferences::*)(int32_t dataType) const;
// The profile path of the old key: an empty value takes the engine preferences' profile of the
// same role; one of the generic profiles of an earlier installation (a file named "Generic
// Corvane ..." in a folder "ICC") is taken from the current resource folder's "ICC" instead.
void ResolveDefaultCMYKProfile(const GQXEOldPrefsFile& file, const char* group, const char* key,
                               GQXEProfileGetter getter, int32_t dataType, GPathName& outPath);
// The same for a path text that is already read.
void ResolveDefaultCMYKProfile(const GString& stored, GQXEProfileGetter getter, int32_t dataType, GPathName& outPath);

// Writes the monitor's options of the earlier versions into "QuarrixServerConverted.sprefs" of
// the server's data folder. Each flag is 1 (not set, nothing written), 0 ("false") or other
// ("true"); an empty list writes nothing.
void WriteOldServerSettings(int32_t showLocalProfiles, int32_t showAdditionalProfiles, int32_t showLocalActions,
                            int32_t showAdditionalActions, const GTable<GPathName>& profileFolders,
                            const GTable<GPathName>& actionFolders);

// The text of a list of paths as one preference value: "#BEGINTABLE", one quoted path per line,
// "#ENDTABLE".
GString GQXEPathTableText(const GTable<GPathName>& paths);
