#pragma once

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "common/hotfolder/JobFolderData.h"

class GQXCDumpStream;
class GQXFIMWatchedFolder;

// One job folder of the engine turned into lists of files that appeared and disappeared since
// the previous look: a watched folder for the input folder itself and, when the record asks for
// sub-folders, one for every sub-folder found below it at any depth.
class GQXFIMWatchedInputFolder {
 public:
  explicit GQXFIMWatchedInputFolder(const JobFolderData& data);
  GQXFIMWatchedInputFolder(const GQXFIMWatchedInputFolder&) = delete;
  GQXFIMWatchedInputFolder& operator=(const GQXFIMWatchedInputFolder&) = delete;
  ~GQXFIMWatchedInputFolder();

  // Fills both lists (emptied first) with full file paths; an inactive folder is not listed.
  // replaced: known files found replaced by others of the same name (also in removed), to be
  // reported new after the removal; without the list they are appended to added.
  void CheckForChanges(GTable<GPathName>& added, GTable<GPathName>& removed, GTable<GPathName>* replaced = nullptr);
  // Applies a new record and fills the lists (emptied first) with what the change means to the
  // engine. force rebuilds the folder as a new path would.
  void Update(const JobFolderData& data, GTable<GPathName>& added, GTable<GPathName>& removed, bool force);
  // Removes the sub-folders that have stood empty for more than 60 seconds (never the input
  // folder itself), with the ignored files in them; nothing is reported for them.
  void RemoveEmptySubFolders();

  const JobFolderData& GetJobFolderData() const { return mJobFolderData; }
  int GetWatchedFolderCount() const { return mWatchedFolders.Count(); }
  // The watched folder of the path, or null.
  GQXFIMWatchedFolder* FindWatchedFolder(const GPathName& folder) const;

  void Dump(GQXCDumpStream& out) const;

 private:
  bool IsWatchingSubFolders() const;
  GQXFIMWatchedFolder* GetRoot() const;
  void CreateRoot();
  void DestroyAll();
  void UpdateWatchedFolders(const GTable<GPathName>& addedSubFolders, const GTable<GPathName>& removedSubFolders,
                            GTable<GPathName>& removed);
  // Destroys the watched folder and those of its sub-folders at every depth, their known files
  // appended to removed.
  void DestroyWithSubFolders(const GPathName& folder, GTable<GPathName>* removed);
  void CheckFolder(GQXFIMWatchedFolder& folder, GTable<GPathName>& added, GTable<GPathName>& removed);

  JobFolderData mJobFolderData;
  GHashTable<GPathName, GQXFIMWatchedFolder*> mWatchedFolders;
};
