#include <netinet/in.h>
#include <linux/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "soap/frame/GQXCKeptConnections.h"

bool GQXCKeptConnections::IsIdleAndOpen(int socket) {
  if (socket < 0) return false;
  // Between two calls nothing may arrive: bytes or the end of the stream mean the server closed
  // the connection (it ended, or was restarted).
  pollfd watched{socket, static_cast<short>(POLLIN | POLLRDHUP), 0};
  const int ready = ::poll(&watched, 1, 0);
  return ready == 0;
}

int64_t GQXCKeptConnections::AcknowledgedBytes(int socket) {
  tcp_info info{};
  socklen_t length = sizeof info;
  if (socket < 0 || ::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
      length < offsetof(tcp_info, tcpi_bytes_acked) + sizeof info.tcpi_bytes_acked)
    return -1;
  return static_cast<int64_t>(info.tcpi_bytes_acked);
}

void GQXCKeptConnections::Close(int socket) {
  if (socket >= 0) ::close(socket);
}
