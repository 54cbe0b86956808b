/*
 * The constructor sets the port last, once bind, listen and getsockname have all succeeded, so a
 * failure at any step leaves it at -1.
 */
#include "testing/SilentListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

SilentListener::SilentListener() {
  mSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (mSocket < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The zeroed address asks for port 0, which lets bind pick one; getsockname reads the choice
  // back.
  if (bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(mSocket, 64) != 0 ||
      getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return;
  mPort = ntohs(address.sin_port);
}

SilentListener::~SilentListener() {
  if (mSocket >= 0) close(mSocket);
}
