#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "common/hotfolder/FileUpdateData.h"

class GQXCDumpStream;
class GQXFIMWatchedInputFolder;
class JobFolderData;

// The monitor core: the watched input folders by job folder UID, and the changes that the engine
// has not accepted yet. A pass over the folders finds the files that came and went and sends
// them to the engine as one change set; a change set that cannot be delivered waits, and while
// any waits, passes only try to deliver, oldest first, so the engine receives the sets in the
// order they were found. Runs on the main thread only.
class GQXFIMMonitorImp {
 public:
  // One call of the engine's NotifyChangedFolders: a record per job folder with changes.
  using ChangeSet = std::vector<FileUpdateData>;

  GQXFIMMonitorImp();
  GQXFIMMonitorImp(const GQXFIMMonitorImp&) = delete;
  GQXFIMMonitorImp& operator=(const GQXFIMMonitorImp&) = delete;
  ~GQXFIMMonitorImp();

  void CheckFolders();
  // Delivers the change set or queues it behind the waiting ones.
  void NotifyChangedFolders(const ChangeSet& changes);
  // Delivers the waiting change sets, oldest first; true when none is left.
  bool SendPendingNotifies();
  // Creates the job folders that are new and applies the others (last record first); what that
  // means to the engine goes out as one change set.
  void UpdateJobFolders(const GTable<JobFolderData>& folders, bool force);
  // Forgets the job folder with its watched folders; nothing is reported for its files.
  void RemoveJobFolder(const GString& uid);
  // RemoveJobFolder for every UID in order; a failure is logged (message 40700027) and the next
  // UID is still handled.
  void RemoveJobFolders(const GTable<GString>& uids);
  // Forgets every job folder and every waiting change set (the engine has stopped; it sends all
  // job folders again when it is back).
  void Clear();

  // The most bytes one call may carry, estimated generously: a larger change set goes out as
  // several calls in order, so that no server's request limit refuses it for ever.
  void SetMaxCallBytes(std::size_t bytes) { mMaxCallBytes = bytes; }
  static std::size_t GetDefaultMaxCallBytes();

  GQXFIMWatchedInputFolder* FindInputFolder(const GString& uid) const;
  int GetInputFolderCount() const { return mInputFolders.Count(); }
  std::size_t GetPendingCount() const { return mPendingNotifies.size(); }

  void Dump(GQXCDumpStream& out) const;

 private:
  // The change set cut into calls that each stay within the call limit.
  void Split(const ChangeSet& changes, std::deque<ChangeSet>& calls) const;
  // One call of the engine; false (logged, with message 40700004) when it failed.
  bool Send(const ChangeSet& call);

  GHashTable<GString, GQXFIMWatchedInputFolder*> mInputFolders;
  std::deque<ChangeSet> mPendingNotifies;
  std::size_t mMaxCallBytes;
};

// The process's monitor core, created at set-up (not owned here).
GQXFIMMonitorImp* GetMonitorImp();
void SetMonitorImp(GQXFIMMonitorImp* monitor);
