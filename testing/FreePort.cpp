#include "testing/FreePort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <mutex>

namespace {

constexpr int kLowest = 20000;
constexpr int kHighest = 32000;

int EphemeralStart() {
  std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
  int first = 0;
  int last = 0;
  return range >> first >> last && first > 0 ? first : 32768;
}

// Bound without SO_REUSEADDR, the test also fails for a port whose earlier connection still
// lingers, which a client expecting a refused connection would otherwise meet.
bool CanBind(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

// A system whose ephemeral range leaves nothing below it gets what it chooses itself.
int SystemChosenPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

}  // namespace

int FreePort() {
  static std::mutex lock;
  static pid_t owner = 0;
  static int next = 0;
  static int handedOut = 0;
  std::lock_guard<std::mutex> hold(lock);

  const int last = std::min(kHighest, EphemeralStart() - 1);
  const int span = last - kLowest + 1;
  if (span <= 0) return SystemChosenPort();
  // A forked child starts afresh at a place of its own, not where its parent went on.
  if (owner != ::getpid()) {
    owner = ::getpid();
    next = static_cast<int>((static_cast<uint32_t>(owner) * 2654435761u) % static_cast<uint32_t>(span));
    handedOut = 0;
  }
  while (handedOut < span) {
    const int port = kLowest + next;
    next = (next + 1) % span;
    ++handedOut;
    if (CanBind(port)) return port;
  }
  return -1;
}
