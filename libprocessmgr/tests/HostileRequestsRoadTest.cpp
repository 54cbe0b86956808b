// Requests with which an allowed caller could make a server process swell or hang, on the whole
// real server: strings far beyond what the operation can use, many at once; a hot folder path of
// millions of components; huge progress view ids; more hot folders, or a larger definition, than
// the engine keeps; log events far larger than a message. Each is answered with a fault that says
// what was too long or too many, and every process it reached goes on answering.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "testing/road/QXServerRoadTest.h"

namespace {

using qxroad::ServerRoadTest;

// A body of a head, a pattern repeated to the given number of bytes, and a tail: sent as it is
// made, so that many large requests cost the test no memory.
struct Body {
  std::string head;
  std::string pattern;
  size_t fillBytes;
  std::string tail;
};

std::string EnvelopeStart(const std::string& ns) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope "
         "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:" +
         ns + "=\"http://quarrix.com/soap/" + ns + "\"><SOAP-ENV:Body>";
}

const char kEnvelopeEnd[] = "</SOAP-ENV:Body></SOAP-ENV:Envelope>\r\n";

bool SendAll(int socket, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

// One request on a fresh connection, framed with its length; the body is written while the answer
// is read, as a server may answer before it has read all of it. The answer is what arrived until
// the server closed, or empty when nothing came within the seconds. The writer connects and
// writes at once: a server rightly closes a connection that stays silent for two seconds, which a
// writer thread started only after the connection (late, on a loaded machine) would find closed.
std::string Exchange(int port, const std::string& ns, const Body& body, int seconds) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket < 0) return std::string();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const std::string start = EnvelopeStart(ns) + body.head;
  const std::string end = body.tail + kEnvelopeEnd;
  const size_t length = start.size() + body.fillBytes + end.size();
  const std::string header = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml; charset=utf-8\r\n"
                             "Content-Length: " +
                             std::to_string(length) + "\r\nConnection: close\r\n\r\n";
  std::string chunk;
  while (!body.pattern.empty() && chunk.size() < 64 * 1024) chunk += body.pattern;
  std::promise<bool> connected;
  std::future<bool> isConnected = connected.get_future();
  std::thread writer([&] {
    const bool made = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    connected.set_value(made);
    if (!made) return;
    if (!SendAll(socket, header.data(), header.size()) || !SendAll(socket, start.data(), start.size())) return;
    for (size_t left = body.fillBytes; left > 0;) {
      const size_t part = std::min(left, chunk.size());
      if (!SendAll(socket, chunk.data(), part)) return;
      left -= part;
    }
    SendAll(socket, end.data(), end.size());
  });
  if (!isConnected.get()) {
    writer.join();
    ::close(socket);
    return std::string();
  }
  std::string answer;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  char buffer[16384];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd readable{socket, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    answer.append(buffer, static_cast<size_t>(got));
  }
  ::shutdown(socket, SHUT_RDWR);
  writer.join();
  ::close(socket);
  return answer;
}

std::string Ping(int port, const std::string& ns) {
  return Exchange(port, ns, Body{"<" + ns + ":Ping/>", "", 0, ""}, 60);
}

struct Attack {
  const char* name;
  int ServerRoadTest::*port;
  const char* ns;
  Body body;
  int copies;
  // What every answer says (a copy may also find the request budget taken and get 503).
  const char* fault;
};

class HostileRequestsRoadTest : public ServerRoadTest {};

TEST_F(HostileRequestsRoadTest, RequestsBeyondWhatAnOperationCanUseAreRefusedAtOnceAndEveryProcessGoesOn) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  const size_t kFifteenMiB = 15u * 1024 * 1024;
  const std::string oneFolder = "<inHotfolders><mName>n</mName></inHotfolders>";
  const std::string eventText = "<mData><mType>2</mType><mInt>0</mInt><mString>" + std::string(60000, 'm') +
                                "</mString></mData>";
  const std::vector<Attack> attacks = {
      {"a hot folder path of five million components", &ServerRoadTest::mEnginePort, "GQXE",
       Body{"<GQXE:AddHotFolders><inHotfolders><mName>deep</mName><mFailureOutputFolderPath>", "/x", 10000000,
            "</mFailureOutputFolderPath></inHotfolders></GQXE:AddHotFolders>"},
       1, "mFailureOutputFolderPath is longer than the 4096 bytes"},
      {"32 dump folders of 15 MiB at once", &ServerRoadTest::mProcessorPort, "GQXLP",
       Body{"<GQXLP:DumpDebugInfo><inLogFolderPath>/", "a", kFifteenMiB, "</inLogFolderPath></GQXLP:DumpDebugInfo>"}, 32,
       "inLogFolderPath is longer than the 4096 bytes"},
      {"twelve progress view ids of 15 MiB", &ServerRoadTest::mJobManagerPort, "GQXJM",
       Body{"<GQXJM:RegisterJobProgressView><inUpdateFraction>1</inUpdateFraction><inUpdateTime>1</inUpdateTime>"
            "<inInstanceID>",
            "i", kFifteenMiB, "</inInstanceID></GQXJM:RegisterJobProgressView>"},
       12, "inInstanceID is longer than the 64 bytes"},
      {"1001 hot folders in one call", &ServerRoadTest::mEnginePort, "GQXE",
       Body{"<GQXE:AddHotFolders>", oneFolder, oneFolder.size() * 1001, "</GQXE:AddHotFolders>"}, 1,
       "AddHotFolders: the server keeps at most 1000 hot folders"},
      {"a definition of more than 1 MiB", &ServerRoadTest::mEnginePort, "GQXE",
       Body{"<GQXE:AddHotFolders><inHotfolders><mName>wide</mName><mDescription>", "d", 1048000,
            "</mDescription></inHotfolders></GQXE:AddHotFolders>"},
       1, "AddHotFolders: a hot folder's definition takes at most 1048576 bytes"},
      {"events of 1.2 MB texts, eight at once", &ServerRoadTest::mLoggerPort, "GQXLog",
       Body{"<GQXLog:LogMessage><inMessage>", eventText, eventText.size() * 20,
            "<mStringID>1</mStringID></inMessage></GQXLog:LogMessage>"},
       8, "LogMessage: an event's texts take at most 65536 bytes"},
  };
  for (const Attack& attack : attacks) {
    const int port = this->*attack.port;
    std::vector<std::string> answers(static_cast<size_t>(attack.copies));
    std::vector<std::thread> callers;
    for (int i = 0; i < attack.copies; ++i)
      callers.emplace_back([&, i] { answers[static_cast<size_t>(i)] = Exchange(port, attack.ns, attack.body, 120); });
    for (std::thread& caller : callers) caller.join();
    int faults = 0;
    for (const std::string& answer : answers) {
      const bool fault = answer.find(attack.fault) != std::string::npos;
      faults += fault ? 1 : 0;
      EXPECT_TRUE(fault || answer.rfind("HTTP/1.1 503", 0) == 0)
          << attack.name << ": " << answer.substr(0, 600);
    }
    EXPECT_GT(faults, 0) << attack.name;
    EXPECT_NE(std::string::npos, Ping(port, attack.ns).find("Pong")) << attack.name << ": the process stopped answering";
  }
}

}  // namespace
