/*
 * Reads the preference files of two earlier server generations and gathers their values in one
 * preferences object, which is then assigned to the running preferences in a single step. Convert
 * is the entry: it checks the marker, calls the generation's Collect and finally marks the old
 * file. The base class holds the collectors for groups both generations store under the same
 * numbered keys, while colour management and the monitor's folder lists differ and are read by
 * each subclass. The folder lists do not pass through the collected object but go straight to
 * WriteOldServerSettings.
 */
#include "engine/GQXEUpgradePrefs.h"

#include <string>

#include "base/container/GTable.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "engine/GQXEGlobals.h"
#include "engine/GQXEPreferences.h"
#include "engine/GQXEUpgradeSettings.h"

namespace {

// The first two numbers select the kind of object a colour setting applies to; the two after them
// are values of the object type setting itself.
constexpr int32_t kImageObjects = 920151;
constexpr int32_t kOtherObjects = 920152;
constexpr int32_t kAllObjectsSame = 920101;
constexpr int32_t kImageOtherObjects = 920102;
constexpr int32_t kAllFileTypes = 15;
constexpr int kSystemPrefsFolder = 33;

using Setter = void (GQXCPreferences::*)(const GPathName&, int32_t);

// The four colour spaces in the order the old files number and name them.
struct ProfileRole {
  const char* mName;
  GQXEProfileGetter mGetSource;
  GQXEProfileGetter mGetTarget;
  Setter mSetSource;
  Setter mSetTarget;
};
// The order must stay as it is, because the version 3 key numbers are computed from the index.
const ProfileRole kRoles[4] = {
    {"Gray", &GQXCPreferences::GetColorManagementSourceGray, &GQXCPreferences::GetColorManagementTargetGray,
     &GQXCPreferences::SetColorManagementSourceGray, &GQXCPreferences::SetColorManagementTargetGray},
    {"RGB", &GQXCPreferences::GetColorManagementSourceRGB, &GQXCPreferences::GetColorManagementTargetRGB,
     &GQXCPreferences::SetColorManagementSourceRGB, &GQXCPreferences::SetColorManagementTargetRGB},
    {"CMYK", &GQXCPreferences::GetColorManagementSourceCMYK, &GQXCPreferences::GetColorManagementTargetCMYK,
     &GQXCPreferences::SetColorManagementSourceCMYK, &GQXCPreferences::SetColorManagementTargetCMYK},
    {"Lab", &GQXCPreferences::GetColorManagementSourceLab, &GQXCPreferences::GetColorManagementTargetLab,
     &GQXCPreferences::SetColorManagementSourceLab, &GQXCPreferences::SetColorManagementTargetLab},
};

// An absent flag is not written; "true" writes "true", any other text "false".
int32_t MonitorFlag(const GQXEOldPrefsFile& file, const char* key) {
  // The result is a code for WriteOldServerSettings: 1 for an absent key, 2 for a true flag, 0 for
  // any other.
  if (!file.Contains("ActionProfileFolders", key)) return 1;
  return file.Flag("ActionProfileFolders", key) ? 2 : 0;
}

// The existing folders of the numbered keys, then the system preferences' own folder.
void ExistingFolders(const GQXEOldPrefsFile& file, const char* countKey, const char* prefix, const char* ownFolder,
                     GTable<GPathName>& out) {
  // The keys run from "ProfileFolder_0" up to the count less one. A gap in the numbering, an empty
  // path or a folder that is gone is skipped without ending the search.
  const int32_t count = file.Count("ActionProfileFolders", countKey);
  for (int32_t i = 0; i < count; ++i) {
    const std::string key = std::string(prefix) + "_" + std::to_string(i);
    if (!file.Contains("ActionProfileFolders", key.c_str())) continue;
    const GPathName folder = file.Path("ActionProfileFolders", key.c_str());
    if (!folder.IsEmpty() && GFolderExists(folder)) out.Append(folder);
  }
  // This folder is not listed in the old file, so it is looked for even when the count is 0.
  const GPathName own(GGetSpecialFolderPath(kSystemPrefsFolder), GString(ownFolder));
  if (GFolderExists(own)) out.Append(own);
}

}  // namespace

int32_t GQXEOldRenderingIntent(const GString& text) {
  if (text == GString("Perceptual")) return 90004;
  if (text == GString("Saturation")) return 90003;
  if (text == GString("AbsoluteColorimetric")) return 90002;
  if (text == GString("RelativeColorimetric")) return 90001;
  return 90000;
}

GQXEUpgradePrefsBase::GQXEUpgradePrefsBase(const GPathName& systemFile, const GPathName& userFile, const char* marker)
    : mSystem(systemFile), mUser(userFile), mMarker(marker) {}

GQXEUpgradePrefsBase::~GQXEUpgradePrefsBase() = default;

void GQXEUpgradePrefsBase::Convert() {
  if (!mSystem.Exists()) return;
  // The marker is looked for in the old file and in the current system preferences, and either one
  // is enough to skip the conversion.
  const bool done = mSystem.Flag("Server", mMarker) ||
                    GPrefs::GetValueAt(GPrefs::kSystemLevel, GBuffer("Server"), GBuffer(mMarker)) == GString("true");
  if (!done) {
    Collect();
    // The engine's own preferences take precedence; the general object is used only when there is
    // no engine one.
    if (GQXEPreferences* engine = GetEnginePreferences()) {
      engine->Assign(mCollected);
    } else if (GQXCPreferences* preferences = GetPreferences()) {
      preferences->Assign(mCollected);
    }
  }
  // Written after the assignment, so an exception during collecting leaves the file unmarked and
  // the next run converts it again. It is also written when only the current preferences held the
  // marker, which brings the old file into line.
  mSystem.Set("Server", mMarker, GString("true"));
  mSystem.Save();
}

// Each value is copied only if its key exists, so an absent key keeps the default in the collected
// object. For the size limit key 152 wins, and key 103 is consulted only without it and only when
// the caller asks.
void GQXEUpgradePrefsBase::CollectCleanUp(bool withOldMegabytes) {
  if (mSystem.Contains("Server", 100)) mCollected.SetDeleteDaysCheck(mSystem.Integer("Server", 100) != 0);
  if (mSystem.Contains("Server", 101)) mCollected.SetDeleteDaysValue(mSystem.Integer("Server", 101));
  if (mSystem.Contains("Server", 102)) mCollected.SetDeleteMBCheck(mSystem.Integer("Server", 102) != 0);
  if (mSystem.Contains("Server", 152)) {
    mCollected.SetDeleteMBValue(mSystem.Integer("Server", 152));
  } else if (withOldMegabytes && mSystem.Contains("Server", 103)) {
    // The earliest files held kilobytes.
    const int32_t megabytes = mSystem.Integer("Server", 103) / 1024;
    mCollected.SetDeleteMBValue(megabytes == 0 ? 1 : megabytes);
  }
  if (mSystem.Contains("Server", 104)) mCollected.SetDeleteNumberCheck(mSystem.Integer("Server", 104) != 0);
  if (mSystem.Contains("Server", 105)) mCollected.SetDeleteNumberValue(mSystem.Integer("Server", 105));
  // Has to follow the three checks above, since it reads their collected result, defaults
  // included. One active check is enough to select every file type.
  if (mCollected.GetDeleteDaysCheck() || mCollected.GetDeleteMBCheck() || mCollected.GetDeleteNumberCheck())
    mCollected.SetDeleteFileTypes(kAllFileTypes);
}

// Key 1 holds the count and the folders follow from key 100, so three folders sit at 100, 101 and
// 102. Missing entries are skipped, and if none is left the default list stays instead of being
// replaced by an empty one.
void GQXEUpgradePrefsBase::CollectFontFolders() {
  if (!mSystem.Contains("FontFolders", 1)) return;
  const int32_t count = mSystem.Count("FontFolders", 1);
  GTable<GPathName> folders;
  for (int32_t i = 0; i < count; ++i) {
    if (mSystem.Contains("FontFolders", 100 + i)) folders.Append(mSystem.Path("FontFolders", 100 + i));
  }
  if (!folders.IsEmpty()) mCollected.SetFontFolders(folders);
}

void GQXEUpgradePrefsBase::CollectSmtp() {
  const char* group = "QuarrixServerEMail";
  if (mSystem.Contains(group, 1)) mCollected.SetSmtpServerName(mSystem.Text(group, 1));
  if (mSystem.Contains(group, 2)) mCollected.SetSmtpServerPort(mSystem.Integer(group, 2));
  if (mSystem.Contains(group, 3)) mCollected.SetAdminEmailAddress(mSystem.Text(group, 3));
}

void GQXEUpgradePrefsBase::CollectUserInformation(const GQXEOldPrefsFile& file) {
  // Key 3 decides for the whole block. Without it nothing is taken over; with it the other ten
  // fields are set too, without a check of their own keys.
  if (!file.Contains("Vouch", 3)) return;
  mCollected.SetUserInfoName(file.Text("Vouch", 3));
  mCollected.SetUserInfoCompany(file.Text("Vouch", 4));
  mCollected.SetUserInfoStreet(file.Text("Vouch", 5));
  mCollected.SetUserInfoCity(file.Text("Vouch", 6));
  mCollected.SetUserInfoState(file.Text("Vouch", 7));
  mCollected.SetUserInfoCountry(file.Text("Vouch", 8));
  mCollected.SetUserInfoPhone(file.Text("Vouch", 9));
  mCollected.SetUserInfoFax(file.Text("Vouch", 10));
  mCollected.SetUserInfoEmail(file.Text("Vouch", 11));
  mCollected.SetUserInfoMessage(file.Text("Vouch", 12));
  mCollected.SetUserInfoPostalCode(file.Text("Vouch", 13));
}

// Each generation has its own marker, here "Converted" and for version 4 "Converted4", so
// converting one does not block the other.
UpgradeOldPrefsRecord::UpgradeOldPrefsRecord(const GPathName& systemFile, const GPathName& userFile)
    : GQXEUpgradePrefsBase(systemFile, userFile, "Converted") {}

void UpgradeOldPrefsRecord::Collect() {
  // An empty text counts as absent, here and for the language below, so it cannot replace the
  // default.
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

// Version 3 knew one set of profiles for all objects. The object type is therefore fixed to the
// common setting, and each profile is stored for both image and other objects so that the two stay
// alike.
void UpgradeOldPrefsRecord::CollectColorManagement() {
  const char* group = "QuarrixServerColorManagement";
  mCollected.SetColorManagementObjectType(kAllObjectsSame);
  for (int role = 0; role < 4; ++role) {
    const ProfileRole& r = kRoles[role];
    // Sources have even keys and targets the odd key after them: Gray 2 and 3, RGB 4 and 5, CMYK 6
    // and 7, Lab 8 and 9. Key 1 is the enabled flag read at the end.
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
  // The old file has no such flag, so it is derived: true only if source and target agree in all
  // four colour spaces. This has to come after the loop, because it compares the collected values,
  // where an absent key has left the default.
  bool same = true;
  for (const ProfileRole& r : kRoles)
    same = same && (mCollected.*r.mGetSource)(kImageObjects) == (mCollected.*r.mGetTarget)(kImageObjects);
  mCollected.SetColorManagementSameAsSource(same, kImageObjects);
  mCollected.SetColorManagementSameAsSource(same, kOtherObjects);
  if (mSystem.Contains(group, 1) && !mSystem.Text(group, 1).IsEmpty())
    mCollected.SetColorManagementEnabled(mSystem.Integer(group, 1) != 0, kImageObjects);
}

// Version 3 kept a single list, so the same folders are passed for profiles and for action lists.
// The local flags get 1, which leaves them unwritten; the additional ones get 2 if the count is
// above 0, otherwise 0. Without the count key nothing is written at all.
void UpgradeOldPrefsRecord::CollectMonitorLists() {
  const char* group = "ActionProfileFolders";
  if (!mSystem.Contains(group, 1)) return;
  const int32_t count = mSystem.Count(group, 1);
  GTable<GPathName> folders;
  for (int32_t i = 0; i < count; ++i) folders.Append(mSystem.Path(group, 100 + i));
  const int32_t show = count > 0 ? 2 : 0;
  WriteOldServerSettings(1, show, 1, show, folders, folders);
}

UpgradeOldPrefs::UpgradeOldPrefs(const GPathName& systemFile, const GPathName& userFile)
    : GQXEUpgradePrefsBase(systemFile, userFile, "Converted4") {}

// Several groups still use number keys in this generation, which is why the shared collectors
// serve here as well. Two things differ from version 3: the kilobyte key 103 is not consulted, and
// the user information comes from the system file.
void UpgradeOldPrefs::Collect() {
  if (mSystem.Contains("Server", "TempProcessingFolder"))
    mCollected.SetTempProcessingFolder(mSystem.Path("Server", "TempProcessingFolder"));
  if (mSystem.Contains("Server", "QuarantineBaseFolder"))
    mCollected.SetQuarantineBaseFolder(mSystem.Path("Server", "QuarantineBaseFolder"));
  if (mSystem.Contains("Server", "LogFolder")) mCollected.SetLogFolder(mSystem.Path("Server", "LogFolder"));
  if (mSystem.Contains("Server", "MeasurementUnit"))
    mCollected.SetMeasurementUnit(mSystem.Integer("Server", "MeasurementUnit"));
  if (mSystem.Contains("General", 1) && !mSystem.Text("General", 1).IsEmpty())
    mCollected.SetLanguage(mSystem.Text("General", 1));
  if (mUser.Contains("Server", 106)) mCollected.SetFoldersTimeCheck(mUser.Integer("Server", 106));
  CollectCleanUp(false);
  CollectFontFolders();
  CollectColorManagement();
  CollectSmtp();
  CollectUserInformation(mSystem);
  CollectMonitorLists();
}

void UpgradeOldPrefs::CollectColorManagement() {
  const char* group = "QuarrixServerColorManagement";
  // Only the exact text "ImageOtherObjects" separates the two kinds; any other text means one
  // common setting, and an absent key keeps the default.
  if (mSystem.Contains(group, "CMObjectType"))
    mCollected.SetColorManagementObjectType(
        mSystem.Text(group, "CMObjectType") == GString("ImageOtherObjects") ? kImageOtherObjects : kAllObjectsSame);
  const struct {
    const char* mPrefix;
    int32_t mKind;
  } kinds[2] = {{"Image_", kImageObjects}, {"Other_", kOtherObjects}};
  // Unlike version 3, image and other objects have their own keys here, and each value goes only
  // to its own kind. For images and CMYK the loop reads "Image_Source_CMYK" and
  // "Image_Target_CMYK".
  for (const auto& kind : kinds) {
    const std::string prefix(kind.mPrefix);
    const std::string enabled = prefix + "Enabled";
    const std::string same = prefix + "SameAsSource";
    const std::string intent = prefix + "RenderingIntent";
    if (mSystem.Contains(group, enabled.c_str()))
      mCollected.SetColorManagementEnabled(mSystem.Flag(group, enabled.c_str()), kind.mKind);
    if (mSystem.Contains(group, same.c_str()))
      mCollected.SetColorManagementSameAsSource(mSystem.Flag(group, same.c_str()), kind.mKind);
    if (mSystem.Contains(group, intent.c_str()))
      mCollected.SetColorManagementRenderingIntent(GQXEOldRenderingIntent(mSystem.Text(group, intent.c_str())),
                                                   kind.mKind);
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

// Profiles and action lists have separate folders in this generation, and only folders that still
// exist are passed on. Whether they are shown follows from the file's own four flags and not from
// the number of folders found.
void UpgradeOldPrefs::CollectMonitorLists() {
  GTable<GPathName> profiles;
  GTable<GPathName> actions;
  ExistingFolders(mSystem, "NumberOfProfileFolders", "ProfileFolder", "PDF Profiles", profiles);
  ExistingFolders(mSystem, "NumberOfActionsFolders", "ActionsFolder", "Action Lists", actions);
  WriteOldServerSettings(MonitorFlag(mSystem, "ShowLocalProfiles"), MonitorFlag(mSystem, "ShowAdditionalProfiles"),
                         MonitorFlag(mSystem, "ShowLocalActions"), MonitorFlag(mSystem, "ShowAdditionalActions"),
                         profiles, actions);
}
