#pragma once

#include "base/container/GHashTable.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCDataExtended.h"

// A hot folder definition that came out of an export archive and is being brought onto this
// system. Its resources (PDF profile, action lists, ICC profiles) are named relative to the import
// folder, where the archive was unpacked; the import finds them again among the installed ones or
// copies them into a folder of the user's choice, restores the report layout and creates the
// output folders the user asked for. A resource path that leaves the import folder counts as
// missing and is never read or copied.
class GQXMTExpandedHotfolder : public GQXCDataExtended {
 public:
  // Folder types 0 to 21 (15 has no folder).
  static constexpr int kFolderTypeCount = 22;
  // Bits of GetMissingResources.
  static constexpr int kActionListMissing = 8;
  static constexpr int kPdfProfileMissing = 16;
  static constexpr int kColorProfileMissing = 32;

  GQXMTExpandedHotfolder();
  GQXMTExpandedHotfolder(const GQXMTExpandedHotfolder& other);
  GQXMTExpandedHotfolder& operator=(const GQXMTExpandedHotfolder& other);
  ~GQXMTExpandedHotfolder() override;

  // Each folder setter first notes whether the folder it replaces would have to be created.
  void SetSuccessLogFolderPath(const GPathName& path) override;
  void SetSuccessOutputFolderPath(const GPathName& path) override;
  void SetSuccessOriginalFolderPath(const GPathName& path) override;
  void SetErrorLogFolderPath(const GPathName& path) override;
  void SetErrorOutputFolderPath(const GPathName& path) override;
  void SetErrorOriginalFolderPath(const GPathName& path) override;
  void SetFailureLogFolderPath(const GPathName& path) override;
  void SetFailureOutputFolderPath(const GPathName& path) override;
  void SetFailureOriginalFolderPath(const GPathName& path) override;
  void SetNonCritFailureLogFolderPath(const GPathName& path) override;
  void SetNonCritFailureOutputFolderPath(const GPathName& path) override;
  void SetNonCritFailureOriginalFolderPath(const GPathName& path) override;
  void SetFixLogFolderPath(const GPathName& path) override;
  void SetFixOutputFolderPath(const GPathName& path) override;
  void SetFixOriginalFolderPath(const GPathName& path) override;
  void SetWarningLogFolderPath(const GPathName& path) override;
  void SetWarningOutputFolderPath(const GPathName& path) override;
  void SetWarningOriginalFolderPath(const GPathName& path) override;
  void SetNonPDFLogFolderPath(const GPathName& path) override;
  void SetNonPDFOriginalFolderPath(const GPathName& path) override;
  void SetInputFolderPath(const GPathName& path) override;

  const GPathName& GetImportFolder() const { return mImportFolder; }
  void SetImportFolder(const GPathName& folder) { mImportFolder = folder; }
  bool GetRemapBaseFolder() const { return mRemapBaseFolder; }
  void SetRemapBaseFolder(bool remap) { mRemapBaseFolder = remap; }
  const GPathName& GetNewBaseFolder() const { return mNewBaseFolder; }
  void SetNewBaseFolder(const GPathName& folder) { mNewBaseFolder = folder; }
  bool GetSaveOnlyMissingResources() const { return mSaveOnlyMissingResources; }
  void SetSaveOnlyMissingResources(bool only) { mSaveOnlyMissingResources = only; }
  const GPathName& GetAllResourcesFolder() const { return mAllResourcesFolder; }
  void SetAllResourcesFolder(const GPathName& folder) { mAllResourcesFolder = folder; }
  const GPathName& GetMissingResourcesFolder() const { return mMissingResourcesFolder; }
  void SetMissingResourcesFolder(const GPathName& folder) { mMissingResourcesFolder = folder; }
  // The file names resources are saved under, by the resource's path; empty after an import.
  GHashTable<GPathName, GString>& GetResourceNames() { return mResourceNames; }
  const GPathName& GetResourceTargetFolder() const;
  bool GetCreateFlag(int type) const;
  // Also for every other folder type with an equal path.
  void SetCreateFlag(int type, bool value);

  // 16 the PDF profile, 8 an action list, 32 a colour profile of a hot folder with its own colour
  // settings: named relative to the import folder and not there.
  int GetMissingResources() const;
  // A resource path that names a file inside the import folder.
  bool IsInsideImport(const GPathName& path) const;

  // The first step of an import: a hot folder that follows the global colour settings drops its
  // profiles; with only missing resources saved, installed identical ones replace the exported
  // copies. False when something stays unresolved.
  bool RestoreReferences();
  // The last step: the folders (remapped, created), the report layout, and the resources that are
  // still relative copied or found in the target folder. False when a folder could not be made.
  bool Apply();
  bool AutoRestoreColourSpaces();
  // Copies the file into the target folder under a name that is free there (" 1", " 2" ... before
  // the extension); never overwrites. False, with the empty path, on failure.
  bool CopyAndRenameFileToTargetFolder(const GPathName& source, GPathName& target);

 private:
  void NoteCreate(int type);
  GPathName InImport(const GPathName& path) const;
  bool RestorePdfProfile();
  bool RestoreActionLists();
  bool CreateFolders();
  void RestoreReportLayout();
  void ExpandResources();
  void CopyMembers(const GQXMTExpandedHotfolder& other);

  GPathName mImportFolder;
  bool mRemapBaseFolder;
  GPathName mNewBaseFolder;
  bool mSaveOnlyMissingResources;
  GPathName mAllResourcesFolder;
  GPathName mMissingResourcesFolder;
  bool mCreateFlags[kFolderTypeCount];
  GHashTable<GPathName, GString> mResourceNames;
};
