// Connections kept open between calls, on real loopback sockets: the server answers further
// requests on a connection its client keeps, closes one that stays silent, and a caller that
// holds many open blocks no other.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCKeptConnections.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCgSoapServer.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "soap/wire/testing/SoapLoopback.h"
#include "testing/ChildProgram.h"
#include "testing/FreePort.h"

namespace {

using CleanerServer = GQXCgSoapServer<TestCleanerService>;

const std::string kPing = SoapEnvelope("<GQXCL:Ping/>");

std::unique_ptr<CleanerServer> StartServer(int keptIdleMilliseconds, int port = 0) {
  if (port == 0) port = PortHolder().Port();
  SetServiceLocator(new RecordingLocator("127.0.0.1", port, std::to_string(port).c_str()));
  auto server = std::make_unique<CleanerServer>(GBuffer("Cleaner"), GBuffer());
  server->SetKeptIdleMilliseconds(keptIdleMilliseconds);
  server->Start();
  return server;
}

int Connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// One answer read by its announced length, as a client that keeps the connection reads it; empty
// when the server closed first or nothing whole came within the bound.
std::string ReadAnswer(int fd, int milliseconds) {
  std::string text;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const size_t header = text.find("\r\n\r\n");
    if (header != std::string::npos) {
      const size_t field = text.find("Content-Length: ");
      if (field != std::string::npos && field < header &&
          text.size() >= header + 4 + std::strtoul(text.c_str() + field + 16, nullptr, 10))
        return text;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd reading{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&reading, 1, static_cast<int>(left.count())) != 1) return std::string();
    char buffer[4096];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return std::string();
    text.append(buffer, static_cast<size_t>(got));
  }
}

bool Pinged(int fd) {
  if (::send(fd, kPing.data(), kPing.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(kPing.size())) return false;
  const std::string answer = ReadAnswer(fd, 20000);
  return answer.find("HTTP/1.1 200 OK") == 0 && answer.find("Pong") != std::string::npos;
}

bool ClosedByServerWithin(int fd, int milliseconds) {
  pollfd reading{fd, POLLIN, 0};
  char byte;
  return ::poll(&reading, 1, milliseconds) == 1 && ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

template <class Condition>
bool Eventually(Condition condition) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool ProxyPinged(int port) {
  GQXCLProxy proxy;
  proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
  GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
  return proxy.Ping(pong) == SOAP_OK && pong == GQXCSoap::eGQXCgSoapControl_Pong;
}

// This test program again, as the serving peer of the restart test below.
std::unique_ptr<ChildProgram> StartPeer(int port) {
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return nullptr;
  self[length] = '\0';
  auto peer = std::make_unique<ChildProgram>(std::vector<std::string>{
      "/usr/bin/env", "QX_TEST_KEPT_PEER_PORT=" + std::to_string(port), self, "--gtest_filter=KeptConnectionPeer.*"});
  std::string line;
  if (!peer->WaitForLine("serving", line)) return nullptr;
  return peer;
}

// A peer that answers the first request of a connection and keeps the connection, then reads the
// next request on it whole and closes without an answer, as a server that ends while it runs a
// call; it counts every request that reaches it, on any connection.
class VanishingPeer {
 public:
  VanishingPeer() {
    mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(mListener, 8) == 0 &&
        ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      mPort = ntohs(address.sin_port);
      mThread = std::thread([this] { Run(); });
    }
  }
  ~VanishingPeer() {
    mStop = true;
    ::shutdown(mListener, SHUT_RDWR);
    if (mThread.joinable()) mThread.join();
    ::close(mListener);
  }
  int Port() const { return mPort; }
  int Requests() const { return mRequests; }

 private:
  void Run() {
    while (!mStop) {
      pollfd waiting{mListener, POLLIN, 0};
      if (::poll(&waiting, 1, 100) != 1) continue;
      const int fd = ::accept(mListener, nullptr, nullptr);
      if (fd < 0) return;
      for (int onConnection = 1;; ++onConnection) {
        std::string request;
        char buffer[4096];
        while (request.find("</SOAP-ENV:Envelope>") == std::string::npos) {
          pollfd reading{fd, POLLIN, 0};
          if (::poll(&reading, 1, 5000) != 1) break;
          const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
          if (got <= 0) break;
          request.append(buffer, static_cast<size_t>(got));
        }
        if (request.find("</SOAP-ENV:Envelope>") == std::string::npos) break;
        ++mRequests;
        if (onConnection > 1) break;
        const std::string body =
            SoapEnvelope("<GQXCL:PingResponse><outPong>eGQXCgSoapControl-Pong</outPong></GQXCL:PingResponse>");
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\nConnection: keep-alive\r\n\r\n" + body;
        if (::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(answer.size())) break;
      }
      ::close(fd);
    }
  }

  int mListener = -1;
  int mPort = -1;
  std::atomic<int> mRequests{0};
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

class KeptConnectionTest : public ::testing::Test {
 protected:
  ~KeptConnectionTest() override { SetServiceLocator(nullptr); }
};

}  // namespace

TEST_F(KeptConnectionTest, ABareRequestsConnectionServesTheNextRequestsAndClosesWhenLeftSilent) {
  auto server = StartServer(500);
  const int fd = Connect(server->GetPort());
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(::send(fd, kPing.data(), kPing.size(), MSG_NOSIGNAL) > 0);
  const std::string first = ReadAnswer(fd, 20000);
  EXPECT_NE(std::string::npos, first.find("Connection: keep-alive")) << first;
  for (int call = 0; call < 3; ++call) EXPECT_TRUE(Pinged(fd)) << call;
  // Waiting for the next request costs no thread.
  EXPECT_TRUE(Eventually([&] { return server->GetConnectionCount() == 0; }));
  EXPECT_EQ(1, server->GetKeptCount());
  // Silent beyond the idle time, the connection is closed and its place given back.
  EXPECT_TRUE(ClosedByServerWithin(fd, 20000));
  EXPECT_TRUE(Eventually([&] { return server->GetKeptCount() == 0; }));
  ::close(fd);
}

// A client may send its next request before the answer to the last one, in the same write: the
// second request waits in the server's buffer, not on the socket, and is answered in turn.
TEST_F(KeptConnectionTest, RequestsSentInOneWriteAreEachAnsweredInTurn) {
  auto server = StartServer(20000);
  const int fd = Connect(server->GetPort());
  ASSERT_GE(fd, 0);
  const std::string framed = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml; charset=utf-8\r\n"
                             "Content-Length: " + std::to_string(kPing.size()) + "\r\n\r\n" + kPing;
  const std::string three = framed + framed + framed;
  ASSERT_EQ(static_cast<ssize_t>(three.size()), ::send(fd, three.data(), three.size(), MSG_NOSIGNAL));
  std::string answers;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto count = [&answers] {
    int found = 0;
    for (size_t at = answers.find("HTTP/1.1 200 OK"); at != std::string::npos; at = answers.find("HTTP/1.1 200 OK", at + 1))
      ++found;
    return found;
  };
  while (count() < 3 && std::chrono::steady_clock::now() < until) {
    pollfd reading{fd, POLLIN, 0};
    if (::poll(&reading, 1, 1000) != 1) continue;
    char buffer[4096];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    answers.append(buffer, static_cast<size_t>(got));
  }
  EXPECT_EQ(3, count()) << answers;
  // The connection is still the client's after the last answer.
  EXPECT_TRUE(Pinged(fd));
  ::close(fd);
}

// The peer of the restart test, in a process of its own: serves until it is killed.
TEST(KeptConnectionPeer, Serves) {
  const char* port = std::getenv("QX_TEST_KEPT_PEER_PORT");
  if (port == nullptr) GTEST_SKIP() << "runs only as the peer of AClientReconnectsWhenItsPeerWasRestarted";
  auto server = StartServer(10000, std::atoi(port));
  std::printf("serving %d\n", server->GetPort());
  std::fflush(stdout);
  for (int second = 0; second < 120; ++second) std::this_thread::sleep_for(std::chrono::seconds(1));
  SetServiceLocator(nullptr);
}

TEST_F(KeptConnectionTest, AClientReusesItsConnectionAndReconnectsWhenItsPeerWasRestarted) {
  const int port = FreePort();
  ASSERT_GT(port, 0);
  auto peer = StartPeer(port);
  ASSERT_TRUE(peer != nullptr);
  ASSERT_TRUE(ProxyPinged(port));
  // The answered call left its connection for the next call, which takes it.
  const std::string address = "127.0.0.1:" + std::to_string(port);
  const int kept = GQXCKeptConnections::Process().Take(address);
  ASSERT_GE(kept, 0);
  GQXCKeptConnections::Process().Give(address, kept);
  ASSERT_TRUE(ProxyPinged(port));
  const int again = GQXCKeptConnections::Process().Take(address);
  EXPECT_EQ(kept, again);
  GQXCKeptConnections::Process().Give(address, again);

  // A new process on the same port: the kept connection is found closed and a new one is opened.
  peer->Kill();
  peer->WaitForExit();
  peer = StartPeer(port);
  ASSERT_TRUE(peer != nullptr);
  for (int call = 0; call < 3; ++call) EXPECT_TRUE(ProxyPinged(port)) << call;
  GQXCKeptConnections::Process().CloseAll();
}

TEST_F(KeptConnectionTest, ACallerHoldingManyKeptConnectionsBlocksNoOtherCaller) {
  auto server = StartServer(20000);
  const int total = CleanerServer::kMaxKeptConnections + 40;
  std::vector<int> held;
  int closedAnswers = 0;
  for (int i = 0; i < total; ++i) {
    const int fd = Connect(server->GetPort());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(::send(fd, kPing.data(), kPing.size(), MSG_NOSIGNAL) > 0);
    const std::string answer = ReadAnswer(fd, 20000);
    ASSERT_EQ(0u, answer.find("HTTP/1.1 200 OK")) << i;
    if (answer.find("Connection: close") != std::string::npos) ++closedAnswers;
    held.push_back(fd);
  }
  // Beyond the bound the answers close their connections; the rest wait without a thread.
  EXPECT_EQ(total - CleanerServer::kMaxKeptConnections, closedAnswers);
  EXPECT_TRUE(Eventually([&] { return server->GetConnectionCount() == 0; }));
  EXPECT_EQ(CleanerServer::kMaxKeptConnections, server->GetKeptCount());
  // Another caller is served, on new connections as on its own kept one.
  for (int call = 0; call < 3; ++call) EXPECT_TRUE(ProxyPinged(server->GetPort())) << call;
  for (int fd : held) ::close(fd);
  GQXCKeptConnections::Process().CloseAll();
  EXPECT_TRUE(Eventually([&] { return server->GetKeptCount() == 0; }));
}

TEST_F(KeptConnectionTest, ACallOnAKeptConnectionThatItsServerReadAndLeftUnansweredIsNotSentAgain) {
  VanishingPeer peer;
  ASSERT_GT(peer.Port(), 0);
  ASSERT_TRUE(ProxyPinged(peer.Port()));
  // The second call goes on the kept connection; its server had it whole and may have run it, so
  // the call fails rather than reach the server a second time.
  EXPECT_FALSE(ProxyPinged(peer.Port()));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(2, peer.Requests());
  // The next call opens a new connection.
  EXPECT_TRUE(ProxyPinged(peer.Port()));
  EXPECT_EQ(3, peer.Requests());
  GQXCKeptConnections::Process().CloseAll();
}

// A peer whose kept connection takes a few kilobytes of the next request and is then closed
// unread, as a server that ends before it reads: the whole request reaches it once, on a new
// connection, which answers it.
TEST_F(KeptConnectionTest, ACallOnAKeptConnectionItsServerClosedUnreadGoesOnceOnANewConnection) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  const int small = 4096;
  ::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(0, ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address));
  ASSERT_EQ(0, ::listen(listener, 8));
  ASSERT_EQ(0, ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length));
  const int port = ntohs(address.sin_port);
  std::atomic<int> whole{0};
  std::atomic<int> connections{0};
  auto readRequest = [&](int fd) {
    std::string request;
    char buffer[65536];
    while (request.find("</SOAP-ENV:Envelope>") == std::string::npos) {
      pollfd reading{fd, POLLIN, 0};
      if (::poll(&reading, 1, 10000) != 1) break;
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<size_t>(got));
    }
    return request.find("</SOAP-ENV:Envelope>") != std::string::npos;
  };
  auto answer = [](int fd, const std::string& element) {
    const std::string body = SoapEnvelope(element);
    const std::string text =
        "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\nConnection: keep-alive\r\n\r\n" + body;
    ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
  };
  std::thread server([&] {
    for (int each = 0; each < 2; ++each) {
      pollfd waiting{listener, POLLIN, 0};
      if (::poll(&waiting, 1, 20000) != 1) return;
      const int fd = ::accept(listener, nullptr, nullptr);
      if (fd < 0) return;
      ++connections;
      if (each == 0) {
        if (readRequest(fd)) ++whole;
        answer(fd, "<GQXCL:PingResponse><outPong>eGQXCgSoapControl-Pong</outPong></GQXCL:PingResponse>");
        // The next request starts to arrive and fills the small window; the connection is
        // closed without a byte of it read.
        pollfd reading{fd, POLLIN, 0};
        ::poll(&reading, 1, 20000);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      } else {
        if (readRequest(fd)) ++whole;
        answer(fd, "<GQXCL:ChangeLanguageResponse><param-17>0</param-17></GQXCL:ChangeLanguageResponse>");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
      ::close(fd);
    }
  });
  ASSERT_TRUE(ProxyPinged(port));
  {
    GQXCLProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
    proxy.send_timeout = 20;
    proxy.recv_timeout = 20;
    int result = -1;
    EXPECT_EQ(SOAP_OK, proxy.ChangeLanguage(std::string(1024 * 1024, 'x'), result));
  }
  server.join();
  ::close(listener);
  EXPECT_EQ(2, connections.load());
  EXPECT_EQ(2, whole.load());
  GQXCKeptConnections::Process().CloseAll();
}

// A thread that has read the start of a request waits for the rest, and takes the end of the
// stream as the end of the connection.
TEST_F(KeptConnectionTest, ARequestArrivingInPiecesIsAnsweredAndOneItsClientAbandonsEndsTheConnection) {
  auto server = StartServer(10000);
  const int fd = Connect(server->GetPort());
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(Pinged(fd));
  ASSERT_TRUE(Eventually([&] { return server->GetConnectionCount() == 0 && server->GetKeptCount() == 1; }));

  const size_t third = kPing.size() / 3;
  ASSERT_EQ(static_cast<ssize_t>(third), ::send(fd, kPing.data(), third, MSG_NOSIGNAL));
  ASSERT_TRUE(Eventually([&] { return server->GetConnectionCount() == 1; }));
  ASSERT_EQ(static_cast<ssize_t>(third), ::send(fd, kPing.data() + third, third, MSG_NOSIGNAL));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const size_t rest = kPing.size() - 2 * third;
  ASSERT_EQ(static_cast<ssize_t>(rest), ::send(fd, kPing.data() + 2 * third, rest, MSG_NOSIGNAL));
  const std::string answer = ReadAnswer(fd, 20000);
  EXPECT_EQ(0u, answer.find("HTTP/1.1 200 OK")) << answer;
  EXPECT_NE(std::string::npos, answer.find("Pong")) << answer;

  ASSERT_TRUE(Eventually([&] { return server->GetConnectionCount() == 0; }));
  ASSERT_EQ(static_cast<ssize_t>(third), ::send(fd, kPing.data(), third, MSG_NOSIGNAL));
  ASSERT_TRUE(Eventually([&] { return server->GetConnectionCount() == 1; }));
  ::shutdown(fd, SHUT_WR);
  EXPECT_TRUE(ClosedByServerWithin(fd, 20000));
  EXPECT_TRUE(Eventually([&] { return server->GetConnectionCount() == 0 && server->GetKeptCount() == 0; }));
  ::close(fd);
}

// A client that asks again soon after an answer is served by the thread that answered it; the
// thread lets go of the connection when its client closes it, and a stop ends the wait at once.
TEST_F(KeptConnectionTest, TheThreadThatAnsweredServesTheNextRequestAndLetsGoWhenTheClientClosesOrTheServerStops) {
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "server stopped" : "client closed");
    SetServiceLocator(nullptr);
    const int port = PortHolder().Port();
    SetServiceLocator(new RecordingLocator("127.0.0.1", port, std::to_string(port).c_str()));
    auto server = std::make_unique<CleanerServer>(GBuffer("Cleaner"), GBuffer());
    server->SetKeptLingerMilliseconds(120000);
    server->Start();
    const int fd = Connect(server->GetPort());
    ASSERT_GE(fd, 0);
    for (int call = 0; call < 3; ++call) EXPECT_TRUE(Pinged(fd)) << call;
    // Between the calls the connection keeps its thread and its kept place.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(1, server->GetConnectionCount());
    EXPECT_EQ(1, server->GetKeptCount());
    if (stop) {
      const auto before = std::chrono::steady_clock::now();
      server.reset();
      EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(60));
      EXPECT_TRUE(ClosedByServerWithin(fd, 20000));
    } else {
      ::shutdown(fd, SHUT_WR);
      EXPECT_TRUE(Eventually([&] { return server->GetConnectionCount() == 0 && server->GetKeptCount() == 0; }));
      EXPECT_TRUE(ClosedByServerWithin(fd, 20000));
    }
    ::close(fd);
  }
}
