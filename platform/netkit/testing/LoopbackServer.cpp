#include "platform/netkit/testing/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

constexpr int kReadTimeoutMs = 5000;
constexpr int kSliceMs = 50;

// Waits for the events on fd in short slices, so that a stopping server is noticed.
bool WaitFor(int fd, short events, const std::atomic<bool>& stop, int timeoutMs) {
  // Time is counted in slices, not by the clock: 5000 ms are at most 100 polls, and one cut short
  // by a signal counts in full.
  for (int waited = 0; waited < timeoutMs && !stop.load(); waited += kSliceMs) {
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, kSliceMs);
    // A hang-up or socket error also counts as ready; the recv or send that follows then reports
    // it.
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
  return false;
}

}  // namespace

LoopbackConnection::LoopbackConnection(int fd, const std::atomic<bool>& stop)
    : mFd(fd), mStop(stop) {
  // Replies go out at once, as a real server's do, not held back for the peer's delayed ACK.
  const int one = 1;
  setsockopt(mFd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

LoopbackConnection::~LoopbackConnection() { close(mFd); }

bool LoopbackConnection::Fill() {
  if (!WaitFor(mFd, POLLIN, mStop, kReadTimeoutMs)) return false;
  char chunk[16384];
  const ssize_t n = recv(mFd, chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  mBuffer.append(chunk, static_cast<size_t>(n));
  return true;
}

// Bytes after the line stay in mBuffer, so ReadLine and ReadExact can be mixed: "USER x\r\nPASS"
// gives "USER x" and keeps "PASS". On false, line is unchanged and a partial line stays buffered.
bool LoopbackConnection::ReadLine(std::string& line, bool keepEnding) {
  for (;;) {
    const size_t end = mBuffer.find('\n');
    if (end != std::string::npos) {
      line = mBuffer.substr(0, end + 1);
      mBuffer.erase(0, end + 1);
      if (!keepEnding) {
        line.pop_back();
        if (!line.empty() && line.back() == '\r') line.pop_back();
      }
      return true;
    }
    if (!Fill()) return false;
  }
}

bool LoopbackConnection::ReadExact(size_t count, std::string& out) {
  while (mBuffer.size() < count) {
    if (!Fill()) return false;
  }
  out = mBuffer.substr(0, count);
  mBuffer.erase(0, count);
  return true;
}

bool LoopbackConnection::ReadToEnd(std::string& out) {
  while (Fill()) {
  }
  // The swap leaves the caller's old text in mBuffer, so the clear has to follow.
  out.swap(mBuffer);
  mBuffer.clear();
  return true;
}

bool LoopbackConnection::Send(const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    if (!WaitFor(mFd, POLLOUT, mStop, kReadTimeoutMs)) return false;
    // send may take only a part, hence the loop. MSG_NOSIGNAL turns a closed peer into an error
    // return; otherwise SIGPIPE could end the test process.
    const ssize_t n = send(mFd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

void LoopbackConnection::WaitForClose(int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!mStop.load() && std::chrono::steady_clock::now() < end) {
    pollfd p{mFd, POLLIN, 0};
    if (poll(&p, 1, kSliceMs) > 0) {
      char chunk[4096];
      // Incoming data is read and dropped, since unread bytes would keep poll ready and hide the
      // close behind them.
      if (recv(mFd, chunk, sizeof chunk, 0) <= 0) return;
    }
  }
}

LoopbackServer::LoopbackServer(Handler handler) : mHandler(std::move(handler)) {
  // Listen sets mPort before the thread starts. If it fails, no thread runs and Port() stays 0.
  mListenFd = Listen(mPort);
  if (mListenFd >= 0) {
    mThread = std::thread(&LoopbackServer::Run, this);
  }
}

LoopbackServer::~LoopbackServer() {
  mStop = true;
  // The thread polls mListenFd until it is joined, so the descriptor is closed only afterwards.
  if (mThread.joinable()) mThread.join();
  if (mListenFd >= 0) close(mListenFd);
}

void LoopbackServer::Run() {
  while (!mStop.load()) {
    const int fd = Accept(mListenFd, mStop, 200);
    if (fd < 0) continue;
    LoopbackConnection connection(fd, mStop);
    try {
      mHandler(connection);
    } catch (...) {
      // A failing handler only ends its connection.
    }
  }
}

int LoopbackServer::Listen(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Port 0 in the address lets the system choose a free one; getsockname then writes the chosen
  // port back into the address.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

int LoopbackServer::Accept(int listenFd, const std::atomic<bool>& stop, int timeoutMs) {
  if (!WaitFor(listenFd, POLLIN, stop, timeoutMs)) return -1;
  return accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
}

// Takes a numeric IPv4 address, not a host name. The caller owns the returned descriptor; -1 means
// failure.
int LoopbackServer::Connect(const std::string& address, int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(static_cast<uint16_t>(port));
  if (fd < 0 || inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1 ||
      connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

int LoopbackServer::UnusedPort() {
  int port = 0;
  const int fd = Listen(port);
  if (fd >= 0) close(fd);
  return port;
}
