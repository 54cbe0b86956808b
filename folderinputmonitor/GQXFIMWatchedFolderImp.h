#pragma once

#include <set>
#include <string>

#include "base/path/GPathName.h"

class GString;

// The change watcher of one watched folder: tells it whether a new listing is worth making. This
// class is the polling watcher, which always says yes, and the base of the notification watcher.
// The polling watcher is held back by the folders time check, one process-wide number of seconds
// that the engine sets: it is consulted at most once per that many seconds, so a polled folder is
// listed at most that often; the notification watcher answers at every consultation, since it
// only says yes after the system told of a change. Watchers live on the main thread only.
class GQXFIMWatchedFolderImp {
 public:
  static constexpr int kDefaultFoldersTimeCheck = 10;

  // Raises GSimpleException 40068 for an empty path.
  explicit GQXFIMWatchedFolderImp(const GPathName& folder);
  GQXFIMWatchedFolderImp(const GQXFIMWatchedFolderImp&) = delete;
  GQXFIMWatchedFolderImp& operator=(const GQXFIMWatchedFolderImp&) = delete;
  virtual ~GQXFIMWatchedFolderImp();

  // The notification watcher watches for sub-folders too; the polling watcher ignores it.
  virtual void SetWatchSubFolders(bool watch);
  // Whether the folder may have changed since the last consultation.
  virtual bool FolderChanged();
  // Whether this watcher is told of changes by the system (else it polls).
  virtual bool IsNotified() const;
  // Takes in what the system has told since the last consultation (nothing for the polling one).
  virtual void CollectEvents();
  // Whether a writer still has the file of that name open, as far as the system has told (never
  // for the polling watcher: there the size check alone decides).
  virtual bool IsBeingWritten(const GString& leaf) const;
  // The names of files that went away and came back since the last listing (as their bytes),
  // as far as the system has told; none for the polling watcher.
  virtual void TakeRecreated(std::set<std::string>& names);

  // The test the watched folder makes: for a polling watcher false without further work while the
  // folders time check has not passed since the last consultation; true at the first consultation (and the first
  // after a reopen) whatever the folder did.
  bool HasChanged();
  const GPathName& GetFolderPath() const { return mFolderPath; }
  bool IsFirstCheck() const { return mFirstCheck; }

  // Seconds; stored as they come, negative ones included (every check then consults).
  static void SetFoldersTimeCheck(int seconds);
  static int GetFoldersTimeCheck();

 protected:
  void SetFirstCheck() { mFirstCheck = true; }

 private:
  GPathName mFolderPath;
  bool mFirstCheck;
  double mLastConsultation;
};
