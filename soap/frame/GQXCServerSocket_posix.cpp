/*
 * Wraps the POSIX socket calls so that, apart from WaitReadable with a positive time, reads,
 * writes and polls return at once.
 */
#include "soap/frame/GQXCServerSocket.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

void GQXCServerSocket::Shutdown(int socket) {
  if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
}

void GQXCServerSocket::Close(int socket) {
  if (socket >= 0) ::close(socket);
}

void GQXCServerSocket::SendFinal(int socket, const char* data, size_t size) {
  if (socket < 0) return;
  // MSG_NOSIGNAL keeps a connection the peer has closed from raising SIGPIPE. What does not fit
  // the send buffer is dropped, as the sending side ends next.
  if (size > 0) (void)::send(socket, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
  ::shutdown(socket, SHUT_WR);
}

int GQXCServerSocket::WaitReadable(int socket, int milliseconds) {
  pollfd reading{socket, POLLIN, 0};
  for (;;) {
    // To poll a negative time means waiting without end, so it becomes a mere look.
    const int ready = ::poll(&reading, 1, milliseconds < 0 ? 0 : milliseconds);
    if (ready > 0) return 1;
    if (ready == 0) return 0;
    if (errno != EINTR) return -1;
  }
}

long GQXCServerSocket::ReceiveArrived(int socket, char* data, size_t size) {
  for (;;) {
    const ssize_t got = ::recv(socket, data, size, MSG_DONTWAIT);
    if (got >= 0) return static_cast<long>(got);
    if (errno == EINTR) continue;
    // An empty buffer is no error; errno is still recv's own for the caller.
    return errno == EAGAIN || errno == EWOULDBLOCK ? kNothingYet : kFailed;
  }
}

size_t GQXCServerSocket::Available(int socket) {
  int count = 0;
  if (socket < 0 || ::ioctl(socket, FIONREAD, &count) != 0 || count < 0) return 0;
  return static_cast<size_t>(count);
}

size_t GQXCServerSocket::Peek(int socket, char* data, size_t size) {
  if (socket < 0 || size == 0) return 0;
  const ssize_t got = ::recv(socket, data, size, MSG_PEEK | MSG_DONTWAIT);
  return got > 0 ? static_cast<size_t>(got) : 0;
}

bool GQXCServerSocket::IsPeerGone(int socket) {
  if (socket < 0) return false;
  pollfd watched{socket, static_cast<short>(POLLIN | POLLRDHUP), 0};
  if (::poll(&watched, 1, 0) <= 0) return false;
  // Unread bytes alone set POLLIN, which is not tested here, so a peer that has merely sent more
  // does not count as gone.
  return (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}
