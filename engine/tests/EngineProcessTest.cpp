// The engine program on loopback: it registers its three services in the ranges it was given,
// answers Ping, reports the peers it cannot reach in its support report and quits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/frame/testing/GQXCFakeWatchdog.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/ChildProgram.h"
#include "testing/FreePort.h"
#include "testing/QXCServerRootTest.h"

namespace {

class EngineProcessTest : public qxctest::ServerRootTest {
 protected:
  void SetUp() override {
    ServerRootTest::SetUp();
    ASSERT_GT(watchdog.GetPort(), 0);
    for (const char* service : {"Engine", "LibProcessScheduler", "JobManager"}) {
      const int first = FreePort();
      const int second = FreePort();
      watchdog.SetLocation(service, "", "127.0.0.1", first, std::to_string(first) + "," + std::to_string(second));
      ranges.push_back({first, second});
    }
  }

  std::unique_ptr<ChildProgram> Start() {
    return std::make_unique<ChildProgram>(
        std::vector<std::string>{QX_ENGINE_PROGRAM, "-w", std::to_string(watchdog.GetPort())});
  }

  static std::unique_ptr<GQXEProxy> Proxy(int port) {
    auto proxy = std::make_unique<GQXEProxy>();
    proxy->SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
    return proxy;
  }

  GQXCFakeWatchdog watchdog;
  std::vector<std::vector<int>> ranges;
};

TEST_F(EngineProcessTest, RegistersItsThreeServicesAnswersAndQuits) {
  auto program = Start();
  const char* services[] = {"Engine", "LibProcessScheduler", "JobManager"};
  GQXCFakeWatchdog::Report engine;
  for (int i = 0; i < 3; ++i) {
    GQXCFakeWatchdog::Report started;
    ASSERT_TRUE(watchdog.WaitForReport("ServiceStarted", services[i], "", started)) << services[i];
    EXPECT_TRUE(started.port == ranges[i][0] || started.port == ranges[i][1]) << services[i] << " " << started.port;
    if (i == 0) engine = started;
  }
  GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
  ASSERT_EQ(SOAP_OK, Proxy(engine.port)->Ping(pong));
  EXPECT_EQ(GQXCSoap::eGQXCgSoapControl_Pong, pong);

  std::string language;
  ASSERT_EQ(SOAP_OK, Proxy(engine.port)->GetLanguage(language));
  EXPECT_FALSE(language.empty());

  std::string version;
  ASSERT_EQ(SOAP_OK, Proxy(engine.port)->GetSupportInfo(version));
  EXPECT_NE(std::string::npos, version.find("Application: "));

  int unused = 0;
  ASSERT_EQ(SOAP_OK, Proxy(engine.port)->Quit(unused));
  EXPECT_EQ(0, program->WaitForExit());
  GQXCFakeWatchdog::Report stopped;
  EXPECT_TRUE(watchdog.WaitForReport("ServiceStopped", "Engine", "", stopped, 2000));
  EXPECT_TRUE(Exists("var/lib/quarrix/Corvane Prefs Folder/Quarrix Server/QuarrixServerEngine8.sprefs"));
  // The engine keeps its list of string files' languages beside its data.
  EXPECT_TRUE(Exists("var/lib/quarrix/Corvane Prefs Folder/Quarrix Server/Languages.dat"));
}

TEST_F(EngineProcessTest, TheSupportReportEndsWithTheFivePeersItCouldNotReach) {
  auto program = Start();
  GQXCFakeWatchdog::Report engine;
  ASSERT_TRUE(watchdog.WaitForReport("ServiceStarted", "Engine", "", engine));
  MakeFolder("dump");
  int unused = 0;
  ASSERT_EQ(SOAP_OK, Proxy(engine.port)->DumpDebugInfo(Native("dump"), GQXCSoap::GQXCTriState(1), unused));
  ASSERT_EQ(SOAP_OK, Proxy(engine.port)->Quit(unused));
  EXPECT_EQ(0, program->WaitForExit());
  const std::string report = ReadFile("dump/SupportInfo.log");
  const char* peers[] = {"Cleaner", "Folder Input Monitor", "Library Process Manager", "Library Processor", "Logger"};
  size_t at = 0;
  for (const char* peer : peers) {
    const size_t found = report.find(std::string("### Couldn't get support info from ") + peer + "!", at);
    ASSERT_NE(std::string::npos, found) << peer << "\n" << report;
    at = found;
  }
  EXPECT_TRUE(Exists("dump/EngineStatusInfo.log"));
  EXPECT_TRUE(Exists("dump/QuarrixLibraryInfo.log"));
  EXPECT_NE(std::string::npos, ReadFile("dump/EngineStatusInfo.log").find("GQXEDumpDebugInfo - "));
}

}  // namespace
