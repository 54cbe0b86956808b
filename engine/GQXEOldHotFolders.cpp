#include "engine/GQXEOldHotFolders.h"

#include <string>

#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/log/GQXCLogSupport.h"
#include "common/settings/GQXCPreferences.h"
#include "engine/GQXEHotFolders.h"
#include "engine/GQXEUpgradeLibrary.h"
#include "engine/GQXEUpgradePrefs.h"
#include "engine/GQXEUpgradeSettings.h"

namespace {

constexpr int32_t kImageObjects = 920151;
constexpr int32_t kOtherObjects = 920152;
constexpr int32_t kAllObjectsSame = 920101;
constexpr int32_t kImageOtherObjects = 920102;
constexpr int kResourcesFolder = 11;
constexpr int kSystemPrefsFolder = 33;
constexpr const char* kGroup = "HotFolders";

using PrefsGetter = GQXEProfileGetter;
using DataSetter = void (GQXCDataBasic::*)(const GPathName&, int32_t);

// The eight profiles in the order of the old keys: source then target of gray, RGB, CMYK, Lab.
struct Profile {
  const char* mName;
  PrefsGetter mDefault;
  DataSetter mSet;
};
const Profile kProfiles[8] = {
    {"Source_Gray", &GQXCPreferences::GetColorManagementSourceGray, &GQXCDataBasic::SetColorManagementSourceGray},
    {"Target_Gray", &GQXCPreferences::GetColorManagementTargetGray, &GQXCDataBasic::SetColorManagementTargetGray},
    {"Source_RGB", &GQXCPreferences::GetColorManagementSourceRGB, &GQXCDataBasic::SetColorManagementSourceRGB},
    {"Target_RGB", &GQXCPreferences::GetColorManagementTargetRGB, &GQXCDataBasic::SetColorManagementTargetRGB},
    {"Source_CMYK", &GQXCPreferences::GetColorManagementSourceCMYK, &GQXCDataBasic::SetColorManagementSourceCMYK},
    {"Target_CMYK", &GQXCPreferences::GetColorManagementTargetCMYK, &GQXCDataBasic::SetColorManagementTargetCMYK},
    {"Source_Lab", &GQXCPreferences::GetColorManagementSourceLab, &GQXCDataBasic::SetColorManagementSourceLab},
    {"Target_Lab", &GQXCPreferences::GetColorManagementTargetLab, &GQXCDataBasic::SetColorManagementTargetLab},
};

bool ReadNoOptimisation(const GPathName& userFile) {
  GQXEOldPrefsFile user(userFile);
  return user.Contains("Server", 110) && user.Integer("Server", 110) != 0;
}

// A shipped layout of the earlier installation is taken from the current resource folder when it
// is there; a layout outside the old templates folder stays where it is.
GPathName RelocatedLayout(const GPathName& stored) {
  if (stored.IsEmpty() || !stored.IsAbsolute()) return GPathName();
  GPathName oldFolder(GGetSpecialFolderPath(kSystemPrefsFolder), GString("Report Templates"));
  oldFolder.AppendString(GString("Quarrix Server"));
  GPathName relative;
  try {
    relative = stored.MakeRelative(oldFolder);
  } catch (const GException&) {
    return GPathName();
  }
  if (!stored.IsUnder(oldFolder)) return stored;
  GPathName current(GGetSpecialFolderPath(kResourcesFolder), GString("Report Templates"));
  current.Append(relative);
  return GFileExists(current) ? current : stored;
}

}  // namespace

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
  mSystem.Set(kGroup, mMarker, GString("true"));
  // A restored old file must not bring the folders back a second time.
  if (GPrefs::GetLevel(GPrefs::kSystemLevel) != nullptr)
    GPrefs::SetString(GPrefs::kSystemLevel, GBuffer(kGroup), GBuffer(mMarker), GString("true"));
  mSystem.Save();
}

GQXEV3HotFolders::GQXEV3HotFolders(const GPathName& systemFile, const GPathName& userFile)
    : GQXEOldHotFolders(systemFile, userFile, "Converted") {}

int32_t GQXEV3HotFolders::Count() const { return mSystem.Count(kGroup, 1); }

void GQXEV3HotFolders::Read(int32_t index, GQXCDataExtended& d) {
  const int k = (index + 1) * 10000;
  d.SetName(mSystem.Text(kGroup, k));
  d.SetDescription(mSystem.Text(kGroup, k + 1));
  const int32_t priority = mSystem.Integer(kGroup, k + 2);
  if (priority < 0 || priority > 2)
    GQXCLogSupport::LogIllegalValue("GQXEV3HotFolders::LoadPriority", "thePriority", priority);
  d.SetPriority(priority == 1 ? 50 : priority == 2 ? 100 : 0);
  d.SetActive(mSystem.Integer(kGroup, k + 3) != 0);

  if (mSystem.Integer(kGroup, k + 100) != 0) {
    GPathName profile = mSystem.Path(kGroup, k + 101);
    PdfLibGetConvertedProfileFromOldDB(1, mSystem.Integer(kGroup, k + 102), profile);
    d.SetPdfProfile(profile);
  }
  GTable<GPathName> actionLists;
  const int32_t actionCount = mSystem.Count(kGroup, k + 200);
  for (int32_t i = 0; i < actionCount; ++i) {
    GPathName list = mSystem.Path(kGroup, k + 201 + i);
    PdfLibGetConvertedProfileFromOldDB(3, mSystem.Integer(kGroup, k + 301 + i), list);
    actionLists.Append(list);
  }
  d.SetActionLists(actionLists);

  GPathName folders[12];
  const int oldKeys[12] = {402, 401, 403, 405, 404, 406, 409, 408, 410, 411, 412, 400};
  for (int i = 0; i < 12; ++i) folders[i] = mSystem.Path(kGroup, k + oldKeys[i]);
  SetUpgradedFolderPaths(folders, mSystem.Integer(kGroup, k + 407), d);

  GTable<GPathName> fonts;
  const int32_t fontCount = mSystem.Count(kGroup, k + 500);
  for (int32_t i = 0; i < fontCount; ++i) fonts.Append(mSystem.Path(kGroup, k + 501 + i));
  d.SetFontFolderPaths(fonts);

  d.SetOverrideGeneralColorSettings(mSystem.Integer(kGroup, k + 600) != 0);
  d.SetColorManagementObjectType(kAllObjectsSame);
  const bool enabled = mSystem.Integer(kGroup, k + 601) == 2;
  GPathName profiles[8];
  for (int i = 0; i < 8; ++i)
    ResolveDefaultCMYKProfile(mSystem.Text(kGroup, k + 602 + i), kProfiles[i].mDefault, kImageObjects, profiles[i]);
  bool same = true;
  for (int i = 0; i < 8; i += 2) same = same && profiles[i] == profiles[i + 1];
  const int32_t kinds[2] = {kImageObjects, kOtherObjects};
  for (const int32_t kind : kinds) {
    d.SetColorManagementEnabled(enabled, kind);
    d.SetColorManagementRenderingIntent(90000, kind);
    for (size_t i = 0; i < sizeof kProfiles / sizeof kProfiles[0]; ++i) {
      const DataSetter set = kProfiles[i].mSet;
      (d.*set)(profiles[i], kind);
    }
    d.SetColorManagementSameAsSource(same, kind);
  }

  int32_t vouched = mSystem.Integer(kGroup, k + 700);
  if (vouched < 0 || vouched > 2) {
    GQXCLogSupport::LogIllegalValue("GQXEV3HotFolders::LoadVouchedPDFSettings", "theVouchedPDFSettings", vouched);
    vouched = 0;
  }
  d.SetVouchedPDFSettings(vouched);
  d.SetChangePdfProfileToHotFolderPdfProfile(mSystem.Integer(kGroup, k + 701) != 0);
  d.SetSessionComment(mSystem.Text(kGroup, k + 702));
  d.SetAllowRollbackToPreviousSession(mSystem.Integer(kGroup, k + 703) != 0);

  const int32_t flags = mSystem.Integer(kGroup, k + 802);
  SetFolderBehaviourFlags((flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, mSystem.Text(kGroup, k + 801),
                          mSystem.Text(kGroup, k + 800), d);

  GPathName layout(GGetSpecialFolderPath(kResourcesFolder), GString("Report Templates"));
  layout.AppendString(GString("Default"));
  layout.AppendString(GString("ServerReportDefault.prefs"));
  d.SetPdfReportLayoutPath(layout);
}

GQXEV4HotFolders::GQXEV4HotFolders(const GPathName& systemFile, const GPathName& userFile)
    : GQXEOldHotFolders(systemFile, userFile, "Converted4") {}

int32_t GQXEV4HotFolders::Count() const { return mSystem.Count(kGroup, "HotFolderCount"); }

void GQXEV4HotFolders::Read(int32_t index, GQXCDataExtended& d) {
  const std::string p = std::to_string(index) + "_";
  auto key = [&p](const char* name) { return p + name; };
  auto has = [&](const char* name) { return mSystem.Contains(kGroup, key(name).c_str()); };
  auto text = [&](const char* name) { return mSystem.Text(kGroup, key(name).c_str()); };
  auto path = [&](const char* name) { return mSystem.Path(kGroup, key(name).c_str()); };
  auto flag = [&](const char* name) { return mSystem.Flag(kGroup, key(name).c_str()); };
  auto integer = [&](const char* name) { return mSystem.Integer(kGroup, key(name).c_str()); };
  auto count = [&](const char* name) { return mSystem.Count(kGroup, key(name).c_str()); };

  const GString priority = text("HotFolderPriority");
  d.SetPriority(priority == GString("High") ? 100 : priority == GString("Low") ? 0 : 50);
  d.SetName(text("HotFolderName"));
  d.SetDescription(text("HotFolderDescription"));
  d.SetActive(flag("HotFolderActive"));
  if (flag("PdfProfileSet")) d.SetPdfProfile(path("PdfProfilePath"));

  GTable<GPathName> actionLists;
  const int32_t actionCount = count("ActionListCount");
  for (int32_t i = 0; i < actionCount; ++i) actionLists.Append(path(("ActionListPath_" + std::to_string(i)).c_str()));
  d.SetActionLists(actionLists);

  const char* const names[12] = {"SuccessOutputFolderPath", "SuccessLogFolderPath",     "SuccessOriginalFolderPath",
                                 "FailureOutputFolderPath", "FailureLogFolderPath",     "FailureOriginalFolderPath",
                                 "WarningOutputFolderPath", "WarningLogFolderPath",     "WarningOriginalFolderPath",
                                 "NonPDFLogFolderPath",     "NonPDFOriginalFolderPath", "InputFolderPath"};
  GPathName folders[12];
  for (int i = 0; i < 12; ++i) folders[i] = path(names[i]);
  const GString behaviour = text("WarningFoldersBehavior");
  SetUpgradedFolderPaths(folders,
                         behaviour == GString("UseFailure")  ? 1
                         : behaviour == GString("UseCustom") ? 2
                                                             : 0,
                         d);

  GTable<GPathName> fonts;
  const int32_t fontCount = count("FontFolderCount");
  for (int32_t i = 0; i < fontCount; ++i) fonts.Append(path(("FontFolderPath_" + std::to_string(i)).c_str()));
  d.SetFontFolderPaths(fonts);

  d.SetOverrideGeneralColorSettings(flag("OverrideGeneralColorSettings"));
  d.SetColorManagementObjectType(text("CMObjectType") == GString("ImageOtherObjects") ? kImageOtherObjects
                                                                                      : kAllObjectsSame);
  const struct {
    const char* mPrefix;
    int32_t mKind;
  } kinds[2] = {{"Image_", kImageObjects}, {"Other_", kOtherObjects}};
  for (const auto& kind : kinds) {
    const std::string prefix(kind.mPrefix);
    d.SetColorManagementEnabled(flag((prefix + "Enabled").c_str()), kind.mKind);
    d.SetColorManagementSameAsSource(flag((prefix + "SameAsSource").c_str()), kind.mKind);
    d.SetColorManagementRenderingIntent(GQXEOldRenderingIntent(text((prefix + "RenderingIntent").c_str())), kind.mKind);
    for (const Profile& profile : kProfiles) {
      GPathName resolved;
      ResolveDefaultCMYKProfile(text((prefix + profile.mName).c_str()), profile.mDefault, kind.mKind, resolved);
      (d.*profile.mSet)(resolved, kind.mKind);
    }
  }

  const GString vouched = text("VouchedPDFSettings");
  d.SetVouchedPDFSettings(vouched == GString("MakeDocumentUnvouched") ? 2
                          : vouched == GString("MakeDocumentVouched") ? 1
                                                                      : 0);
  d.SetChangePdfProfileToHotFolderPdfProfile(flag("ChangePdfProfileToHotFolderPdfProfile"));
  d.SetAllowRollbackToPreviousSession(flag("AllowRollbackToPreviousSession"));
  d.SetSessionComment(text("SessionComment"));
  SetFolderBehaviourFlags(flag("DocumentIsSuccessfullyProcessed"), flag("DocumentGeneratedWarning"),
                          flag("DocumentGeneratedError"), text("NotificationEmailName"),
                          text("NotificationEmailAddress"), d);
  if (has("ReportOutputFormat")) d.SetReportOutputFormat(integer("ReportOutputFormat"));
  d.SetPdfReportLayoutPath(RelocatedLayout(path("PdfReportLayoutLocation")));
}
