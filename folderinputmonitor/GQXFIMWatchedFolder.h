#pragma once

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/holder/GAutoPtr.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"

class GQXCDumpStream;
class GQXFIMWatchedFolderImp;

// One watched folder: the input folder itself or one of its sub-folders. It keeps the files it has
// seen and compares each fresh listing with them, so that it reports the files that appeared and
// the files that disappeared; with sub-folders watched it does the same for its direct sub-folders.
// Its change watcher decides whether a listing is worth making at all.
class GQXFIMWatchedFolder {
 public:
  // A sub-folder must have stood empty this long before it is removed.
  static constexpr double kEmptySecondsBeforeRemoval = 60.0;

  // active: the change watcher is created now (else when the folder becomes active).
  // inputFolder: the folder is the job folder's own input folder, which may be named through a
  // link; a sub-folder never is entered through one. Raises GSimpleException 40068 for a relative
  // path.
  GQXFIMWatchedFolder(const GPathName& folder, bool active, bool preferPlatformCalls, bool watchingSubFolders,
                      bool inputFolder = false);
  GQXFIMWatchedFolder(const GQXFIMWatchedFolder&) = delete;
  GQXFIMWatchedFolder& operator=(const GQXFIMWatchedFolder&) = delete;
  ~GQXFIMWatchedFolder();

  // Lists the folder when the 2n rule and the watcher allow it, adding full paths to the lists.
  void CheckForChanges(GTable<GPathName>& added, GTable<GPathName>& removed, GTable<GPathName>& addedSubFolders,
                       GTable<GPathName>& removedSubFolders);
  // Lists the folder's files now and diffs them with the known ones (the companion rule applied).
  void IterateFilesOnDisk(GTable<GPathName>& added, GTable<GPathName>& removed);
  // Appends the known files that the last listings found replaced: each went away and another
  // file came under its name between two listings. They are in the removed list of their listing
  // and are to be reported new after it, so that the engine hears of the removal first.
  void TakeReplaced(GTable<GPathName>& files);

  // Creates (active) or destroys the change watcher.
  void SetActive(bool active);
  void SetWatchingSubFolders(bool watching);
  void ForgetSubFolders();
  void RemoveSubFolder(const GPathName& folder);
  void AppendKnownFiles(GTable<GPathName>& files) const;
  void AppendKnownSubFolders(GTable<GPathName>& folders) const;

  const GPathName& GetFolderPath() const { return mFolderPath; }
  bool IsWatchingSubFolders() const { return mWatchingSubFoldersEnabled; }
  const GQXFIMWatchedFolderImp* GetWatcher() const { return mWatchedFolderImp.Get(); }
  // Whether the folder has stood empty (no known files, no known sub-folders) for longer than
  // kEmptySecondsBeforeRemoval; only known while sub-folders are watched.
  bool HasBeenEmptyLongEnough() const;

  void Dump(GQXCDumpStream& out) const;

 private:
  void CreatePlatformImp();
  void IterateSubFoldersOnDisk(GTable<GPathName>& added, GTable<GPathName>& removed);
  void LogUndecodableNames();
  void LogRefusedLink(const GPathName& link);

  GHashTable<GPathName, bool> mFiles;
  GTable<GPathName> mReplaced;
  GHashTable<GPathName, bool> mSubFolders;
  GPathName mFolderPath;
  bool mPreferPlatformCalls;
  bool mWatchingSubFoldersEnabled;
  bool mInputFolder;
  GAutoPtr<GQXFIMWatchedFolderImp> mWatchedFolderImp;
  bool mHasTimeSinceEmpty;
  double mTimeSinceEmpty;
  double mTimeBeginPreviousIterate;
  int mElapsedSecondsInPreviousIteration;
  // What the last listing found, kept for the sub-folder diff and the names already logged.
  GTable<GString> mListedSubFolders;
  GTable<GBuffer> mListedUndecodable;
  GTable<GBuffer> mLoggedUndecodable;
  GPathName mLoggedRefusedLink;
};
