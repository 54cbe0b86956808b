#include "soap/frame/GQXCConnectionPool.h"

#include <poll.h>
#include <unistd.h>

#include <vector>

namespace {

// An idle connection shows nothing to read: readable means the server closed it (or sent what
// no call asked for), and either way it cannot carry a call.
bool StillOpen(int socket) {
  pollfd watched{socket, POLLIN, 0};
  const int ready = ::poll(&watched, 1, 0);
  return ready == 0;
}

}  // namespace

GQXCConnectionPool& GQXCConnectionPool::Process() {
  // Never destroyed: calls may run on threads while the process ends.
  static GQXCConnectionPool* pool = new GQXCConnectionPool;
  return *pool;
}

void GQXCConnectionPool::DropExpired(std::chrono::steady_clock::time_point now) {
  while (!mIdle.empty() && now - mIdle.front().since >= std::chrono::milliseconds(kIdleMilliseconds)) {
    ::close(mIdle.front().socket);
    mIdle.pop_front();
  }
}

int GQXCConnectionPool::Take(const std::string& host, int port) {
  std::vector<int> closed;
  int found = -1;
  {
    std::lock_guard<std::mutex> hold(mLock);
    DropExpired(std::chrono::steady_clock::now());
    // The newest first: it is the least likely to have been closed.
    for (auto each = mIdle.end(); each != mIdle.begin() && found < 0;) {
      --each;
      if (each->port != port || each->host != host) continue;
      const int socket = each->socket;
      each = mIdle.erase(each);
      if (StillOpen(socket))
        found = socket;
      else
        closed.push_back(socket);
    }
  }
  for (int socket : closed) ::close(socket);
  return found;
}

void GQXCConnectionPool::Give(const std::string& host, int port, int socket) {
  if (socket < 0) return;
  int dropped = -1;
  {
    std::lock_guard<std::mutex> hold(mLock);
    const auto now = std::chrono::steady_clock::now();
    DropExpired(now);
    size_t same = 0;
    for (const Idle& each : mIdle)
      if (each.port == port && each.host == host) ++same;
    if (same < kPerEndpoint) {
      if (mIdle.size() >= kMaxIdle) {
        dropped = mIdle.front().socket;
        mIdle.pop_front();
      }
      mIdle.push_back(Idle{host, port, socket, now});
      socket = -1;
    }
  }
  if (dropped >= 0) ::close(dropped);
  if (socket >= 0) ::close(socket);
}

void GQXCConnectionPool::Clear() {
  std::deque<Idle> idle;
  {
    std::lock_guard<std::mutex> hold(mLock);
    idle.swap(mIdle);
  }
  for (const Idle& each : idle) ::close(each.socket);
}

size_t GQXCConnectionPool::IdleCount() const {
  std::lock_guard<std::mutex> hold(mLock);
  return mIdle.size();
}
