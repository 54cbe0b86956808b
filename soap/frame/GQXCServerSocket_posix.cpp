#include "soap/frame/GQXCServerSocket.h"

#include <sys/socket.h>
#include <unistd.h>

void GQXCServerSocket::Shutdown(int socket) {
  if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
}

void GQXCServerSocket::Close(int socket) {
  if (socket >= 0) ::close(socket);
}
