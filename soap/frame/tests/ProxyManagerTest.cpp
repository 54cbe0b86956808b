// The proxy manager resolves every proxy's endpoint afresh; calls go to real loopback services.
#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "GQXCSoapEngineService.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCServiceLocator.h"
#include "soap/frame/GQXCgSoapException.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/frame/GQXLPProxy.h"
#include "soap/frame/GQXLogProxy.h"
#include "soap/frame/GQXMUProxy.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXWProxy.h"
#include "soap/schema/GQXCSoapNamespaces.h"
#include "soap/wire/testing/SoapLoopback.h"

namespace {

// Answers the peers it was told about; for any other it fails as the locator client does.
class FakeLocator : public GQXCServiceLocator {
 public:
  void GetPossibleListenLocations(const GBuffer&, const GBuffer&, GString& address, int& port, GRangeList&) override {
    address = GString();
    port = -1;
  }
  void SetListenLocation(const GBuffer&, const GBuffer&, const GString&, int, int) override {}
  // Decides by name alone and ignores the instance id. The counter goes up before the decision, so
  // failed lookups count too. A failure is an empty address with port -1, not an exception.
  void GetConnectLocation(const GBuffer& name, const GBuffer&, GString& address, int& port) override {
    ++asked;
    if (GBufferEqual(name, GBuffer("Logger"))) {
      address = GString("127.0.0.1");
      port = 50444;
    } else {
      address = GString();
      port = -1;
    }
  }
  // Lets a test prove that the manager did not need the locator, or how often it did.
  int asked = 0;
};

class Engine : public GQXCSoap::EngineService {
 public:
  // A fixed answer that a test can recognise after it has gone over the wire.
  int GetLanguage(std::string& language) override {
    language = "deDE";
    return SOAP_OK;
  }
};

// Builds a loopback entry for the running services. A second process id stands for a restarted
// service, as in At(51007, 2).
GQXCRunningService At(int port, int processID = 1) {
  GQXCRunningService service;
  service.mProcessID = processID;
  service.mCurrentPort = port;
  service.mIPAddress = GString("127.0.0.1");
  return service;
}

class ProxyManagerTest : public ::testing::Test {
 protected:
  // The running services and the locator are installed before the manager is created, and the
  // destructor takes the manager down first, so both are in place for as long as it exists. The
  // tests change them through the raw pointers kept below.
  ProxyManagerTest() {
    services = new GQXCRunningServices;
    locator = new FakeLocator;
    SetRunningServices(services);
    SetServiceLocator(locator);
    CreateProxyManager();
    manager = GetProxyManager();
  }
  ~ProxyManagerTest() override {
    DestroyProxyManager();
    SetServiceLocator(nullptr);
    SetRunningServices(nullptr);
  }
  // Reads the address the manager has on record without asking for a proxy, so looking does not
  // resolve anything. The string is built from data and length and needs no terminating null.
  std::string Recorded(const char* name, const char* id = "") {
    GBuffer text;
    if (!manager->FindAddress(GQXCServiceKey(GBuffer(name), GBuffer(id)), text)) return "<none>";
    return std::string(text.Data(), text.Length());
  }

  GQXCRunningServices* services;
  FakeLocator* locator;
  GQXCProxyManager* manager;
};

}  // namespace

TEST_F(ProxyManagerTest, TheWatchdogIsAlwaysAtItsFixedEndpoint) {
  EXPECT_EQ("127.0.0.1:50700", Recorded("WatchDog"));
  EXPECT_EQ("<none>", Recorded("Engine"));
  // An entry with a different port is offered on purpose: the proxy must still come out at 50700.
  services->Set(GBuffer("WatchDog"), GBuffer(""), At(50999));
  manager->SetTimeout(5);
  GAutoPtr<GQXWProxy> proxy = manager->GetWatchdogProxy();
  ASSERT_TRUE(proxy.Owns());
  EXPECT_EQ("127.0.0.1:50700", proxy->GetEndpoint());
  EXPECT_STREQ("127.0.0.1:50700", proxy->soap_endpoint);
  // The manager's time-out is not applied; the frame's finite defaults are.
  EXPECT_EQ(GQXCProxySupport::kReceiveTimeout, proxy->recv_timeout);
  EXPECT_EQ(GQXCProxySupport::kSendTimeout, proxy->send_timeout);
  EXPECT_EQ(GQXCProxySupport::kConnectTimeout, proxy->connect_timeout);
  EXPECT_EQ(0, locator->asked);
}

TEST_F(ProxyManagerTest, TimeOutsAreFiniteAndTheMonitorsAreThirtySeconds) {
  services->Set(GBuffer("Cleaner"), GBuffer(""), At(50300));
  services->Set(GBuffer("Monitor"), GBuffer("m1"), At(50100));
  GAutoPtr<GQXCLProxy> cleaner = manager->GetCleanerProxy();
  EXPECT_EQ(GQXCProxySupport::kReceiveTimeout, cleaner->recv_timeout);
  EXPECT_EQ(GQXCProxySupport::kSendTimeout, cleaner->send_timeout);
  EXPECT_EQ(GQXCProxySupport::kConnectTimeout, cleaner->connect_timeout);

  manager->SetTimeout(7);
  // Fetched anew, because the new time-out is checked on a proxy made after SetTimeout.
  cleaner = manager->GetCleanerProxy();
  EXPECT_EQ(7, cleaner->recv_timeout);
  EXPECT_EQ(7, cleaner->send_timeout);
  // The monitor's 30 holds although the manager's time-out is 7 at this point.
  GAutoPtr<GQXMUProxy> monitor = manager->GetMonitorProxy(GBuffer("m1"));
  EXPECT_EQ(30, monitor->recv_timeout);
  EXPECT_EQ(30, monitor->send_timeout);
  EXPECT_EQ("127.0.0.1:50100", monitor->GetEndpoint());
}

TEST_F(ProxyManagerTest, EachInstanceHasItsOwnEntryAndEachProxyKeepsItsEndpoint) {
  services->Set(GBuffer("LibProcessor"), GBuffer("VC"), At(51000));
  services->Set(GBuffer("LibProcessor"), GBuffer("p1"), At(51100));
  GAutoPtr<GQXLPProxy> vc = manager->GetLibProcessorProxy(GBuffer("VC"));
  GAutoPtr<GQXLPProxy> p1 = manager->GetLibProcessorProxy(GBuffer("p1"));
  EXPECT_EQ("127.0.0.1:51000", vc->GetEndpoint());
  EXPECT_EQ("127.0.0.1:51100", p1->GetEndpoint());
  EXPECT_EQ("127.0.0.1:51000", Recorded("LibProcessor", "VC"));
  EXPECT_EQ("127.0.0.1:51100", Recorded("LibProcessor", "p1"));

  // The processor restarted on another port: the next proxy follows, the earlier one stays.
  services->Set(GBuffer("LibProcessor"), GBuffer("VC"), At(51007, 2));
  GAutoPtr<GQXLPProxy> later = manager->GetLibProcessorProxy(GBuffer("VC"));
  EXPECT_EQ("127.0.0.1:51007", later->GetEndpoint());
  EXPECT_EQ("127.0.0.1:51000", vc->GetEndpoint());
  // soap_endpoint is a plain C pointer. Reading it after the entry for VC has moved to 51007 shows
  // that it does not point into text that the manager has since replaced.
  EXPECT_STREQ("127.0.0.1:51000", vc->soap_endpoint);
}

TEST_F(ProxyManagerTest, ThePeerComesFromTheLocatorElseFromTheLoopbackFallback) {
  {
    DebugRecorder recorder(5);
    GAutoPtr<GQXLogProxy> logger = manager->GetLoggerProxy();
    EXPECT_EQ("127.0.0.1:50444", logger->GetEndpoint());
    GAutoPtr<GQXEProxy> engine = manager->GetEngineProxy();
    EXPECT_EQ("127.0.0.1:0", engine->GetEndpoint());
    EXPECT_EQ("127.0.0.1:0", Recorded("Engine"));
    // One lookup each for Logger and Engine; the Recorded call between them adds none.
    EXPECT_EQ(2, locator->asked);
    EXPECT_TRUE(recorder.Lines().empty());  // the trace is written at level 6 only
  }
  DebugRecorder recorder(6);
  GAutoPtr<GQXLPProxy> processor = manager->GetLibProcessorProxy(GBuffer("p9"));
  EXPECT_EQ("127.0.0.1:0", processor->GetEndpoint());
  EXPECT_EQ((std::vector<std::string>{"GQXCProxyManager: address for  LibProcessor (p9) not found.\n"}),
            recorder.Lines());

  // A null endpoint leaves no address on record for the key and does not consult the locator: the
  // count of 3 comes from Logger, Engine and p9.
  manager->SetEndpoint(GBuffer("Cleaner"), GBuffer(""), nullptr);
  EXPECT_EQ("<none>", Recorded("Cleaner"));
  EXPECT_EQ(3, locator->asked);
}

TEST_F(ProxyManagerTest, ALiveServiceAnswersAndAClosedPortFailsWithAConnectionError) {
  Engine engine;
  SoapLoopbackServer<Engine> server(engine);
  ASSERT_GT(server.Port(), 0);
  services->Set(GBuffer("Engine"), GBuffer(""), At(server.Port()));
  std::string language;
  // The temporary proxy lives until the end of the full expression, so it is still there while the
  // call runs.
  EXPECT_EQ(SOAP_OK, manager->GetEngineProxy()->GetLanguage(language));
  EXPECT_EQ("deDE", language);

  // The server is still up, but without its entry the manager must resolve again and falls back to
  // port 0, where the connection is refused. Had it reused the earlier address, the call would
  // succeed.
  services->Remove(GBuffer("Engine"), GBuffer(""));
  GAutoPtr<GQXEProxy> unknown = manager->GetEngineProxy();
  EXPECT_EQ(SOAP_TCP_ERROR, unknown->GetLanguage(language));
  const GQXCgSoapException failure(unknown->error, unknown.Get());
  EXPECT_EQ(SOAP_TCP_ERROR, failure.GetError());
  const std::string message = Utf8(failure.GetMessage());
  EXPECT_NE(std::string::npos, message.find("Connection refused")) << message;
  // The expected ending is 19 characters long, and 28 is the value of SOAP_TCP_ERROR.
  EXPECT_EQ(" - gSoap error: 28.", message.substr(message.size() - 19)) << message;
}

// A call declares the envelope's and schema's namespaces and its own service's only; a service
// that runs with the full table reads it and answers as before.
TEST_F(ProxyManagerTest, ACallDeclaresOnlyTheNamespacesOfItsService) {
  Engine engine;
  SoapLoopbackServer<Engine> server(engine);
  services->Set(GBuffer("Engine"), GBuffer(""), At(server.Port()));
  GAutoPtr<GQXEProxy> proxy = manager->GetEngineProxy();
  SoapWireTap tap;
  // Attached before the call, so that the tap sees the whole request.
  tap.Attach(proxy->GetContext());
  std::string language;
  ASSERT_EQ(SOAP_OK, proxy->GetLanguage(language));
  EXPECT_EQ("deDE", language);
  for (const char* prefix : {"SOAP-ENV", "SOAP-ENC", "xsi", "xsd", "GQXE"})
    EXPECT_NE(std::string::npos, tap.sent.find(std::string("xmlns:") + prefix + "=")) << prefix;
  // Counts each "xmlns:" in what was sent. With the five prefixes found above, a total of 5 leaves
  // no room for another service's namespace.
  EXPECT_EQ(5u, [&] {
    size_t count = 0;
    for (size_t at = tap.sent.find("xmlns:"); at != std::string::npos; at = tap.sent.find("xmlns:", at + 1)) ++count;
    return count;
  }());
  // Each proxy of the manager, and each service name, has its service's table.
  const std::pair<const char*, const char*> services[] = {
      {GQXCServiceNames::kWatchDog, "GQXW"},       {GQXCServiceNames::kEngine, "GQXE"},
      {GQXCServiceNames::kLogger, "GQXLog"},       {GQXCServiceNames::kLibProcessor, "GQXLP"},
      {GQXCServiceNames::kLibProcessManager, "GQXLPM"}, {GQXCServiceNames::kMonitor, "GQXMU"}};
  // Here services is the local array, which hides the fixture's pointer of that name. In each
  // table the entries 0 to 3 are the shared namespaces, 4 is the service's own, and a null id at 5
  // ends the table.
  for (const auto& each : services) {
    const Namespace* table = GQXCSoapNamespacesFor(GQXCServiceNames::PrefixOf(each.first));
    ASSERT_NE(nullptr, table) << each.first;
    EXPECT_STREQ(each.second, table[4].id);
    EXPECT_EQ(nullptr, table[5].id);
  }
  EXPECT_EQ(nullptr, GQXCServiceNames::PrefixOf("Nobody"));
  EXPECT_STREQ("GQXLog", manager->GetLoggerProxy()->GetContext()->namespaces[4].id);
  EXPECT_STREQ("GQXLP", manager->GetLibProcessorProxy(GBuffer("p1"))->GetContext()->namespaces[4].id);
  EXPECT_STREQ("GQXW", manager->GetWatchdogProxy()->namespaces[4].id);
}

TEST_F(ProxyManagerTest, APeerThatNeverAnswersFailsAfterTheTimeOut) {
  SoapFakePeer silent("");
  ASSERT_GT(silent.Port(), 0);
  services->Set(GBuffer("Engine"), GBuffer(""), At(silent.Port()));
  // gSOAP reads a negative time-out as microseconds and a positive one as whole seconds, so this
  // keeps the wait short.
  manager->SetTimeout(-300000);  // 0.3 s
  GAutoPtr<GQXEProxy> proxy = manager->GetEngineProxy();
  GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
  const int error = proxy->Ping(pong);
  EXPECT_NE(SOAP_OK, error);
  // pong was preset to this value, so a failed call must not have written an answer into it.
  EXPECT_EQ(GQXCSoap::eGQXCgSoapControl_NoAnswer, pong);
  // The request did reach the peer, so the failure comes from waiting for the answer and not from
  // connecting.
  EXPECT_NE(std::string::npos, silent.Request().find("GQXE:Ping"));
}

TEST_F(ProxyManagerTest, ACallerCannotTurnTheTimeOutsOff) {
  Engine engine;
  SoapLoopbackServer<Engine> server(engine);
  services->Set(GBuffer("Engine"), GBuffer(""), At(server.Port()));
  GAutoPtr<GQXEProxy> proxy = manager->GetEngineProxy();
  // In gSOAP zero means no time-out, so a call could wait for ever. The zeros are set after the
  // manager has handed the proxy out, so the finite defaults found afterwards must have been put
  // back in the course of the call.
  proxy->recv_timeout = 0;
  proxy->send_timeout = 0;
  proxy->connect_timeout = 0;
  std::string language;
  ASSERT_EQ(SOAP_OK, proxy->GetLanguage(language));
  EXPECT_EQ(GQXCProxySupport::kReceiveTimeout, proxy->recv_timeout);
  EXPECT_EQ(GQXCProxySupport::kSendTimeout, proxy->send_timeout);
  EXPECT_EQ(GQXCProxySupport::kConnectTimeout, proxy->connect_timeout);
}
