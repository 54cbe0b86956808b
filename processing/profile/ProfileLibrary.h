#pragma once

#include <cstdint>

#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "platform/profilelib/CQMLibrary.h"

class GQXCColorManagementObject;

// The profile library's start, settings, folders and dialogs, for the monitor. Every wrapper
// returns the library's code unchanged and never throws; an empty path or an unknown mode gives
// CQM_ERR_INVALID_ARGUMENT before any library call.

// What the library is started with; empty members take the defaults named.
struct ProfileLibInitSettings {
  void* mApplicationHandle = nullptr;
  // The program's resource folder (special folder 11) when empty.
  GPathName mResourceFolder;
  GPathName mFolder2;
  GPathName mFolder3;
  // The resource folder + "Morrigal" when empty.
  GPathName mCompanyFolder;
  // "MutatorSDKView.prefs" in the parent of special folder -6 when empty.
  GPathName mPreferencesFile;
  // The current language of the localisation when empty.
  GString mLanguage;
  // The program's version number is appended to it.
  GString mApplicationName;
};

// The initialisation's code; when that is below 2000 the handle limit is set to 60, and the
// setting's code replaces it when that is an error or the initialisation gave 0.
int32_t ProfileLibInitialize(const ProfileLibInitSettings& settings);
int32_t ProfileLibFinalize();

// mode: CQM_DIALOG_MODAL or CQM_DIALOG_MODELESS.
int32_t ProfileLibShowManagerDialog(CQM_ManagerCallback callback, int32_t mode);
// shown: whether the dialog is shown; modeless: the dialog's second value.
int32_t ProfileLibGetManagerDialogInfo(bool& shown, int32_t& modeless);

// mode 0 to 4, the library's list modes 1 to 5.
int32_t ProfileLibSetListMode(int32_t mode);

// Which folder kinds the dialogs list besides their own.
struct ProfileLibListOptions {
  bool mLocal = false;     // CQM_FOLDER_LOCAL
  bool mShared = false;    // CQM_FOLDER_SHARED
  bool mCompany = false;   // CQM_FOLDER_COMPANY
  bool mExamples = false;  // CQM_FOLDER_EXAMPLES
};
// One setting call per flag that is set, in that order, while the codes so far are warnings or
// missing folders (2020); the first error other than 2020, else the first warning, else 2020.
int32_t ProfileLibSetListOptions(const ProfileLibListOptions& options);

// kind: CQM_FOLDER_...; mode: CQM_MODE_READ_ONLY or CQM_MODE_READ_WRITE. The action-list folder
// may be empty.
int32_t ProfileLibAddFolder(int32_t kind, int32_t mode, const GPathName& folder,
                            const GPathName& actionListFolder = GPathName());

// The local folder and the further folders the monitor offers.
struct ProfileLibFolderSet {
  GPathName mLocalFolder;  // kind 6, read-write, always added
  bool mWithShared = false;
  GPathName mSharedFolder;  // kind 5, read-only
  bool mWithCompany = false;
  GPathName mCompanyFolder;  // kind 4, read-write
  bool mWithExamples = false;
  GPathName mExampleFolder;  // kind 2, read-only
};
// The local folder, then each folder whose flag is set, by the rule of ProfileLibSetListOptions.
int32_t ProfileLibAddFolders(const ProfileLibFolderSet& folders);

// The folder where new profiles (or action lists) are saved.
int32_t ProfileLibSetLocalFolder(const GPathName& folder, bool actionLists);

// objectKind: CQM_CM_...; libraryRenderingIntent: the library's value of the record's intent. The
// targets go to the library unless one of them is empty, which makes them follow the sources.
int32_t ProfileLibConfigureColorManagement(int32_t objectKind, const GQXCColorManagementObject& settings,
                                           int32_t libraryRenderingIntent);
