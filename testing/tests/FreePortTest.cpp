#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <vector>

#include "testing/FreePort.h"

namespace {

int EphemeralStart() {
  std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
  int first = 0;
  range >> first;
  return first;
}

// As a server binds: with SO_REUSEADDR, then listening.
int Listen(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

TEST(FreePortTest, HandsOutBindablePortsBelowTheEphemeralRangeAndNeverTwice) {
  const int ephemeral = EphemeralStart();
  ASSERT_GT(ephemeral, 20000) << "this machine leaves no room below its ephemeral ports";
  std::set<int> seen;
  std::vector<int> listeners;
  for (int i = 0; i < 200; ++i) {
    const int port = FreePort();
    ASSERT_GE(port, 20000);
    ASSERT_LT(port, ephemeral);
    EXPECT_TRUE(seen.insert(port).second) << port << " handed out twice";
    // Every tenth stays taken, so that the ports after it are found around held ones.
    const int fd = Listen(port);
    EXPECT_GE(fd, 0) << port;
    if (i % 10 == 0) {
      listeners.push_back(fd);
    } else if (fd >= 0) {
      ::close(fd);
    }
  }
  for (int fd : listeners) ::close(fd);
}

// Two test programs side by side: a port the other one handed out is not handed out here while
// that program lives, and is free again once it has ended.
TEST(FreePortTest, APortAnotherLivingProgramHandedOutIsNotReservedHere) {
  int report[2];
  int hold[2];
  ASSERT_EQ(0, ::pipe(report));
  ASSERT_EQ(0, ::pipe(hold));
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    ::close(report[0]);
    ::close(hold[1]);
    const int port = FreePort();
    if (::write(report[1], &port, sizeof port) != sizeof port) ::_exit(1);
    char end;
    // Lives until the test closes its end.
    while (::read(hold[0], &end, 1) > 0) {
    }
    ::_exit(0);
  }
  ::close(report[1]);
  ::close(hold[0]);
  int port = -1;
  ASSERT_EQ(static_cast<ssize_t>(sizeof port), ::read(report[0], &port, sizeof port));
  ASSERT_GT(port, 0);
  EXPECT_FALSE(ReserveTestPort(port)) << port;
  ::close(hold[1]);
  int status = 0;
  ASSERT_EQ(other, ::waitpid(other, &status, 0));
  EXPECT_TRUE(ReserveTestPort(port)) << port;
  // Once this program holds it, asking again keeps it.
  EXPECT_TRUE(ReserveTestPort(port)) << port;
  ::close(report[0]);
}
