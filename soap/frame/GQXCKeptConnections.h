#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

// The connections of this process's calls that their servers keep open, idle between two calls,
// by the address they lead to ("127.0.0.1:50700"). A call takes one instead of connecting anew
// and gives it back once it has been answered; the connection keeps the server identity it was
// checked as when it was opened.
class GQXCKeptConnections {
 public:
  // A connection idle longer is closed instead of reused: the servers close theirs after
  // GQXCgSoapServerBase::kKeptIdleSeconds, and a call must never be sent on one they are closing.
  static constexpr int kReuseSeconds = 5;
  // Idle connections kept for one address; more are closed.
  static constexpr size_t kMaxPerAddress = 8;

  static GQXCKeptConnections& Process();

  // An idle connection to the address that its server has not closed, or -1.
  int Take(const std::string& address);
  // Keeps the connection for the next call to the address, or closes it.
  void Give(const std::string& address, int socket);
  // Closes every idle connection.
  void CloseAll();

  // Whether nothing has arrived on the idle connection and its server has not closed it.
  static bool IsIdleAndOpen(int socket);
  // The bytes sent on the connection so far that its peer's system acknowledged (-1 when unknown).
  static int64_t AcknowledgedBytes(int socket);
  static void Close(int socket);

 private:
  struct Idle {
    int socket;
    std::chrono::steady_clock::time_point since;
  };
  std::mutex mLock;
  std::unordered_map<std::string, std::vector<Idle>> mIdle;
};
