// Who is behind a loopback connection, seen from both ends with real sockets: a server must not
// take a client that has already closed for root, and a client must not send to a port that
// another user holds.
#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCPeerCheck.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/wire/GQXCSoapWireTransport.h"

namespace {

constexpr uid_t kNobody = 65534;

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

class PeerOwnershipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "changing the user id needs root";
    if (::getpwuid(kNobody) == nullptr) GTEST_SKIP() << "no user " << kNobody;
    GQXCPeerCheck::SetAdministratorsGroup("");
  }
  void TearDown() override { GQXCPeerCheck::SetAdministratorsGroup(""); }

  static std::string NobodysGroup() {
    const group* entry = ::getgrgid(::getpwuid(kNobody)->pw_gid);
    return entry != nullptr ? entry->gr_name : std::string();
  }
};

enum class Ending { kClose, kShutdownThenClose, kCorkedThenClose, kStayOpen };

// A client of another user connects, sends a request and ends its side as the row says, before
// the server accepts. Once the client has closed, the kernel keeps only an orphan or a time-wait
// entry for its end, which names no owner (it reads as uid 0, root): such a peer is refused even
// when the other user would be allowed. A client that is still there is judged by its user.
TEST_F(PeerOwnershipTest, AClientThatClosedBeforeTheAcceptIsNeverTakenForRoot) {
  const struct {
    const char* name;
    Ending ending;
    bool allowed;
  } cases[] = {
      {"closed at once", Ending::kClose, false},
      {"shut down, then closed", Ending::kShutdownThenClose, false},
      {"sent with MSG_MORE, then closed", Ending::kCorkedThenClose, false},
      {"still connected", Ending::kStayOpen, true},
  };
  GQXCPeerCheck::SetAdministratorsGroup(NobodysGroup());
  for (const auto& each : cases) {
    PortHolder listener;
    ASSERT_GT(listener.Port(), 0);
    // The child tells when it is connected and keeps its connection until release closes.
    int ready[2];
    int release[2];
    ASSERT_EQ(0, ::pipe(ready));
    ASSERT_EQ(0, ::pipe(release));
    const Ending ending = each.ending;
    const int port = listener.Port();
    OtherUserChild client(kNobody, [ending, port, &ready, &release] {
      static const char kRequest[] = "<SOAP-ENV:Envelope>";
      ::close(ready[0]);
      ::close(release[1]);
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      const sockaddr_in address = Loopback(port);
      if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return 3;
      ::send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL | (ending == Ending::kCorkedThenClose ? MSG_MORE : 0));
      if (ending == Ending::kShutdownThenClose) ::shutdown(fd, SHUT_WR);
      if (ending == Ending::kStayOpen) {
        char unused;
        if (::write(ready[1], "c", 1) != 1 || ::read(release[0], &unused, 1) != 0) return 4;
      }
      ::close(fd);
      return 0;
    });
    ::close(ready[1]);
    ::close(release[0]);
    if (ending == Ending::kStayOpen) {
      char connected = 0;
      ASSERT_EQ(1, ::read(ready[0], &connected, 1));
    } else {
      ASSERT_EQ(0, client.Wait()) << each.name;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const int accepted = ::accept(listener.Socket(), nullptr, nullptr);
    ASSERT_GE(accepted, 0) << each.name;
    long user = GQXCPeerCheck::kUnknownUser;
    EXPECT_EQ(each.allowed, GQXCPeerCheck::IsPeerAllowed(accepted, user)) << each.name;
    EXPECT_EQ(each.allowed ? static_cast<long>(kNobody) : GQXCPeerCheck::kUnknownUser, user) << each.name;
    ::close(accepted);
    ::close(release[1]);
    ::close(ready[0]);
    EXPECT_EQ(0, client.Wait()) << each.name;
  }
}

// A stand-in for a server on a port that another user took first: it reports how many request
// bytes reached it (exit code, capped at 200), or 201 when nobody connected.
int ListenAsOtherUser(int port) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address = Loopback(port);
  int on = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // The test's probe of the port may hold it for a moment.
  int bound = -1;
  for (int attempt = 0; attempt < 50 && bound != 0; ++attempt)
    if ((bound = ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address)) != 0) ::usleep(10000);
  if (bound != 0 || ::listen(listener, 4) != 0) return 3;
  pollfd waiting{listener, POLLIN, 0};
  if (::poll(&waiting, 1, 5000) != 1) return 201;
  const int connection = ::accept(listener, nullptr, nullptr);
  int received = 0;
  char buffer[512];
  pollfd reading{connection, POLLIN, 0};
  while (received < 200 && ::poll(&reading, 1, 1000) == 1) {
    const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    received += static_cast<int>(got);
  }
  return received < 200 ? received : 200;
}

TEST_F(PeerOwnershipTest, AProxySendsNothingToAPortHeldByAnotherUser) {
  const struct {
    bool administrator;
    bool sent;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& each : cases) {
    GQXCPeerCheck::SetAdministratorsGroup(each.administrator ? NobodysGroup() : "");
    int port = 0;
    {
      PortHolder probe;
      port = probe.Port();
    }
    ASSERT_GT(port, 0);
    OtherUserChild server(kNobody, [port] { return ListenAsOtherUser(port); });
    // The child binds after the fork; the call waits until the port is taken.
    for (int attempt = 0; attempt < 100 && PortHolder(port).Port() == port; ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));

    GQXCLProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
    proxy.recv_timeout = 2;
    GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
    const int result = proxy.Ping(pong);
    const std::string fault = GQXCSoapText::FromString(GQXCSoapText::FaultText(&proxy));
    const int received = server.Wait();
    if (each.sent) {
      EXPECT_GT(received, 0);
      EXPECT_LE(received, 200);
      EXPECT_EQ(std::string::npos, fault.find("held by another user")) << fault;
    } else {
      EXPECT_EQ(SOAP_TCP_ERROR, result);
      EXPECT_EQ(0, received);
      EXPECT_NE(std::string::npos, fault.find("is held by another user (user id 65534)")) << fault;
    }
  }
}

}  // namespace
