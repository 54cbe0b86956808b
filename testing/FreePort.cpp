#include "testing/FreePort.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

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

// One file per reserved port, holding the reserving process's id, in a folder of this user's
// own. Not below TMPDIR: server tests point that at folders of their own.
std::string ReservationFolder() {
  const std::string folder = "/tmp/qx-test-ports-" + std::to_string(::getuid());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  struct stat info {};
  // A folder that another user made, or that is not a plain folder, is not trusted: without it
  // the ports are only checked for being free.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
      (info.st_mode & 0077) != 0)
    return std::string();
  return folder;
}

bool IsAlive(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

pid_t ReadOwner(const std::string& path) {
  std::ifstream in(path);
  long owner = 0;
  return in >> owner ? static_cast<pid_t>(owner) : 0;
}

}  // namespace

bool ReserveTestPort(int port) {
  static const std::string folder = ReservationFolder();
  if (folder.empty()) return true;
  // Checked and taken under one lock over the folder, so that two programs never both find a
  // port's owner gone and both take it.
  const int lock = ::open((folder + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock < 0) return true;
  while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
  }
  const std::string path = folder + "/" + std::to_string(port);
  const pid_t owner = ReadOwner(path);
  bool reserved = owner == ::getpid() || !IsAlive(owner);
  if (reserved && owner != ::getpid()) {
    const std::string self = std::to_string(::getpid());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    reserved = fd >= 0 && ::write(fd, self.data(), self.size()) == static_cast<ssize_t>(self.size());
    if (fd >= 0) ::close(fd);
  }
  ::close(lock);
  return reserved;
}

int FreePort() {
  static std::mutex lock;
  static pid_t owner = 0;
  static int next = 0;
  static int handedOut = 0;
  static const char* given = std::getenv(kTestPortsVariable);
  std::lock_guard<std::mutex> hold(lock);

  while (given != nullptr && *given != '\0') {
    char* end = nullptr;
    const long port = std::strtol(given, &end, 10);
    if (end == given) break;
    given = *end == ',' ? end + 1 : end;
    if (port > 0 && port < 65536 && CanBind(static_cast<int>(port))) return static_cast<int>(port);
  }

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
    if (CanBind(port) && ReserveTestPort(port)) return port;
  }
  return -1;
}

int ListenOnLoopback(int port, int backlog) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int on = 1;
  if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, backlog) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}
