/*
 * Starts and ends the profile library and passes settings, folders and colour management to it.
 * Each wrapper builds its parameter blocks on the stack, with the argument objects behind them
 * holding the converted bytes, so these must live until the library call returns. Single calls
 * return the library's code as it is, while the option and folder lists merge several codes by
 * MergeSequence. ProfileLibInitialize comes first: it fills in missing folders and the language,
 * starts the library and then sets the handle limit.
 */
#include "processing/profile/ProfileLibrary.h"

#include <string>

#include "base/file/GSpecialFolders.h"
#include "base/locale/GLocalization.h"
#include "base/system/GVersionInfo.h"
#include "common/settings/GQXCColorManagementObject.h"
#include "processing/profile/ProfileLibBlocks.h"

using profilelib::GoesOn;
using profilelib::Guarded;
using profilelib::MergeSequence;
using profilelib::PathArg;
using profilelib::SizedBlock;
using profilelib::TextArg;

namespace {

// Handles the monitor may hold at once: the editor's open files and an import's comparisons.
constexpr int32_t kMonitorHandles = 60;

// Appends the major version to the name: "Monitor" with major version 5 gives "Monitor 5", and an
// empty name gives "5" without a leading space. Without version information the name stays as it
// is.
GString ApplicationText(const GString& name) {
  GString text = name;
  const GVersionInfo* info = GVersionInfo::Get();
  if (info != nullptr) {
    if (!text.IsEmpty()) text += GString(" ");
    text += GString(std::to_string(info->GetMajorVersion()).c_str());
  }
  return text;
}

}  // namespace

int32_t ProfileLibInitialize(const ProfileLibInitSettings& settings) {
  const int32_t initialised = Guarded([&]() -> int32_t {
    GPathName resources = settings.mResourceFolder;
    if (resources.IsEmpty()) resources = GGetSpecialFolderPath(11);
    GPathName company = settings.mCompanyFolder;
    // Derived from the resource folder found above, so a caller who sets only that folder moves
    // the company folder with it.
    if (company.IsEmpty() && !resources.IsEmpty()) company = GPathName(resources, GString("Morrigal"));
    GPathName preferences = settings.mPreferencesFile;
    if (preferences.IsEmpty()) {
      const GPathName module = GGetSpecialFolderPath(-6);
      // Without a module path the preferences stay empty, and the library gets no preferences file
      // at all.
      if (!module.IsEmpty()) preferences = GPathName(module.GetParent(), GString("MutatorSDKView.prefs"));
    }
    GString language = settings.mLanguage;
    if (language.IsEmpty()) GGetCurrentLanguageCode(language);

    // These own the bytes that the folder blocks point to, so they are declared in the same scope
    // as the CQM_Initialize call.
    PathArg resourceArg, folder2Arg, folder3Arg, companyArg, preferencesArg;
    auto folders = SizedBlock<CQM_InitFolders>();
    // A folder that is still empty leaves its pointer null in the block instead of passing an
    // empty path.
    if (!resources.IsEmpty()) folders.resourceFolder = resourceArg.Set(resources);
    if (!settings.mFolder2.IsEmpty()) folders.folder2 = folder2Arg.Set(settings.mFolder2);
    if (!settings.mFolder3.IsEmpty()) folders.folder3 = folder3Arg.Set(settings.mFolder3);
    if (!company.IsEmpty()) folders.companyFolder = companyArg.Set(company);
    if (!preferences.IsEmpty()) folders.preferencesFile = preferencesArg.Set(preferences);

    TextArg languageArg, applicationArg;
    auto params = SizedBlock<CQM_InitParams>();
    params.applicationHandle = settings.mApplicationHandle;
    params.folders = &folders;
    params.language = languageArg.Set(language, CQM_ENC_UTF8);
    params.application = applicationArg.Set(ApplicationText(settings.mApplicationName), CQM_ENC_UTF8);
    return CQM_Initialize(&params);
  });
  // A library that did not start has no settings to take; its own code is the one to report.
  if (initialised >= 2000) return initialised;
  // Set only once the library has started, in a guard of its own, so that a failure here still
  // leaves the start's code at hand for the choice below.
  const int32_t limit =
      Guarded([]() -> int32_t { return CQM_SetLongToSetting(CQM_SETTING_MAX_HANDLES, kMonitorHandles); });
  // A start warning survives a good limit call: 1002 then 0 gives 1002. It gives way to an error,
  // so 1002 then 2204 gives 2204, and a clean start passes on the limit's code, even a warning.
  return limit >= 2000 || initialised == CQM_OK ? limit : initialised;
}

int32_t ProfileLibFinalize() {
  return Guarded([]() -> int32_t { return CQM_Finalize(); });
}

int32_t ProfileLibShowManagerDialog(CQM_ManagerCallback callback, int32_t mode) {
  // The mode is checked here, so another value never reaches the library.
  if (mode != CQM_DIALOG_MODAL && mode != CQM_DIALOG_MODELESS) return CQM_ERR_INVALID_ARGUMENT;
  return Guarded([&]() -> int32_t {
    auto params = SizedBlock<CQM_ManagerDialogParams>();
    params.callback = callback;
    params.mode = mode;
    return CQM_ShowMutatorManagerDialog(&params);
  });
}

int32_t ProfileLibGetManagerDialogInfo(bool& shown, int32_t& modeless) {
  // Both outputs are reset first, so they hold defined values even when the guarded body ends in
  // an exception.
  shown = false;
  modeless = 0;
  return Guarded([&]() -> int32_t {
    auto params = SizedBlock<CQM_ManagerDialogInfo>();
    const int32_t result = CQM_GetMutatorManagerDialogInfo(&params);
    // Copied whatever the code is; only the value 1 counts as shown.
    shown = params.shown == 1;
    modeless = params.modeless;
    return result;
  });
}

int32_t ProfileLibSetListMode(int32_t mode) {
  if (mode < 0 || mode > 4) return CQM_ERR_INVALID_ARGUMENT;
  // The wrapper counts from 0 and the library from 1, so mode 0 is sent as 1 and mode 4 as 5.
  return Guarded([&]() -> int32_t { return CQM_SetLongToSetting(CQM_SETTING_LIST_MODE, mode + 1); });
}

int32_t ProfileLibSetListOptions(const ProfileLibListOptions& options) {
  // The order of the rows is the order of the calls, and with it decides which of several warnings
  // is reported.
  const struct {
    bool set;
    int32_t kind;
  } steps[] = {{options.mLocal, CQM_FOLDER_LOCAL},
               {options.mShared, CQM_FOLDER_SHARED},
               {options.mCompany, CQM_FOLDER_COMPANY},
               {options.mExamples, CQM_FOLDER_EXAMPLES}};
  int32_t result = CQM_OK;
  for (const auto& step : steps) {
    // After an error other than 2020 GoesOn stays false, so the remaining steps are skipped. With
    // codes 2020, 0 and 1002 the result goes from 2020 over 2020 to 1002, and the fourth step
    // still runs.
    if (!step.set || !GoesOn(result)) continue;
    const int32_t code =
        Guarded([&]() -> int32_t { return CQM_SetLongToSetting(CQM_SETTING_LIST_FOLDERS, step.kind); });
    result = MergeSequence(result, code);
  }
  return result;
}

int32_t ProfileLibAddFolder(int32_t kind, int32_t mode, const GPathName& folder, const GPathName& actionListFolder) {
  // Only the folder and the mode are checked here; the kind goes to the library as given.
  if (folder.IsEmpty() || (mode != CQM_MODE_READ_ONLY && mode != CQM_MODE_READ_WRITE)) return CQM_ERR_INVALID_ARGUMENT;
  return Guarded([&]() -> int32_t {
    PathArg folderArg, actionsArg;
    auto params = SizedBlock<CQM_FolderParams>();
    params.kind = kind;
    params.mode = mode;
    params.folder = folderArg.Set(folder);
    if (!actionListFolder.IsEmpty()) params.actionListFolder = actionsArg.Set(actionListFolder);
    return CQM_AddFolder(&params);
  });
}

int32_t ProfileLibAddFolders(const ProfileLibFolderSet& folders) {
  // The local folder has no flag. If it is empty, the wrapper's own error ends the sequence before
  // any other folder is tried, whereas a folder that does not exist (2020) lets the others follow.
  int32_t result = ProfileLibAddFolder(CQM_FOLDER_LOCAL, CQM_MODE_READ_WRITE, folders.mLocalFolder);
  const struct {
    bool set;
    int32_t kind;
    int32_t mode;
    // A reference into the caller's folder set, which outlives this table, so no path is copied.
    const GPathName& folder;
  } steps[] = {{folders.mWithShared, CQM_FOLDER_SHARED, CQM_MODE_READ_ONLY, folders.mSharedFolder},
               {folders.mWithCompany, CQM_FOLDER_COMPANY, CQM_MODE_READ_WRITE, folders.mCompanyFolder},
               {folders.mWithExamples, CQM_FOLDER_EXAMPLES, CQM_MODE_READ_ONLY, folders.mExampleFolder}};
  for (const auto& step : steps) {
    if (!step.set || !GoesOn(result)) continue;
    result = MergeSequence(result, ProfileLibAddFolder(step.kind, step.mode, step.folder));
  }
  return result;
}

int32_t ProfileLibSetLocalFolder(const GPathName& folder, bool actionLists) {
  if (folder.IsEmpty()) return CQM_ERR_INVALID_ARGUMENT;
  return Guarded([&]() -> int32_t {
    PathArg folderArg;
    // The flag chooses the setting, so profiles and action lists each need a call of their own.
    return CQM_SetFilePathToSetting(actionLists ? CQM_SETTING_LOCAL_ACTION_FOLDER : CQM_SETTING_LOCAL_PROFILE_FOLDER,
                                    folderArg.Set(folder));
  });
}

int32_t ProfileLibConfigureColorManagement(int32_t objectKind, const GQXCColorManagementObject& settings,
                                           int32_t libraryRenderingIntent) {
  return Guarded([&]() -> int32_t {
    // The paths here and the slots below share one order, gray, RGB, CMYK and Lab, because the
    // loop pairs them by index. A change of order in one array has to be made in all four.
    const GPathName* const sources[] = {&settings.mSourceGray, &settings.mSourceRGB, &settings.mSourceCMYK,
                                        &settings.mSourceLab};
    const GPathName* const targets[] = {&settings.mTargetGray, &settings.mTargetRGB, &settings.mTargetCMYK,
                                        &settings.mTargetLab};
    // One argument object per path: a shared one would be overwritten by the next Set while an
    // earlier slot still points to it.
    PathArg sourceArgs[4], targetArgs[4];
    auto source = SizedBlock<CQM_ProfileSet>();
    auto target = SizedBlock<CQM_ProfileSet>();
    const CQM_PathIn** sourceSlots[] = {&source.gray, &source.rgb, &source.cmyk, &source.lab};
    const CQM_PathIn** targetSlots[] = {&target.gray, &target.rgb, &target.cmyk, &target.lab};
    bool targetMissing = false;
    for (int i = 0; i < 4; ++i) {
      *sourceSlots[i] = sourceArgs[i].Set(*sources[i]);
      *targetSlots[i] = targetArgs[i].Set(*targets[i]);
      // One empty target is enough to set this, even when the other three are given.
      targetMissing |= targets[i]->IsEmpty();
    }
    auto params = SizedBlock<CQM_ColorManagement>();
    params.objectKind = objectKind;
    params.enabled = settings.mEnabled ? 1 : 0;
    // When switched off, the library gets only the object kind and enabled 0; the profile sets and
    // the intent stay at their zero values.
    if (settings.mEnabled) {
      params.source = &source;
      params.renderingIntent = libraryRenderingIntent;
      // The target set is left out as a whole, so targets that were given are not used either;
      // gray, RGB and CMYK targets without a Lab target all follow the sources.
      if (targetMissing)
        params.sameAsSource = 1;
      else
        params.target = &target;
    }
    return CQM_ConfigureColorManagement(&params);
  });
}
