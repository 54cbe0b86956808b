// The transport between the processes: bare request documents answered with HTTP responses,
// faults for unknown request elements, and what a proxy accepts as an answer.
#include "soap/wire/testing/SoapLoopback.h"

#include "GQXCSoapLibProcessorProxy.h"
#include "GQXCSoapLoggerProxy.h"
#include "GQXCSoapMonitorProxy.h"
#include "GQXCSoapMonitorService.h"
#include "GQXCSoapWatchdogProxy.h"
#include "GQXCSoapWatchdogService.h"

#include <gtest/gtest.h>

#include <functional>

using namespace GQXCSoap;

namespace {

// Implements three monitor operations and leaves the rest to the MonitorService base.
// UnknownRequestElementGetsAClientFaultAndTheServerKeepsServing depends on that: its RemoveJobs
// request must reach an operation with no override here, so adding one would break the test.
class Monitor : public MonitorService {
 public:
  // Counts only requests that were really dispatched to this operation, so a refused request
  // leaves mPaused as it was. The zero result is what appears as the text of param-98 in
  // kPausedResponse.
  int JobsPaused(int& result) override {
    ++mPaused;
    result = 0;
    return SOAP_OK;
  }
  // What arrives of the hot folders and history rows, as "text|text|text" per item.
  int UpdateHotFolders(std::vector<GQXCgSoapDataExtendedDictEntry> entries, int& result) override {
    // Only three members of the value are recorded. The entry's mKey is not, so a wrong key would
    // go unnoticed here.
    for (const auto& entry : entries)
      mArrived.push_back(entry.mValue.mName + "|" + entry.mValue.mDescription + "|" + entry.mValue.mInputFolderPath);
    result = 0;
    return SOAP_OK;
  }
  // The recorded order is hot folder, input file, sub folder, while the hand-written envelope
  // below sends the input file first. The members are therefore matched by element name and not by
  // position.
  int AddLogs(std::vector<GQXCgSoapLogHistory> rows, int& result) override {
    for (const auto& row : rows)
      mArrived.push_back(row.mHotFolderName + "|" + row.mInputFileName + "|" + row.mInputSubFolder);
    result = 0;
    return SOAP_OK;
  }
  // The tests read both members only after stopping the server, when no further request can change
  // them.
  int mPaused = 0;
  std::vector<std::string> mArrived;
};

// Keeps the last SetListenLocation call as one string, so a single comparison covers all five
// arguments. A second call overwrites the first.
class Watchdog : public WatchdogService {
 public:
  int SetListenLocation(const std::string& service, const std::string& instance, const std::string& address, int port,
                        int processId, int& result) override {
    mCall = service + "|" + instance + "|" + address + "|" + std::to_string(port) + "|" + std::to_string(processId);
    result = 0;
    return SOAP_OK;
  }
  // Echoes the service name as the address, so one exchange shows the text both being decoded from
  // the request and encoded into the reply.
  int GetConnectLocation(const std::string& service, const std::string&, GQXWgSoapGetConnectLocation& record) override {
    record.mIPAddress = service;
    record.mPortNumber = 1;
    return SOAP_OK;
  }
  std::string mCall;
};

// Compared literally with the reply body, so the element name param-98 and the absence of
// whitespace are part of what is checked.
const std::string kPausedResponse = "<GQXMU:JobsPausedResponse><param-98>0</param-98></GQXMU:JobsPausedResponse>";

// A bare request is the envelope alone, with no HTTP request line or headers in front of it.
std::string Bare(const std::string& body) { return SoapEnvelope(body); }

// Builds a whole response for a fake peer to send. The status includes its reason phrase, as in
// "200 OK", and Content-Length is the size in bytes, which for UTF-8 text can exceed the number of
// characters.
std::string Http(const std::string& status, const std::string& document) {
  return "HTTP/1.1 " + status +
         "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " + std::to_string(document.size()) +
         "\r\nConnection: close\r\n\r\n" + document;
}

// The tag goes in with its prefix as the client wrote it: "GQXMU:Ping" gives "Method 'GQXMU:Ping'
// not implemented" followed by the fixed remainder.
std::string ClientFault(const std::string& tag) {
  return "<faultcode>SOAP-ENV:Client</faultcode><faultstring>Method '" + tag +
         "' not implemented: method name or namespace not recognized</faultstring>";
}

// The receive limit is the shortest because SilentPeerEndsTheCallAfterTheReceiveTimeout has to
// wait it out in full. Raising it lengthens that test by as much.
GQXCSoapWireTransport::Timeouts ShortTimeouts() {
  GQXCSoapWireTransport::Timeouts timeouts;
  timeouts.connectSeconds = 5;
  timeouts.sendSeconds = 5;
  timeouts.receiveSeconds = 1;
  return timeouts;
}

}  // namespace

TEST(SoapTransportTest, BareRequestIsAnsweredWithAnHttpResponse) {
  Monitor monitor;
  SoapLoopbackServer<Monitor> server(monitor);
  ASSERT_GT(server.Port(), 0);

  const std::string reply = RawExchange(server.Port(), Bare("<GQXMU:JobsPaused/>"));
  // Position 0 means the reply begins with the status line; finding it further in, or not at all,
  // fails the check.
  EXPECT_EQ(0u, reply.find("HTTP/1.1 200 OK\r\n")) << reply;
  EXPECT_NE(std::string::npos, reply.find("\r\nContent-Type: text/xml; charset=utf-8\r\n")) << reply;
  EXPECT_EQ(SoapEnvelope(kPausedResponse), HttpBody(reply));

  // The same request with HTTP framing is served alike.
  const std::string document = Bare("<GQXMU:JobsPaused/>");
  const std::string framed =
      "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml; charset=utf-8\r\n"
      "Content-Length: " +
      std::to_string(document.size()) + "\r\nSOAPAction: \"\"\r\n\r\n" + document;
  const std::string framedReply = RawExchange(server.Port(), framed);
  EXPECT_EQ(0u, framedReply.find("HTTP/1.1 200 OK\r\n")) << framedReply;
  EXPECT_EQ(SoapEnvelope(kPausedResponse), HttpBody(framedReply));

  server.Stop();
  // One call came from the bare request and one from the framed request, so neither was answered
  // without reaching the service.
  EXPECT_EQ(2, monitor.mPaused);
}

TEST(SoapTransportTest, UnknownRequestElementGetsAClientFaultAndTheServerKeepsServing) {
  Monitor monitor;
  SoapLoopbackServer<Monitor> server(monitor);
  ASSERT_GT(server.Port(), 0);

  // The monitor's callback service declares no Ping; a known name in another namespace is
  // refused the same way.
  for (const std::string tag : {"GQXMU:Ping", "GQXE:JobsPaused"}) {
    const std::string reply = RawExchange(server.Port(), Bare("<" + tag + "/>"));
    EXPECT_EQ(0u, reply.find("HTTP/1.1 500 Internal Server Error\r\n")) << reply;
    // The complete Fault element is compared, so an additional child such as a detail element
    // would fail the test.
    EXPECT_NE(std::string::npos, HttpBody(reply).find("<SOAP-ENV:Fault>" + ClientFault(tag) + "</SOAP-ENV:Fault>"))
        << reply;
  }
  // So is an operation that the service object does not implement.
  const std::string unimplemented = RawExchange(server.Port(), Bare("<GQXMU:RemoveJobs/>"));
  EXPECT_EQ(0u, unimplemented.find("HTTP/1.1 500 Internal Server Error\r\n")) << unimplemented;
  // Only the fault code is checked for this case; the wording of the fault string is left open.
  EXPECT_NE(std::string::npos, unimplemented.find("<faultcode>SOAP-ENV:Client</faultcode>")) << unimplemented;

  const std::string reply = RawExchange(server.Port(), Bare("<GQXMU:JobsPaused/>"));
  EXPECT_EQ(SoapEnvelope(kPausedResponse), HttpBody(reply));
  server.Stop();
  EXPECT_EQ(1, monitor.mPaused);
  // Refused requests count as served too: two unknown elements, RemoveJobs and the final
  // JobsPaused make four.
  EXPECT_EQ(4, server.Served());
}

TEST(SoapTransportTest, MultiReferencedMemberReadsLikeAnInlineOne) {
  Watchdog watchdog;
  SoapLoopbackServer<Watchdog> server(watchdog);
  ASSERT_GT(server.Port(), 0);

  // The address is a reference to an element that follows the operation, so it can be resolved
  // only after the operation's own members have been read. The members also come in a different
  // order from the method's parameters, and the instance name is left out, which must arrive as an
  // empty string.
  const std::string reply = RawExchange(
      server.Port(), Bare("<GQXW:SetListenLocation><inProcessID>77</inProcessID><inIPAddress href=\"#a1\"/>"
                          "<inServiceName>Engine</inServiceName><inPort>50000</inPort></GQXW:SetListenLocation>"
                          "<address id=\"a1\" xsi:type=\"xsd:string\">127.0.0.1</address>"));
  EXPECT_EQ(SoapEnvelope("<GQXW:SetListenLocationResponse><param-104>0</param-104></GQXW:SetListenLocationResponse>"),
            HttpBody(reply));
  server.Stop();
  EXPECT_EQ("Engine||127.0.0.1|50000|77", watchdog.mCall);
}

// The messages declare UTF-8, so a client that was not written here reads and writes the text as
// UTF-8 bytes: a character is never widened byte by byte, nor is the text cut at the first one.
// The same holds for the texts the processes send each other: a hot folder's name, description
// and paths, and a history row's names, from a hand-written envelope as from a proxy.
TEST(SoapTransportTest, TextTravelsAsTheUtf8TheMessagesDeclareBothWays) {
  // Five characters in eight bytes: one for D, two for ë, two for "mo" and three for €. A hex
  // escape takes in every hex digit after it, so a letter from a to f directly behind one would
  // need a split literal.
  const std::string name = "D\xC3\xABmo\xE2\x82\xAC";  // "Dëmo€"
  Watchdog watchdog;
  SoapLoopbackServer<Watchdog> server(watchdog);
  ASSERT_GT(server.Port(), 0);

  const std::string reply = RawExchange(
      server.Port(), Bare("<GQXW:GetConnectLocation><inServiceName>" + name +
                          "</inServiceName></GQXW:GetConnectLocation>"));
  EXPECT_NE(std::string::npos, HttpBody(reply).find("<mIPAddress>" + name + "</mIPAddress>")) << reply;

  WatchdogProxy proxy;
  GQXCSoapWireTransport::PrepareClient(&proxy, ShortTimeouts());
  SoapWireTap tap;
  tap.Attach(&proxy);
  int result = -1;
  ASSERT_EQ(SOAP_OK, proxy.SetListenLocation(server.Endpoint().c_str(), nullptr, name, "", "127.0.0.1", 5, 6, result));
  // The tap shows the bytes that left the proxy. Without this check, a proxy and a server that
  // made the same encoding mistake could cancel each other out.
  EXPECT_NE(std::string::npos, tap.sent.find("<inServiceName>" + name + "</inServiceName>")) << tap.sent;
  GQXWgSoapGetConnectLocation record;
  ASSERT_EQ(SOAP_OK, proxy.GetConnectLocation(server.Endpoint().c_str(), nullptr, name, "", record));
  EXPECT_EQ(name, record.mIPAddress);
  // destroy() releases what the proxy's context allocated but does not close the connection, hence
  // the separate call to close the socket.
  proxy.destroy();
  soap_force_closesock(&proxy);
  server.Stop();
  EXPECT_EQ(name + "||127.0.0.1|5|6", watchdog.mCall);

  const std::string path = "/srv/" + name + "/in";
  GQXCgSoapDataExtendedDictEntry hotFolder;
  hotFolder.mKey = "1";
  hotFolder.mValue.mName = name;
  hotFolder.mValue.mDescription = name + " " + name;
  hotFolder.mValue.mInputFolderPath = path;
  GQXCgSoapLogHistory row{};
  row.mHotFolderName = name;
  row.mInputFileName = name + ".pdf";
  row.mInputSubFolder = name;
  // Each case describes one item twice, as a hand-written envelope and as a proxy call. Both must
  // produce the same arrived string, so a change to one has to be made in the other. The lambdas
  // hold references to hotFolder and row, which outlive the table.
  const struct {
    const char* what;
    std::string envelope;  // the body of a hand-written request
    std::function<int(MonitorProxy&, const char*)> call;
    std::string arrived;
  } cases[] = {
      {"hot folder",
       "<GQXMU:UpdateHotFolders><inHotFoldersToUpdate><mKey>1</mKey><mValue><mName>" + name +
           "</mName><mDescription>" + name + " " + name + "</mDescription><mInputFolderPath>" + path +
           "</mInputFolderPath></mValue></inHotFoldersToUpdate></GQXMU:UpdateHotFolders>",
       [&hotFolder](MonitorProxy& monitor, const char* endpoint) {
         // The service's own result is dropped; the loop checks just the returned soap code.
         int answer = -1;
         return monitor.UpdateHotFolders(endpoint, nullptr, {hotFolder}, answer);
       },
       name + "|" + name + " " + name + "|" + path},
      {"history row",
       "<GQXMU:AddLogs><inLogsToAdd><mInputFileName>" + name + ".pdf</mInputFileName><mHotFolderName>" + name +
           "</mHotFolderName><mInputSubFolder>" + name + "</mInputSubFolder></inLogsToAdd></GQXMU:AddLogs>",
       [&row](MonitorProxy& monitor, const char* endpoint) {
         int answer = -1;
         return monitor.AddLogs(endpoint, nullptr, {row}, answer);
       },
       name + "|" + name + ".pdf|" + name},
  };
  // A new monitor and server per case keep mArrived limited to that case's two items.
  for (const auto& each : cases) {
    Monitor monitor;
    SoapLoopbackServer<Monitor> monitorServer(monitor);
    ASSERT_GT(monitorServer.Port(), 0);
    const std::string handWritten = RawExchange(monitorServer.Port(), Bare(each.envelope));
    EXPECT_EQ(0u, handWritten.find("HTTP/1.1 200 OK\r\n")) << each.what << ": " << handWritten;
    MonitorProxy monitorProxy;
    GQXCSoapWireTransport::PrepareClient(&monitorProxy, ShortTimeouts());
    SoapWireTap monitorTap;
    monitorTap.Attach(&monitorProxy);
    EXPECT_EQ(SOAP_OK, each.call(monitorProxy, monitorServer.Endpoint().c_str())) << each.what;
    // The bytes themselves, not character references, are on the wire.
    EXPECT_NE(std::string::npos, monitorTap.sent.find(">" + name + "<")) << each.what << ": " << monitorTap.sent;
    monitorProxy.destroy();
    soap_force_closesock(&monitorProxy);
    monitorServer.Stop();
    // The first entry comes from the hand-written request and the second from the proxy.
    EXPECT_EQ((std::vector<std::string>{each.arrived, each.arrived}), monitor.mArrived) << each.what;
  }
}

TEST(SoapTransportTest, ProxySendsTheBareDocumentWhateverTheEndpointForm) {
  const std::string answer =
      Http("200 OK", SoapEnvelope("<GQXW:PingResponse><outPong>eGQXCgSoapControl-Pong</outPong></GQXW:PingResponse>"));
  for (const bool httpScheme : {false, true}) {
    SoapFakePeer peer(answer);
    WatchdogProxy proxy;
    GQXCSoapWireTransport::PrepareClient(&proxy, ShortTimeouts());
    // The parentheses matter: + binds tighter than ?:, so without them the address would be
    // appended to the empty branch only and the http form would lack it.
    const std::string endpoint =
        (httpScheme ? "http://" : "") + GQXCSoapWireTransport::Endpoint("127.0.0.1", peer.Port());
    // Starts at a value other than the expected one, so Pong can only have come from the reply.
    GQXCgSoapControlEnum pong = eGQXCgSoapControl_NoAnswer;
    EXPECT_EQ(SOAP_OK, proxy.Ping(endpoint.c_str(), nullptr, pong)) << endpoint;
    EXPECT_EQ(eGQXCgSoapControl_Pong, pong);
    // The whole request is compared, so an HTTP header in front of the envelope would fail for
    // either endpoint form.
    EXPECT_EQ(SoapEnvelope("<GQXW:Ping></GQXW:Ping>"), peer.Request()) << endpoint;
  }
}

// The reply names its number "result", unlike the param-98 style of the services above, and the
// proxy must still read it. Starting from -1 shows that the 0 was really taken from the reply.
TEST(SoapTransportTest, NumberedResultIsReadUnderAnyName) {
  SoapFakePeer peer(
      Http("200 OK", SoapEnvelope("<GQXLP:AbortJobResponse><result>0</result></GQXLP:AbortJobResponse>")));
  LibProcessorProxy proxy;
  GQXCSoapWireTransport::PrepareClient(&proxy, ShortTimeouts());
  int result = -1;
  // The largest 32-bit unsigned value must appear as 4294967295 in the request; passing through a
  // signed type would turn it into -1.
  EXPECT_EQ(SOAP_OK, proxy.AbortJob(GQXCSoapWireTransport::Endpoint("127.0.0.1", peer.Port()).c_str(), nullptr,
                                    4294967295U, result));
  EXPECT_EQ(0, result);
  EXPECT_EQ(SoapEnvelope("<GQXLP:AbortJob><inID>4294967295</inID></GQXLP:AbortJob>"), peer.Request());
}

TEST(SoapTransportTest, RecordAnswerIsReadOnlyUnderTheRecordName) {
  struct Case {
    std::string reply;
    bool ok;
  };
  const std::string record =
      "<mSuccess>eGQXCSubscribe-NoHistoryAvailable</mSuccess><mTotalNumberOfLogs>12</mTotalNumberOfLogs>";
  // The first two replies carry the same record with status 200 and differ only in the elements
  // around it, so the refusal of the second is due to the wrapping. The third is a fault.
  const std::vector<Case> cases = {
      {Http("200 OK", SoapEnvelope("<GQXLoggSoapSubscribe>" + record + "</GQXLoggSoapSubscribe>")), true},
      {Http("200 OK",
            SoapEnvelope("<GQXLog:SubscribeResponse><outRecord>" + record + "</outRecord></GQXLog:SubscribeResponse>")),
       false},
      {Http("500 Internal Server Error", SoapEnvelope("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</"
                                                      "faultcode><faultstring>busy</faultstring></SOAP-ENV:Fault>")),
       false},
  };
  for (const Case& c : cases) {
    SoapFakePeer peer(c.reply);
    LoggerProxy proxy;
    GQXCSoapWireTransport::PrepareClient(&proxy, ShortTimeouts());
    GQXLoggSoapSubscribe answer;
    const int error =
        proxy.Subscribe(GQXCSoapWireTransport::Endpoint("127.0.0.1", peer.Port()).c_str(), nullptr, "m1", answer);
    EXPECT_EQ(c.ok, error == SOAP_OK) << c.reply;
    // After a failed call the record still has its defaults, eGQXCSubscribe_OK and 0 logs. That
    // default looks like success, so a caller must check the returned code before reading the
    // record.
    EXPECT_EQ(c.ok ? eGQXCSubscribe_NoHistoryAvailable : eGQXCSubscribe_OK, answer.mSuccess);
    EXPECT_EQ(c.ok ? 12 : 0, answer.mTotalNumberOfLogs);
  }
}

TEST(SoapTransportTest, SilentPeerEndsTheCallAfterTheReceiveTimeout) {
  SoapFakePeer peer("");
  WatchdogProxy proxy;
  GQXCSoapWireTransport::PrepareClient(&proxy, ShortTimeouts());
  GQXCgSoapControlEnum pong = eGQXCgSoapControl_NoAnswer;
  // Any code but SOAP_OK passes, and the elapsed time is not measured; the one-second receive
  // limit is what lets the call return. The next check shows that the failure leaves pong
  // untouched.
  EXPECT_NE(SOAP_OK, proxy.Ping(GQXCSoapWireTransport::Endpoint("127.0.0.1", peer.Port()).c_str(), nullptr, pong));
  EXPECT_EQ(eGQXCgSoapControl_NoAnswer, pong);
  proxy.destroy();
  soap_force_closesock(&proxy);
}
