/*
 * Carries one earlier generation's server preferences over into the current ones. Convert checks
 * the marker, lets the derived class's Collect fill mCollected, hands that object over as a whole
 * and then marks the old file. The Collect helpers here are building blocks for Collect: they read
 * the old files and write to mCollected, mostly behind a check that the key is present, so the
 * defaults stand elsewhere. The static helpers give results in the form that
 * WriteOldServerSettings takes.
 */
#include "engine/GQXEUpgradePrefsBase.h"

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

constexpr int kSystemPrefsFolder = 33;

}  // namespace

// The member pointers let a reader loop over the colour spaces instead of repeating its code four
// times. The getters have the type that ResolveDefaultCMYKProfile takes for its fallback. Rows
// must keep their order, since the old files number the spaces by it.
const GQXEUpgradePrefsBase::ProfileRole GQXEUpgradePrefsBase::kRoles[4] = {
    {"Gray", &GQXCPreferences::GetColorManagementSourceGray, &GQXCPreferences::GetColorManagementTargetGray,
     &GQXCPreferences::SetColorManagementSourceGray, &GQXCPreferences::SetColorManagementTargetGray},
    {"RGB", &GQXCPreferences::GetColorManagementSourceRGB, &GQXCPreferences::GetColorManagementTargetRGB,
     &GQXCPreferences::SetColorManagementSourceRGB, &GQXCPreferences::SetColorManagementTargetRGB},
    {"CMYK", &GQXCPreferences::GetColorManagementSourceCMYK, &GQXCPreferences::GetColorManagementTargetCMYK,
     &GQXCPreferences::SetColorManagementSourceCMYK, &GQXCPreferences::SetColorManagementTargetCMYK},
    {"Lab", &GQXCPreferences::GetColorManagementSourceLab, &GQXCPreferences::GetColorManagementTargetLab,
     &GQXCPreferences::SetColorManagementSourceLab, &GQXCPreferences::SetColorManagementTargetLab},
};

// The result is the three-way flag of WriteOldServerSettings, where 1 means that the key is left
// out. An absent key therefore has to be told apart from a false one before Flag is asked.
int32_t GQXEUpgradePrefsBase::MonitorFlag(const GQXEOldPrefsFile& file, const char* key) {
  if (!file.Contains("ActionProfileFolders", key)) return 1;
  return file.Flag("ActionProfileFolders", key) ? 2 : 0;
}

// Appends to out without clearing it. With a count of 2 and the prefix "P" the keys are "P_0" and
// "P_1"; a gap in the numbering is skipped and does not end the loop. The own folder comes last
// and is tried even when the count is 0.
void GQXEUpgradePrefsBase::ExistingFolders(const GQXEOldPrefsFile& file, const char* countKey, const char* prefix,
                                           const char* ownFolder, GTable<GPathName>& out) {
  const int32_t count = file.Count("ActionProfileFolders", countKey);
  for (int32_t i = 0; i < count; ++i) {
    const std::string key = std::string(prefix) + "_" + std::to_string(i);
    if (!file.Contains("ActionProfileFolders", key.c_str())) continue;
    const GPathName folder = file.Path("ActionProfileFolders", key.c_str());
    if (!folder.IsEmpty() && GFolderExists(folder)) out.Append(folder);
  }
  const GPathName own(GGetSpecialFolderPath(kSystemPrefsFolder), GString(ownFolder));
  if (GFolderExists(own)) out.Append(own);
}

// Only the four exact texts are recognised; an empty text falls through to 90000 like an unknown
// one.
int32_t GQXEOldRenderingIntent(const GString& text) {
  if (text == GString("Perceptual")) return 90004;
  if (text == GString("Saturation")) return 90003;
  if (text == GString("AbsoluteColorimetric")) return 90002;
  if (text == GString("RelativeColorimetric")) return 90001;
  return 90000;
}

// The marker is kept as a bare pointer, so its text must outlive this object; a string literal
// does.
GQXEUpgradePrefsBase::GQXEUpgradePrefsBase(const GPathName& systemFile, const GPathName& userFile, const char* marker)
    : mSystem(systemFile), mUser(userFile), mMarker(marker) {}

GQXEUpgradePrefsBase::~GQXEUpgradePrefsBase() = default;

void GQXEUpgradePrefsBase::Convert() {
  if (!mSystem.Exists()) return;
  // The marker counts from either place, the old file itself or the system level of the preference
  // store.
  const bool done = mSystem.Flag("Server", mMarker) ||
                    GPrefs::GetValueAt(GPrefs::kSystemLevel, GBuffer("Server"), GBuffer(mMarker)) == GString("true");
  if (!done) {
    Collect();
    // The engine's own preferences take precedence; the general ones are used only when there are
    // none.
    if (GQXEPreferences* engine = GetEnginePreferences()) {
      engine->Assign(mCollected);
    } else if (GQXCPreferences* preferences = GetPreferences()) {
      preferences->Assign(mCollected);
    }
  }
  // Marking comes after the hand-over, so an error thrown by Collect or Assign leaves the file
  // unmarked and a later call tries again. The step also runs when the marker was found only in
  // the preference store, which copies it into the file.
  mSystem.Set("Server", mMarker, GString("true"));
  mSystem.Save();
}

// Each key is checked on its own, so a file with only some of them changes only those settings.
void GQXEUpgradePrefsBase::CollectCleanUp(bool withOldMegabytes) {
  if (mSystem.Contains("Server", 100)) mCollected.SetDeleteDaysCheck(mSystem.Integer("Server", 100) != 0);
  if (mSystem.Contains("Server", 101)) mCollected.SetDeleteDaysValue(mSystem.Integer("Server", 101));
  if (mSystem.Contains("Server", 102)) mCollected.SetDeleteMBCheck(mSystem.Integer("Server", 102) != 0);
  // Key 152 already holds megabytes and wins over key 103, which is looked at only if 152 is
  // absent and the caller asks for it.
  if (mSystem.Contains("Server", 152)) {
    mCollected.SetDeleteMBValue(mSystem.Integer("Server", 152));
  } else if (withOldMegabytes && mSystem.Contains("Server", 103)) {
    // The earliest files held kilobytes.
    const int32_t megabytes = mSystem.Integer("Server", 103) / 1024;
    // The division rounds down, so 5000 becomes 4, and 512 would become 0; that is raised to 1 to
    // keep a small limit from turning into none.
    mCollected.SetDeleteMBValue(megabytes == 0 ? 1 : megabytes);
  }
  if (mSystem.Contains("Server", 104)) mCollected.SetDeleteNumberCheck(mSystem.Integer("Server", 104) != 0);
  if (mSystem.Contains("Server", 105)) mCollected.SetDeleteNumberValue(mSystem.Integer("Server", 105));
  // The getters see the collected values, defaults included, so a check that is on by default
  // counts even if the old file lacks its key.
  if (mCollected.GetDeleteDaysCheck() || mCollected.GetDeleteMBCheck() || mCollected.GetDeleteNumberCheck())
    mCollected.SetDeleteFileTypes(kAllFileTypes);
}

// Key 1 holds the count and the paths start at key 100, so a count of 2 reads keys 100 and 101.
// Missing entries are skipped.
void GQXEUpgradePrefsBase::CollectFontFolders() {
  if (!mSystem.Contains("FontFolders", 1)) return;
  const int32_t count = mSystem.Count("FontFolders", 1);
  GTable<GPathName> folders;
  for (int32_t i = 0; i < count; ++i) {
    if (mSystem.Contains("FontFolders", 100 + i)) folders.Append(mSystem.Path("FontFolders", 100 + i));
  }
  // An empty result leaves the default font folders in place instead of clearing them.
  if (!folders.IsEmpty()) mCollected.SetFontFolders(folders);
}

void GQXEUpgradePrefsBase::CollectSmtp() {
  const char* group = "QuarrixServerEMail";
  if (mSystem.Contains(group, 1)) mCollected.SetSmtpServerName(mSystem.Text(group, 1));
  if (mSystem.Contains(group, 2)) mCollected.SetSmtpServerPort(mSystem.Integer(group, 2));
  if (mSystem.Contains(group, 3)) mCollected.SetAdminEmailAddress(mSystem.Text(group, 3));
}

// The name under key 3 decides for the whole block: without it nothing is taken, and with it the
// other ten fields are set without a check of their own.
void GQXEUpgradePrefsBase::CollectUserInformation(const GQXEOldPrefsFile& file) {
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
