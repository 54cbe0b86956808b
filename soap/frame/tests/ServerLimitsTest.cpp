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
#include "soap/frame/GQXCKeptConnections.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCRequestBudget.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXCgSoapServer.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "soap/wire/testing/SoapLoopback.h"

namespace {

using CleanerServer = GQXCgSoapServer<TestCleanerService>;

class ServerLimitsTest : public ::testing::Test {
 protected:
  ~ServerLimitsTest() override { SetServiceLocator(nullptr); }

  std::unique_ptr<CleanerServer> StartServer(
      unsigned long long maxRequestBytes,
      const GQXCgSoapConnection::RequestLimits& limits = GQXCgSoapConnection::RequestLimits()) {
    const int port = PortHolder().Port();
    SetServiceLocator(new RecordingLocator("127.0.0.1", port, std::to_string(port).c_str()));
    auto server = std::make_unique<CleanerServer>(GBuffer("Cleaner"), GBuffer());
    server->SetMaxRequestBytes(maxRequestBytes);
    server->SetRequestLimits(limits);
    // The raw exchanges read until the server closes; a kept connection closes soon.
    server->SetKeptIdleMilliseconds(200);
    server->Start();
    return server;
  }
};

// A call that may wait no longer than the bound for its answer.
::testing::AssertionResult PingWithin(int port, int seconds) {
  // These servers close an idle connection after 200 ms, far sooner than a client reuses one: a
  // connection kept from the last ping could be closing under this one.
  GQXCKeptConnections::Process().CloseAll();
  GQXCLProxy proxy;
  proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
  proxy.connect_timeout = seconds;
  proxy.recv_timeout = seconds;
  proxy.send_timeout = seconds;
  GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
  const auto start = std::chrono::steady_clock::now();
  const int result = proxy.Ping(pong);
  if (result == SOAP_OK && pong == GQXCSoap::eGQXCgSoapControl_Pong) return ::testing::AssertionSuccess();
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  return ::testing::AssertionFailure() << "ping: error " << result << " after " << took << " ms, answer " << pong
                                       << ": " << GQXCSoapText::FromString(GQXCSoapText::FaultText(&proxy));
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
       "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: 1048576\r\n\r\n" +
           PingCarrying("<pad>" + std::string(1024 * 1024, 'x') + "</pad>"),
       false},
  };
  for (const auto& each : cases) {
    const std::string reply = RawExchange(server->GetPort(), each.request);
    EXPECT_EQ(each.answered, reply.find("Pong") != std::string::npos) << each.name << ": " << reply.substr(0, 300);
    EXPECT_TRUE(PingWithin(server->GetPort(), 10)) << each.name;
  }
}

// gSOAP stops reading a text at the bound of its element's name, and the caller learns which
// element and which bound; a text at its bound is read whole.
TEST_F(ServerLimitsTest, ATextIsReadOnlyUpToTheBoundOfItsElement) {
  auto server = StartServer(CleanerServer::kMaxRequestBytes);
  const auto dump = [](size_t bytes) {
    return SoapEnvelope("<GQXCL:DumpDebugInfo><inLogFolderPath>/" + std::string(bytes - 1, 'a') +
                        "</inLogFolderPath></GQXCL:DumpDebugInfo>");
  };
  const auto address = [](size_t bytes) {
    return SoapEnvelope("<GQXCL:ChangeUpdateEmail><inAddress>" + std::string(bytes, 'a') +
                        "</inAddress></GQXCL:ChangeUpdateEmail>");
  };
  const auto service = [](size_t bytes) {
    return SoapEnvelope("<GQXCL:UpdateRunningServices><inRunningServices><mFirst>" + std::string(bytes, 'f') +
                        "</mFirst></inRunningServices></GQXCL:UpdateRunningServices>");
  };
  const struct {
    const char* name;
    std::string request;
    const char* fault;  // empty: the text is read whole
  } cases[] = {
      {"path at its bound", dump(4096), ""},
      {"path beyond its bound", dump(4097), "The element inLogFolderPath is longer than the 4096 bytes it may hold"},
      {"id in a list item beyond its bound", service(256), "The element mFirst is longer than the 255 bytes it may hold"},
      {"other text at the general bound", address(1024 * 1024), ""},
      {"other text beyond the general bound", address(1024 * 1024 + 1),
       "The element inAddress is longer than the 1048576 bytes it may hold"},
  };
  for (const auto& each : cases) {
    const std::string reply = RawExchange(server->GetPort(), each.request);
    ASSERT_FALSE(reply.empty()) << each.name;
    if (*each.fault != '\0')
      EXPECT_NE(std::string::npos, reply.find(each.fault)) << each.name << ": " << reply.substr(0, 600);
    else
      EXPECT_EQ(std::string::npos, reply.find("is longer than")) << each.name << ": " << reply.substr(0, 600);
    EXPECT_TRUE(PingWithin(server->GetPort(), 10)) << each.name;
  }
}

std::string Framed(const std::string& body, size_t announced) {
  return "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: " +
         std::to_string(announced) + "\r\n\r\n" + body;
}

// What the frame cannot read as a call is answered with a fault that blames the client, never
// closed without a word nor run as if it were whole.
TEST_F(ServerLimitsTest, AMalformedRequestGetsAClientFaultAndIsNotRun) {
  auto server = StartServer(CleanerServer::kMaxRequestBytes);
  std::string envelope = SoapEnvelope("<GQXCL:Ping/>");
  const std::string head = envelope.substr(0, envelope.find("<SOAP-ENV:Body"));
  const struct {
    const char* name;
    std::string request;
  } cases[] = {
      {"another root", "<?xml version=\"1.0\"?>\n<Ping/>\r\n"},
      {"envelope without body", head + "</SOAP-ENV:Envelope>\r\n"},
      {"mismatched end tag", SoapEnvelope("<GQXCL:Ping></GQXCL:Pong>")},
      {"invalid UTF-8", PingCarrying("<pad>a\xC3\x28" "b</pad>")},
      {"framed, mismatched end tag", Framed(PingCarrying("<pad></dap>"), PingCarrying("<pad></dap>").size())},
  };
  for (const auto& each : cases) {
    const std::string reply = RawExchange(server->GetPort(), each.request);
    EXPECT_EQ(0u, reply.find("HTTP/1.1 500")) << each.name << ": " << reply.substr(0, 600);
    EXPECT_NE(std::string::npos, reply.find("<faultcode>SOAP-ENV:Client</faultcode>")) << each.name << ": " << reply;
    EXPECT_EQ(std::string::npos, reply.find("PingResponse")) << each.name;
    EXPECT_TRUE(PingWithin(server->GetPort(), 10)) << each.name;
  }
  // The same requests well-formed are answered.
  EXPECT_NE(std::string::npos, RawExchange(server->GetPort(), PingCarrying("<pad>a\xC3\xA9" "b</pad>")).find("PingResponse"));
}


// A request line or header that gSOAP would wait on for a header end that never comes, or that
// HTTP/1.1 refuses, is answered at once and its connection closed; nothing of it is run.
TEST_F(ServerLimitsTest, ABrokenRequestLineOrHeaderIsAnsweredAtOnceAndNotRun) {
  // Without the minimum rate only the idle time (30 s) would end a request that waits.
  GQXCgSoapConnection::RequestLimits limits;
  limits.minimumBytesPerSecond = 0;
  auto server = StartServer(CleanerServer::kMaxRequestBytes, limits);
  const std::string ping = PingCarrying("");
  const auto framed = [&ping](const std::string& head) {
    return head + "Content-Type: text/xml\r\nContent-Length: " + std::to_string(ping.size()) + "\r\n\r\n" + ping;
  };
  const struct {
    const char* name;
    std::string request;
    const char* status;  // the start of the answer
  } cases[] = {
      {"bare line", "hello\r\n", "HTTP/1.1 500 "},
      {"bare line ended by a line feed", "GARBAGE\n", "HTTP/1.1 500 "},
      {"bare line before a call", "hello\r\n" + ping, "HTTP/1.1 500 "},
      {"request line without version", "POST /\r\n" + framed("Host: 127.0.0.1\r\n"), "HTTP/1.1 400 "},
      {"request line with a version that is none", framed("POST / HTTP/one\r\nHost: 127.0.0.1\r\n"), "HTTP/1.1 400 "},
      {"header line without a field", "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nGARBAGE\r\n", "HTTP/1.1 400 "},
      {"HTTP/1.1 without Host", framed("POST / HTTP/1.1\r\n"), "HTTP/1.1 400 "},
      {"HTTP/1.1 with two Hosts", framed("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nhost: 127.0.0.2\r\n"),
       "HTTP/1.1 400 "},
      {"HTTP/1.0 without Host", framed("POST / HTTP/1.0\r\n"), nullptr},
      {"HTTP/1.1 with Host", framed("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n"), nullptr},
  };
  for (const auto& each : cases) {
    const int pings = TestCleanerService::sPings;
    const auto start = std::chrono::steady_clock::now();
    const std::string reply = RawExchange(server->GetPort(), each.request);
    // The exchange gives up after 10 s of silence; a prompt answer and close come well before.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8)) << each.name;
    if (each.status == nullptr) {
      EXPECT_NE(std::string::npos, reply.find("Pong")) << each.name << ": " << reply.substr(0, 600);
      EXPECT_EQ(pings + 1, TestCleanerService::sPings) << each.name;
      continue;
    }
    EXPECT_EQ(0u, reply.find(each.status)) << each.name << ": " << reply.substr(0, 600);
    EXPECT_NE(std::string::npos, reply.find("<faultcode>SOAP-ENV:Client</faultcode>")) << each.name << ": " << reply;
    EXPECT_EQ(pings, TestCleanerService::sPings) << each.name;
  }
  EXPECT_TRUE(PingWithin(server->GetPort(), 10));
}


// The process's request budget set for one test and given back after it.
class BudgetScope {
 public:
  explicit BudgetScope(uint64_t bytes) : mPrevious(GQXCRequestBudget::Process().GetLimit()) {
    GQXCRequestBudget::Process().SetLimit(bytes);
  }
  ~BudgetScope() { GQXCRequestBudget::Process().SetLimit(mPrevious); }

 private:
  uint64_t mPrevious;
};

TEST_F(ServerLimitsTest, ARequestWithoutRoomInTheBudgetIsRefusedWith503BeforeItsBodyIsRead) {
  // Room for the 512 KiB call, which counts eight times its bytes.
  const uint64_t room = 8 * 1024 * 1024;
  BudgetScope budget(room);
  auto server = StartServer(CleanerServer::kMaxRequestBytes);
  const std::string ping = PingCarrying("<pad>" + std::string(512 * 1024, 'x') + "</pad>");
  const struct {
    const char* name;
    std::string request;
    uint64_t heldElsewhere;
    bool answered;
  } cases[] = {
      {"framed request within the budget", Framed(ping, ping.size()), 0, true},
      {"bare request within the budget", ping, 0, true},
      // Only the header and a little of the body are sent: the answer must not wait for the rest.
      {"framed request beyond the whole budget", Framed(ping.substr(0, 1000), 64 * 1024 * 1024), 0, false},
      {"framed request while the budget is taken", Framed(ping, ping.size()), room, false},
      {"bare request while the budget is taken", ping, room, false},
      // The first bytes of every request are free, so small calls pass while large ones wait.
      {"small call while the budget is taken", PingCarrying(""), room, true},
  };
  for (const auto& each : cases) {
    ASSERT_TRUE(each.heldElsewhere == 0 || GQXCRequestBudget::Process().Reserve(each.heldElsewhere, 0)) << each.name;
    const std::string reply = RawExchange(server->GetPort(), each.request);
    GQXCRequestBudget::Process().Release(each.heldElsewhere);
    EXPECT_EQ(each.answered, reply.find("Pong") != std::string::npos) << each.name << ": " << reply.substr(0, 200);
    if (!each.answered && each.request.compare(0, 4, "POST") == 0) {
      EXPECT_EQ(0u, reply.find("HTTP/1.1 503 ")) << each.name << ": " << reply.substr(0, 200);
    }
    EXPECT_TRUE(PingWithin(server->GetPort(), 10)) << each.name;
  }
  // Whatever was refused or served, its room came back.
  EXPECT_EQ(0u, GQXCRequestBudget::Process().GetInUse());
}

// A client that sends the start of a request and then only a byte now and then.
class TricklingClient {
 public:
  explicit TricklingClient(int port) : mSocket(port) {
    const std::string start = SoapEnvelope("<GQXCL:Ping/>").substr(0, 60);
    if (mSocket.IsConnected()) (void)::send(mSocket.Socket(), start.data(), start.size(), MSG_NOSIGNAL);
  }
  int Socket() const { return mSocket.Socket(); }

 private:
  SilentClient mSocket;
};

TEST_F(ServerLimitsTest, ACallWithItsWholeRequestIsAnsweredWhileSlowSendersHoldEveryThread) {
  // Without the minimum rate the slow senders keep their threads for the whole idle time.
  GQXCgSoapConnection::RequestLimits limits;
  limits.minimumBytesPerSecond = 0;
  auto server = StartServer(CleanerServer::kMaxRequestBytes, limits);
  std::vector<std::unique_ptr<TricklingClient>> slow;
  for (int i = 0; i < CleanerServer::kMaxConnectionThreads + 20; ++i)
    slow.push_back(std::make_unique<TricklingClient>(server->GetPort()));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (server->GetConnectionCount() < CleanerServer::kMaxConnectionThreads && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(CleanerServer::kMaxConnectionThreads, server->GetConnectionCount());
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(PingWithin(server->GetPort(), 10)) << i;
  EXPECT_LE(server->GetConnectionCount(), CleanerServer::kMaxConnectionThreads + CleanerServer::kWholeRequestThreads);
}

TEST_F(ServerLimitsTest, ARequestArrivingBelowTheMinimumRateIsClosed) {
  auto server = StartServer(CleanerServer::kMaxRequestBytes);
  std::vector<std::unique_ptr<TricklingClient>> slow;
  for (int i = 0; i < 100; ++i) slow.push_back(std::make_unique<TricklingClient>(server->GetPort()));
  // Well before the 30 s a silent sender is allowed between two reads.
  int closed = 0;
  for (const auto& client : slow)
    if (ClosedByServerWithin(client->Socket(), 10000)) ++closed;
  EXPECT_EQ(100, closed);
  EXPECT_TRUE(PingWithin(server->GetPort(), 10));
}

TEST(WholeRequestTest, TellsWhetherAllOfARequestHasArrived) {
  const std::string document = SoapEnvelope("<GQXCL:Ping/>");
  const struct {
    const char* name;
    std::string bytes;
    bool whole;
  } cases[] = {
      {"bare document", document, true},
      {"bare document cut before its end tag", document.substr(0, document.size() - 12), false},
      {"end tag without its bracket", "<a:Envelope></a:Envelope", false},
      {"other prefix", "<s:Envelope><s:Body/></s:Envelope >", true},
      {"no prefix", "<Envelope></Envelope>", true},
      {"a name that only ends in Envelope", "<a:Envelope></a:XEnvelope>", false},
      {"framed with its whole length", Framed(document, document.size()), true},
      {"framed with less than announced", Framed(document, document.size() + 1), false},
      {"framed header not ended", "POST / HTTP/1.1\r\nContent-Length: 3\r\n", false},
      {"framed, envelope in the body but a longer length", Framed(document, 1 << 20), false},
      {"chunked with its last chunk", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", true},
      {"chunked without its last chunk", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n", false},
      {"framed without length ends with its document", "POST / HTTP/1.1\r\n\r\n" + document, true},
      {"nothing", "", false},
  };
  for (const auto& each : cases)
    EXPECT_EQ(each.whole, GQXCgSoapServerBase::IsWholeRequest(each.bytes.data(), each.bytes.size())) << each.name;
}

}  // namespace
