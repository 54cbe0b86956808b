// Connections that a caller asks to keep: one accepted, peer-checked connection carries several
// calls, costs no thread while it waits, ends after its idle bound, and a server keeps no more of
// them than its bound; the proxies of a process use them again and never use a dead one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "soap/frame/GQXCConnectionPool.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCgSoapServer.h"
#include "soap/wire/testing/SoapLoopback.h"

namespace {

using CleanerServer = GQXCgSoapServer<TestCleanerService>;
using Clock = std::chrono::steady_clock;

const std::string& PingDocument() {
  static const std::string document = SoapEnvelope("<GQXCL:Ping></GQXCL:Ping>");
  return document;
}

std::string Framed(const std::string& connection) {
  std::string request = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml; charset=utf-8\r\n";
  request += "Content-Length: " + std::to_string(PingDocument().size()) + "\r\n";
  if (!connection.empty()) request += "Connection: " + connection + "\r\n";
  return request + "\r\n" + PingDocument();
}

int Connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// One whole HTTP answer (header and the announced body) within 10 s; empty when none came.
std::string ReadAnswer(int fd) {
  std::string text;
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < end) {
    const size_t header = text.find("\r\n\r\n");
    if (header != std::string::npos) {
      const size_t at = text.find("Content-Length: ");
      if (at != std::string::npos && at < header) {
        const size_t length = std::stoul(text.substr(at + 16));
        if (text.size() >= header + 4 + length) return text;
      }
    }
    pollfd reading{fd, POLLIN, 0};
    if (::poll(&reading, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return text;
    text.append(buffer, static_cast<size_t>(got));
  }
  return text;
}

// Whether the server closed the connection within the bound.
bool ClosedWithin(int fd, int milliseconds) {
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < end) {
    pollfd reading{fd, POLLIN, 0};
    if (::poll(&reading, 1, 50) != 1) continue;
    char byte;
    const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN)) return true;
  }
  return false;
}

bool IsPong(const std::string& answer) {
  return answer.compare(0, 15, "HTTP/1.1 200 OK") == 0 && answer.find("Pong") != std::string::npos;
}

bool KeptOpen(const std::string& answer) {
  return answer.find("Connection: keep-alive") != std::string::npos;
}

template <class Condition>
bool WaitFor(Condition condition) {
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return condition();
}

class KeptConnectionTest : public ::testing::Test {
 protected:
  ~KeptConnectionTest() override {
    GQXCConnectionPool::Process().Clear();
    SetServiceLocator(nullptr);
  }

  std::unique_ptr<CleanerServer> StartServer(int maxKept, int idleMilliseconds, int port = 0) {
    if (port == 0) port = PortHolder().Port();
    SetServiceLocator(new RecordingLocator("127.0.0.1", port, std::to_string(port).c_str()));
    auto server = std::make_unique<CleanerServer>(GBuffer("Cleaner"), GBuffer());
    server->SetKeepLimits(maxKept, idleMilliseconds);
    server->Start();
    return server;
  }
};

TEST_F(KeptConnectionTest, OnlyARequestThatAsksKeepsItsConnection) {
  auto server = StartServer(4, 10000);
  struct Case {
    const char* name;
    std::string request;
    bool kept;
  };
  const Case cases[] = {
      {"bare document", PingDocument(), false},
      {"framed, no Connection field", Framed(""), false},
      {"framed, close", Framed("close"), false},
      {"framed, keep-alive", Framed("keep-alive"), true},
      {"framed, Keep-Alive among others", Framed("Upgrade, Keep-Alive"), true},
  };
  for (const Case& each : cases) {
    const int fd = Connect(server->GetPort());
    ASSERT_GE(fd, 0);
    ::send(fd, each.request.data(), each.request.size(), MSG_NOSIGNAL);
    const std::string answer = ReadAnswer(fd);
    EXPECT_TRUE(IsPong(answer)) << each.name << ": " << answer;
    EXPECT_EQ(each.kept, KeptOpen(answer)) << each.name << answer.substr(0, 300);
    if (!each.kept) {
      EXPECT_TRUE(ClosedWithin(fd, 10000)) << each.name;
    }
    ::close(fd);
  }
}

TEST_F(KeptConnectionTest, AKeptConnectionServesSeveralCallsWithoutAThreadAndEndsAfterItsIdleBound) {
  auto server = StartServer(4, 300);
  const int fd = Connect(server->GetPort());
  ASSERT_GE(fd, 0);
  for (int call = 0; call < 3; ++call) {
    const std::string request = Framed("keep-alive");
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    const std::string answer = ReadAnswer(fd);
    ASSERT_TRUE(IsPong(answer)) << "call " << call << ": " << answer;
    EXPECT_TRUE(KeptOpen(answer)) << "call " << call;
    // Between calls the connection waits with the accept thread, not on a thread of its own.
    EXPECT_TRUE(WaitFor([&] { return server->GetConnectionCount() == 0; })) << "call " << call;
  }
  EXPECT_EQ(1, server->GetKeptConnectionCount());
  EXPECT_TRUE(ClosedWithin(fd, 10000));
  ::close(fd);
  EXPECT_TRUE(WaitFor([&] { return server->GetKeptConnectionCount() == 0; }));
  // Its place is free again.
  const int next = Connect(server->GetPort());
  const std::string request = Framed("keep-alive");
  ::send(next, request.data(), request.size(), MSG_NOSIGNAL);
  EXPECT_TRUE(KeptOpen(ReadAnswer(next)));
  ::close(next);
}

TEST_F(KeptConnectionTest, AServerKeepsNoMoreConnectionsThanItsBound) {
  auto server = StartServer(2, 10000);
  std::vector<int> connections;
  int kept = 0;
  for (int i = 0; i < 5; ++i) {
    const int fd = Connect(server->GetPort());
    ASSERT_GE(fd, 0);
    connections.push_back(fd);
    const std::string request = Framed("keep-alive");
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    const std::string answer = ReadAnswer(fd);
    EXPECT_TRUE(IsPong(answer)) << i;
    if (KeptOpen(answer)) {
      ++kept;
    } else {
      // Answered all the same, then closed as before.
      EXPECT_TRUE(ClosedWithin(fd, 10000)) << i;
    }
  }
  EXPECT_EQ(2, kept);
  EXPECT_EQ(2, server->GetKeptConnectionCount());
  // A caller that closes its kept connection gives its place back at once, not after the bound.
  ::close(connections[0]);
  EXPECT_TRUE(WaitFor([&] { return server->GetKeptConnectionCount() == 1; }));
  for (size_t i = 1; i < connections.size(); ++i) ::close(connections[i]);
}

TEST_F(KeptConnectionTest, ProxiesUseAKeptConnectionAgainAndNeverOneTheServerClosed) {
  const int port = PortHolder().Port();
  auto server = StartServer(4, 10000, port);
  for (int call = 0; call < 3; ++call) EXPECT_TRUE(PingCleaner(port)) << call;
  // Three calls, one after the other, on one connection.
  EXPECT_EQ(1u, GQXCConnectionPool::Process().IdleCount());
  EXPECT_EQ(1, server->GetKeptConnectionCount());

  // The server goes and another comes up on the same port: the kept connection ended with the
  // first one, and the next call takes a fresh connection instead of failing.
  server.reset();
  server = StartServer(4, 10000, port);
  EXPECT_TRUE(PingCleaner(port));
  EXPECT_EQ(1u, GQXCConnectionPool::Process().IdleCount());
  // A connection is only used for the endpoint it was opened to.
  EXPECT_EQ(-1, GQXCConnectionPool::Process().Take("127.0.0.1", port + 1));
}

}  // namespace
