#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <set>
#include <string>

#include "base/error/GException.h"
#include "base/error/GThrowHelpers.h"
#include "folderinputmonitor/GQXFIMClock.h"
#include "folderinputmonitor/PQXFIMInotifyWatchedFolderImp.h"

// One watch descriptor with the count of events seen for it; shared by every watcher of its folder.
struct PQXFIMInotifyWatchedFolderImp::Watch {
  int descriptor = -1;
  unsigned long events = 0;
  // The folder was deleted, moved away or unmounted.
  bool lost = false;
  int users = 0;
  // Names of files a writer still has open: written to and not closed since (by their bytes).
  std::set<std::string> writing;
  // Names just created whose creator has not opened them yet (a hard link never is).
  std::set<std::string> created;
  // Names opened by their creator and not closed since, written to or not yet.
  std::set<std::string> opened;
  // Of the changes counted in events, those that only took a file's name away.
  unsigned long removals = 0;
  // Names of files taken away since the last listing, and those of them that came back since:
  // a listing that finds such a name finds another file under a known name.
  std::set<std::string> removedNames;
  std::set<std::string> recreated;
};

namespace {

using Watch = PQXFIMInotifyWatchedFolderImp::Watch;

// Names coming and going, and the folder itself leaving: each is a change worth a listing.
constexpr uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
// Writers opening, writing and closing, so that a file is reported only once its writer is done:
// a copy that pauses longer than the processing delay keeps its size for a while, but not its
// file open. Only the start and the end of a writer's work count as a change, so a file being
// written does not list the folder again at every write.
constexpr uint32_t kWriterEvents = IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE;
constexpr uint32_t kEvents = kNameEvents | kWriterEvents | IN_ONLYDIR | IN_EXCL_UNLINK;
constexpr uint32_t kGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;
// Names taken away that a watch remembers between two listings; past it, a name that comes back
// is found as the known one.
constexpr size_t kMaxRemovedNames = 100000;
// The earliest end of a watcher's hold on removals, on the folder input monitor's clock; -1 for none.
double gHoldEnd = -1.0;

// The process's one notification descriptor and its watches, on the main thread only.
class Notifier {
 public:
  std::shared_ptr<Watch> Add(const GPathName& folder, bool followLink) {
    // Events still queued for a descriptor number belong to the watch that had it before.
    Drain();
    if (mFd < 0) {
      mFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      if (mFd < 0) ThrowErrno(errno);
    }
    const GBuffer native = folder.GetNativePath().ToUTF8();
    const int descriptor = inotify_add_watch(mFd, native.CStr(), kEvents | (followLink ? 0 : IN_DONT_FOLLOW));
    if (descriptor < 0) ThrowErrno(errno);
    std::shared_ptr<Watch>& slot = mWatches[descriptor];
    // A watch whose folder moved away keeps its number; whoever finds the folder again starts afresh.
    if (slot == nullptr || slot->lost) {
      slot = std::make_shared<Watch>();
      slot->descriptor = descriptor;
    }
    ++slot->users;
    return slot;
  }

  void Release(const std::shared_ptr<Watch>& watch) {
    if (watch == nullptr || --watch->users > 0) return;
    auto found = mWatches.find(watch->descriptor);
    // The number may already name another watch of a folder found again.
    if (found == mWatches.end() || found->second != watch) return;
    if (mFd >= 0) inotify_rm_watch(mFd, watch->descriptor);
    mWatches.erase(found);
  }

  // True when any event was read.
  bool Drain() {
    bool any = false;
    if (mFd < 0) return any;
    alignas(struct inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t length = read(mFd, buffer, sizeof buffer);
      if (length <= 0) {
        if (length < 0 && errno == EINTR) continue;
        return any;
      }
      any = true;
      for (ssize_t offset = 0; offset < length;) {
        const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + offset);
        offset += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
        if ((event->mask & IN_Q_OVERFLOW) != 0) {
          ++mOverflows;
          // What writers did is lost: their files are left to the size check.
          for (auto& entry : mWatches) Forget(*entry.second);
          continue;
        }
        auto found = mWatches.find(event->wd);
        if (found == mWatches.end()) continue;
        Watch& watch = *found->second;
        if (Track(watch, *event)) {
          ++watch.events;
          if (IsFileRemoval(*event)) ++watch.removals;
        }
        if ((event->mask & kGone) != 0) watch.lost = true;
        // The system has dropped the watch; its number is free for the next one.
        if ((event->mask & IN_IGNORED) != 0) mWatches.erase(found);
      }
    }
  }

  unsigned long GetOverflows() const { return mOverflows; }
  int GetDescriptor() const { return mFd; }

 private:
  static bool IsFileRemoval(const struct inotify_event& event) {
    return event.len != 0 && (event.mask & IN_ISDIR) == 0 && (event.mask & (IN_DELETE | IN_MOVED_FROM)) != 0 &&
           (event.mask & kGone) == 0;
  }

  static void Forget(Watch& watch) {
    watch.writing.clear();
    watch.created.clear();
    watch.opened.clear();
  }

  // Keeps the writers' state of one event's name; true when the event is a change a listing
  // must see.
  static bool Track(Watch& watch, const struct inotify_event& event) {
    const uint32_t mask = event.mask;
    if (event.len == 0 || (mask & IN_ISDIR) != 0) return (mask & (kNameEvents | kGone)) != 0;
    const std::string name(event.name);
    if ((mask & (IN_DELETE | IN_MOVED_FROM)) != 0 && watch.removedNames.size() < kMaxRemovedNames)
      watch.removedNames.insert(name);
    if ((mask & (IN_CREATE | IN_MOVED_TO)) != 0 && watch.removedNames.count(name) != 0) watch.recreated.insert(name);
    if ((mask & (IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) != 0) {
      watch.writing.erase(name);
      watch.created.erase(name);
      watch.opened.erase(name);
    }
    if ((mask & IN_CREATE) != 0) watch.created.insert(name);
    if ((mask & kNameEvents) != 0) return true;
    bool change = false;
    if ((mask & IN_OPEN) != 0 && watch.created.erase(name) != 0) watch.opened.insert(name);
    if ((mask & IN_MODIFY) != 0) change = watch.writing.insert(name).second && watch.opened.count(name) == 0;
    if ((mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) != 0) {
      watch.created.erase(name);
      change = watch.opened.erase(name) != 0 || change;
    }
    // A reader's close leaves a writer's work going on.
    if ((mask & IN_CLOSE_WRITE) != 0) change = watch.writing.erase(name) != 0 || change;
    return change;
  }

  int mFd = -1;
  std::map<int, std::shared_ptr<Watch>> mWatches;
  unsigned long mOverflows = 0;
};

Notifier& GetNotifier() {
  static Notifier notifier;
  return notifier;
}

}  // namespace

PQXFIMInotifyWatchedFolderImp::PQXFIMInotifyWatchedFolderImp(const GPathName& folder, bool watchSubFolders,
                                                             bool followLink)
    : GQXFIMWatchedFolderImp(folder),
      mWatchSubFolders(watchSubFolders),
      mFollowLink(followLink),
      mSeenEvents(0),
      mSeenRemovals(0),
      mSeenOverflows(0),
      mHoldSince(-1.0) {
  Open();
}

PQXFIMInotifyWatchedFolderImp::~PQXFIMInotifyWatchedFolderImp() { Close(); }

void PQXFIMInotifyWatchedFolderImp::Open() {
  mWatch = GetNotifier().Add(GetFolderPath(), mFollowLink);
  mSeenEvents = mWatch->events;
  mSeenRemovals = mWatch->removals;
  mSeenOverflows = GetNotifier().GetOverflows();
  mHoldSince = -1.0;
}

void PQXFIMInotifyWatchedFolderImp::Close() {
  GetNotifier().Release(mWatch);
  mWatch.reset();
}

// The events do not tell files from folders, so the filter is the same either way; the folder
// is still listed afresh at the next check, as a change of filter asks.
void PQXFIMInotifyWatchedFolderImp::SetWatchSubFolders(bool watch) {
  mWatchSubFolders = watch;
  Close();
  SetFirstCheck();
  try {
    Open();
  } catch (const GException&) {
    // Tried again at the next consultation.
  }
}

bool PQXFIMInotifyWatchedFolderImp::FolderChanged() {
  Notifier& notifier = GetNotifier();
  notifier.Drain();
  if (mWatch != nullptr && mWatch->lost) Close();
  if (mWatch == nullptr) {
    try {
      Open();
    } catch (const GException&) {
      return false;
    }
    // The folder is back (or another stands in its place): list it.
    return true;
  }
  const bool changed = mWatch->events != mSeenEvents || notifier.GetOverflows() != mSeenOverflows;
  if (!changed) return false;
  // Files taken away one after another (the engine taking its files) are listed together: the
  // first removal holds the listing for a moment, while anything else lists at once. A folder
  // watched twice lists at once, as each watcher keeps its own listings.
  const bool onlyRemovals = mWatch->users <= 1 && notifier.GetOverflows() == mSeenOverflows &&
                            mWatch->events - mSeenEvents == mWatch->removals - mSeenRemovals;
  const double now = GQXFIMClock::Now();
  if (onlyRemovals) {
    if (mHoldSince < 0.0) mHoldSince = now;
    const double end = mHoldSince + kRemovalHoldSeconds;
    if (now < end) {
      if (gHoldEnd < 0.0 || end < gHoldEnd) gHoldEnd = end;
      return false;
    }
  }
  mHoldSince = -1.0;
  mSeenEvents = mWatch->events;
  mSeenRemovals = mWatch->removals;
  mSeenOverflows = notifier.GetOverflows();
  return true;
}

double PQXFIMInotifyWatchedFolderImp::TakeHoldEnd() {
  const double end = gHoldEnd;
  gHoldEnd = -1.0;
  return end;
}

void PQXFIMInotifyWatchedFolderImp::TakeRecreated(std::set<std::string>& names) {
  names.clear();
  if (mWatch == nullptr) return;
  // What happened up to now counts for this listing.
  GetNotifier().Drain();
  if (mWatch == nullptr) return;
  // Only a watcher that holds removals needs the names; a shared one lists at once as before.
  if (mWatch->users <= 1) names.swap(mWatch->recreated);
  mWatch->recreated.clear();
  mWatch->removedNames.clear();
}

bool PQXFIMInotifyWatchedFolderImp::IsNotified() const { return true; }

int PQXFIMInotifyWatchedFolderImp::GetEventDescriptor() { return GetNotifier().GetDescriptor(); }

bool PQXFIMInotifyWatchedFolderImp::CollectAllEvents() { return GetNotifier().Drain(); }

void PQXFIMInotifyWatchedFolderImp::CollectEvents() { GetNotifier().Drain(); }

bool PQXFIMInotifyWatchedFolderImp::IsBeingWritten(const GString& leaf) const {
  if (mWatch == nullptr || mWatch->lost) return false;
  const GBuffer name = leaf.ToUTF8();
  const std::string bytes(name.CStr(), static_cast<size_t>(name.Length()));
  return mWatch->writing.count(bytes) != 0 || mWatch->opened.count(bytes) != 0;
}
