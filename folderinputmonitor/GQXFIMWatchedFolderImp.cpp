#include "folderinputmonitor/GQXFIMWatchedFolderImp.h"

#include <atomic>

#include "base/error/GException.h"
#include "folderinputmonitor/GQXFIMClock.h"

namespace {
constexpr int kBadPath = 40068;
std::atomic<int> gFoldersTimeCheck{GQXFIMWatchedFolderImp::kDefaultFoldersTimeCheck};
}  // namespace

GQXFIMWatchedFolderImp::GQXFIMWatchedFolderImp(const GPathName& folder)
    : mFolderPath(folder), mFirstCheck(true), mLastConsultation(GQXFIMClock::Now()) {
  if (folder.IsEmpty()) throw GSimpleException(kBadPath);
}

GQXFIMWatchedFolderImp::~GQXFIMWatchedFolderImp() = default;

void GQXFIMWatchedFolderImp::SetWatchSubFolders(bool) {}

bool GQXFIMWatchedFolderImp::FolderChanged() { return true; }

bool GQXFIMWatchedFolderImp::IsNotified() const { return false; }

void GQXFIMWatchedFolderImp::CollectEvents() {}

bool GQXFIMWatchedFolderImp::IsBeingWritten(const GString&) const { return false; }

void GQXFIMWatchedFolderImp::TakeRecreated(std::set<std::string>& names) { names.clear(); }

bool GQXFIMWatchedFolderImp::HasChanged() {
  // The system's queue is emptied at every pass, not only at consultations, so that the writes
  // of files being copied do not overflow it between two of them.
  CollectEvents();
  const double now = GQXFIMClock::Now();
  // The time check spares folders the cost of listings that may find nothing. A watcher the
  // system tells of changes lists only after one, so it is asked at every check: a file is
  // reported as soon as it arrives.
  if (!IsNotified() && now - mLastConsultation <= static_cast<double>(GetFoldersTimeCheck()) && !mFirstCheck)
    return false;
  mLastConsultation = now;
  const bool changed = FolderChanged();
  if (mFirstCheck) {
    mFirstCheck = false;
    return true;
  }
  return changed;
}

void GQXFIMWatchedFolderImp::SetFoldersTimeCheck(int seconds) { gFoldersTimeCheck = seconds; }

int GQXFIMWatchedFolderImp::GetFoldersTimeCheck() { return gFoldersTimeCheck; }
