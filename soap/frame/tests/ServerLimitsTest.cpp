// What a silent or oversized request costs the SOAP server, on real loopback
// connections: a bounded number of threads, a bounded wait, and never the answers of others.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCgSoapServer.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "soap/wire/testing/SoapLoopback.h"

namespace {

using CleanerServer = GQXCgSoapServer<TestCleanerService>;

class ServerLimitsTest : public ::testing::Test {
 protected:
  ~ServerLimitsTest() override { SetServiceLocator(nullptr); }

  std::unique_ptr<CleanerServer> StartServer(unsigned long long maxRequestBytes) {
    const int port = PortHolder().Port();
    SetServiceLocator(new RecordingLocator("127.0.0.1", port, std::to_string(port).c_str()));
    auto server = std::make_unique<CleanerServer>(GBuffer("Cleaner"), GBuffer());
    server->SetMaxRequestBytes(maxRequestBytes);
    server->Start();
    return server;
  }
};

// A call that may wait no longer than the bound for its answer.
bool PingWithin(int port, int seconds) {
  GQXCLProxy proxy;
  proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
  proxy.connect_timeout = seconds;
  proxy.recv_timeout = seconds;
  proxy.send_timeout = seconds;
  GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
  return proxy.Ping(pong) == SOAP_OK && pong == GQXCSoap::eGQXCgSoapControl_Pong;
}

// Whether the server closed the connection (end of stream) within the bound.
bool ClosedByServerWithin(int socket, int milliseconds) {
  pollfd reading{socket, POLLIN, 0};
  char byte;
  return ::poll(&reading, 1, milliseconds) == 1 && ::recv(socket, &byte, 1, MSG_DONTWAIT) == 0;
}

TEST_F(ServerLimitsTest, SilentClientsGetNoThreadAndAreClosedWhileCallsAreAnswered) {
  auto server = StartServer(CleanerServer::kMaxRequestBytes);
  std::vector<std::unique_ptr<SilentClient>> silent;
  for (int i = 0; i < 200; ++i) {
    silent.push_back(std::make_unique<SilentClient>(server->GetPort()));
    ASSERT_TRUE(silent.back()->IsConnected()) << i;
  }
  EXPECT_TRUE(PingWithin(server->GetPort(), 10));
  EXPECT_LE(server->GetConnectionCount(), CleanerServer::kMaxConnectionThreads);

  // Two seconds without a byte close a connection; the bound leaves room for a loaded machine.
  int closed = 0;
  for (const auto& client : silent)
    if (ClosedByServerWithin(client->Socket(), 8000)) ++closed;
  EXPECT_EQ(200, closed);
  EXPECT_TRUE(PingWithin(server->GetPort(), 10));
}

// A Ping whose request carries an element the operation ignores.
std::string PingCarrying(const std::string& extra) {
  return SoapEnvelope("<GQXCL:Ping>" + extra + "</GQXCL:Ping>");
}

TEST_F(ServerLimitsTest, AnOversizedRequestIsRefusedAndTheServerGoesOn) {
  auto server = StartServer(64 * 1024);
  const struct {
    const char* name;
    std::string request;
    bool answered;
  } cases[] = {
      {"small request", PingCarrying("<pad>" + std::string(1000, 'x') + "</pad>"), true},
      {"request above the maximum", PingCarrying("<pad>" + std::string(1024 * 1024, 'x') + "</pad>"), false},
      {"framed request above the maximum",
       "POST / HTTP/1.1\r\nContent-Type: text/xml\r\nContent-Length: 1048576\r\n\r\n" +
           PingCarrying("<pad>" + std::string(1024 * 1024, 'x') + "</pad>"),
       false},
  };
  for (const auto& each : cases) {
    const std::string reply = RawExchange(server->GetPort(), each.request);
    EXPECT_EQ(each.answered, reply.find("Pong") != std::string::npos) << each.name << ": " << reply.substr(0, 300);
    EXPECT_TRUE(PingWithin(server->GetPort(), 10)) << each.name;
  }
}

}  // namespace
