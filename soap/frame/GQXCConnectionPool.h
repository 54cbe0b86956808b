#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

// The connections of this process's calls that the called server keeps open: after a call whose
// answer said "keep-alive", the proxy gives its connection back here, and the next call to the
// same address and port takes it instead of connecting afresh. A connection is only ever used
// again for the endpoint it was opened to (its listening end was checked when it was opened, and
// the peer of a connection cannot change), by one call at a time, and only while it is younger in
// idleness than the server's own bound, so the server never closes it under a call. One that the
// server closed meanwhile, or that holds anything unasked, is closed instead of used.
class GQXCConnectionPool {
 public:
  // Well below the servers' 5 s, so a connection taken here is still open at the other end.
  static constexpr int kIdleMilliseconds = 2000;
  static constexpr size_t kPerEndpoint = 2;
  static constexpr size_t kMaxIdle = 32;

  static GQXCConnectionPool& Process();

  // An open idle connection to the endpoint, now the caller's; -1 when there is none.
  int Take(const std::string& host, int port);
  // Keeps the connection of a finished call for the next one; closes it when the endpoint or the
  // pool has its fill.
  void Give(const std::string& host, int port, int socket);
  // Closes every idle connection.
  void Clear();
  size_t IdleCount() const;

 private:
  struct Idle {
    std::string host;
    int port;
    int socket;
    std::chrono::steady_clock::time_point since;
  };
  void DropExpired(std::chrono::steady_clock::time_point now);

  mutable std::mutex mLock;
  // Newest last.
  std::deque<Idle> mIdle;
};
