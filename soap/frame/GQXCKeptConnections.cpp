/*
 * Pools idle sockets per address, shared by all threads under one lock. Take removes a socket from
 * the pool, so the caller alone holds it until Give returns it. Sockets to be dropped are picked
 * out under the lock but closed after it is released.
 */
#include "soap/frame/GQXCKeptConnections.h"

#include <algorithm>

GQXCKeptConnections& GQXCKeptConnections::Process() {
  // Never destroyed: a proxy may give its connection back while the process ends.
  static GQXCKeptConnections* connections = new GQXCKeptConnections;
  return *connections;
}

int GQXCKeptConnections::Take(const std::string& address) {
  // A socket given back before this moment is too old: with 5 seconds, one idle for 6 is closed
  // and one idle for 4 may be reused.
  const auto oldest = std::chrono::steady_clock::now() - std::chrono::seconds(kReuseSeconds);
  std::vector<int> stale;
  int taken = -1;
  {
    std::lock_guard<std::mutex> hold(mLock);
    auto found = mIdle.find(address);
    if (found == mIdle.end()) return -1;
    std::vector<Idle>& idle = found->second;
    // The most recently used first: the least likely to be near its server's idle time-out.
    while (!idle.empty() && taken < 0) {
      const Idle last = idle.back();
      idle.pop_back();
      if (last.since >= oldest && IsIdleAndOpen(last.socket))
        taken = last.socket;
      else
        stale.push_back(last.socket);
    }
    // Old sockets left below the taken one are collected here, before the erase drops their
    // entries.
    for (const Idle& each : idle)
      if (each.since < oldest) stale.push_back(each.socket);
    idle.erase(std::remove_if(idle.begin(), idle.end(), [&](const Idle& each) { return each.since < oldest; }),
               idle.end());
  }
  for (int socket : stale) Close(socket);
  return taken;
}

void GQXCKeptConnections::Give(const std::string& address, int socket) {
  {
    std::lock_guard<std::mutex> hold(mLock);
    std::vector<Idle>& idle = mIdle[address];
    if (idle.size() < kMaxPerAddress) {
      // Entries are appended with the current time under the lock, so the back of the list is the
      // newest, which Take relies on.
      idle.push_back(Idle{socket, std::chrono::steady_clock::now()});
      return;
    }
  }
  Close(socket);
}

void GQXCKeptConnections::CloseAll() {
  std::unordered_map<std::string, std::vector<Idle>> idle;
  {
    std::lock_guard<std::mutex> hold(mLock);
    // Emptying the map by a swap keeps the lock short; a socket given back afterwards goes into
    // the fresh map.
    idle.swap(mIdle);
  }
  for (const auto& address : idle)
    for (const Idle& each : address.second) Close(each.socket);
}
