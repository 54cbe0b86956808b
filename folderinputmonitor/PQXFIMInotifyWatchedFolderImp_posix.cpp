#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "base/error/GException.h"
#include "base/error/GThrowHelpers.h"
#include "folderinputmonitor/PQXFIMInotifyWatchedFolderImp.h"

// One watch descriptor with the count of events seen for it; shared by every watcher of its folder.
struct PQXFIMInotifyWatchedFolderImp::Watch {
  int descriptor = -1;
  unsigned long events = 0;
  // The folder was deleted, moved away or unmounted.
  bool lost = false;
  int users = 0;
};

namespace {

using Watch = PQXFIMInotifyWatchedFolderImp::Watch;

// Names coming and going, and the folder itself leaving. Sizes are not watched: a listing only
// looks at names, and a file being written would flood the queue.
constexpr uint32_t kEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;
constexpr uint32_t kGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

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
          continue;
        }
        auto found = mWatches.find(event->wd);
        if (found == mWatches.end()) continue;
        Watch& watch = *found->second;
        ++watch.events;
        if ((event->mask & kGone) != 0) watch.lost = true;
        // The system has dropped the watch; its number is free for the next one.
        if ((event->mask & IN_IGNORED) != 0) mWatches.erase(found);
      }
    }
  }

  unsigned long GetOverflows() const { return mOverflows; }
  int GetDescriptor() const { return mFd; }

 private:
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
      mSeenOverflows(0) {
  Open();
}

PQXFIMInotifyWatchedFolderImp::~PQXFIMInotifyWatchedFolderImp() { Close(); }

void PQXFIMInotifyWatchedFolderImp::Open() {
  mWatch = GetNotifier().Add(GetFolderPath(), mFollowLink);
  mSeenEvents = mWatch->events;
  mSeenOverflows = GetNotifier().GetOverflows();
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
  mSeenEvents = mWatch->events;
  mSeenOverflows = notifier.GetOverflows();
  return changed;
}

bool PQXFIMInotifyWatchedFolderImp::IsNotified() const { return true; }

int PQXFIMInotifyWatchedFolderImp::GetEventDescriptor() { return GetNotifier().GetDescriptor(); }

bool PQXFIMInotifyWatchedFolderImp::CollectEvents() { return GetNotifier().Drain(); }
