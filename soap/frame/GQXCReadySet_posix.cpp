#include "soap/frame/GQXCReadySet.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>

namespace {
// Readiness taken per wait; more ready descriptors come with the next wait.
constexpr int kEventsPerWait = 64;
}  // namespace

GQXCReadySet::GQXCReadySet() : mSet(::epoll_create1(EPOLL_CLOEXEC)), mError(mSet < 0 ? errno : 0) {}

GQXCReadySet::~GQXCReadySet() {
  if (mSet >= 0) ::close(mSet);
}

bool GQXCReadySet::Watch(int descriptor, uint64_t key, bool reading) {
  if (mSet < 0 || descriptor < 0) return false;
  epoll_event event{};
  // A client that closes its end wakes the loop as a readable connection does.
  event.events = reading ? EPOLLIN | EPOLLRDHUP : 0u;
  event.data.u64 = key;
  if (::epoll_ctl(mSet, EPOLL_CTL_ADD, descriptor, &event) == 0) return true;
  return errno == EEXIST && ::epoll_ctl(mSet, EPOLL_CTL_MOD, descriptor, &event) == 0;
}

bool GQXCReadySet::WatchOnce(int descriptor, uint64_t key) {
  if (mSet < 0 || descriptor < 0) return false;
  epoll_event event{};
  event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
  event.data.u64 = key;
  // A connection answered and kept is mostly in the set already, unwatched since it was read.
  if (::epoll_ctl(mSet, EPOLL_CTL_MOD, descriptor, &event) == 0) return true;
  return errno == ENOENT && ::epoll_ctl(mSet, EPOLL_CTL_ADD, descriptor, &event) == 0;
}

void GQXCReadySet::Forget(int descriptor) {
  if (mSet < 0 || descriptor < 0) return;
  epoll_event unused{};
  (void)::epoll_ctl(mSet, EPOLL_CTL_DEL, descriptor, &unused);
}

int GQXCReadySet::Wait(int milliseconds, std::vector<Ready>& ready) {
  ready.clear();
  if (mSet < 0) return -1;
  epoll_event events[kEventsPerWait];
  const int count = ::epoll_wait(mSet, events, kEventsPerWait, milliseconds < 0 ? 0 : milliseconds);
  if (count < 0) return errno == EINTR ? 0 : -1;
  for (int i = 0; i < count; ++i)
    ready.push_back(Ready{events[i].data.u64, (events[i].events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0});
  return count;
}
