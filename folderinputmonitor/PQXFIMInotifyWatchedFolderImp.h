#pragma once

#include <memory>

#include "folderinputmonitor/GQXFIMWatchedFolderImp.h"

// The notification watcher: the system tells it when names come and go in its folder (only the
// folder itself; each sub-folder has a watcher of its own). The process has one notification
// descriptor; watchers of the same folder share its watch, counted, and every consultation first
// collects all events that have arrived for any watcher. A lost event queue counts as a change
// for every watcher. A folder that was deleted or moved away closes the watcher, which answers
// false; unlike a closed handle that stays silent for good, the watcher tries to open its folder
// again at each consultation, so a re-created input folder is listed again (true at once).
// It also follows the writers of the folder's files (opening by the creator, writes, closes), so
// that a file still open for writing is not reported yet.
class PQXFIMInotifyWatchedFolderImp : public GQXFIMWatchedFolderImp {
 public:
  // followLink: a link at the folder's own name is followed (an input folder named through a
  // link); a sub-folder's never is. Raises PWin32SystemException when the folder cannot be watched.
  PQXFIMInotifyWatchedFolderImp(const GPathName& folder, bool watchSubFolders, bool followLink);
  ~PQXFIMInotifyWatchedFolderImp() override;

  void SetWatchSubFolders(bool watch) override;
  bool FolderChanged() override;
  bool IsNotified() const override;
  void CollectEvents() override;
  bool IsBeingWritten(const GString& leaf) const override;

  bool IsOpen() const { return mWatch != nullptr; }

  // A change that only took files away is listed this long after the first such change, unless
  // another change comes first, so that a run of removals costs one listing and one notice.
  static constexpr double kRemovalHoldSeconds = 0.1;
  // The earliest time (GQXFIMClock) by which a held removal is due to be listed, -1 for none;
  // taken once: a watcher still holding when consulted names its end again.
  static double TakeHoldEnd();
  // The names that were taken away and came back since the last listing; the listing about to
  // be made starts a new count.
  void TakeRecreated(std::set<std::string>& names) override;

  // The process's notification descriptor, -1 before the first watch: the main loop wakes when
  // it has events.
  static int GetEventDescriptor();
  // Collects the events that arrived for every watcher; true when there were any.
  static bool CollectAllEvents();

  struct Watch;

 private:
  void Open();
  void Close();

  bool mWatchSubFolders;
  bool mFollowLink;
  std::shared_ptr<Watch> mWatch;
  unsigned long mSeenEvents;
  unsigned long mSeenRemovals;
  unsigned long mSeenOverflows;
  // When the held removals began (GQXFIMClock), -1 while none are held.
  double mHoldSince;
};
