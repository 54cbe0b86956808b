// The monitor against the real watchdog program and stand-in server programs: its callback
// service registers, the running-services pushes bring the component events, and a watchdog that
// quit makes every component come up anew.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "MonitorTestSupport.h"
#include "base/encoding/GEncoding.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefs.h"
#include "base/prefs/GPrefsFile.h"
#include "base/string/GBuffer.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "soap/frame/GQXMUProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/ChildProgram.h"
#include "testing/FreePort.h"

namespace {

class WatchdogRoadTest : public MonitorToolsTest {
 protected:
  void SetUp() override {
    MonitorToolsTest::SetUp();
    setenv("QX_DIE_WITH_PARENT", std::to_string(getpid()).c_str(), 1);
  }
  void TearDown() override {
    unsetenv("QX_DIE_WITH_PARENT");
    MonitorToolsTest::TearDown();
  }
  // The watchdog's own preference file: it starts none of its components, and the stand-ins get
  // free ports.
  void WriteWatchdogPreferences() {
    GPathName folder(GGetSpecialFolderPath(33), GString("Quarrix Server"));
    // The folder has to exist before the preference file in it can be written.
    GCreateFolder(folder);
    GPrefsFile file(GPathName(folder, GString("QuarrixServerWatchdog.sprefs")), GEncoding::GetUnicode());
    const GBuffer startup("StartupPreferences");
    file.SetValue(GBuffer("ProcessMonitoring"), GBuffer("NumberOfLibProcessors"), GString("1"));
    for (const char* key :
         {"QuarrixServerCustomInit Start", "QuarrixServerEngine Start", "QuarrixServerCleaner Start",
          "QuarrixServerFolderInputMonitor Start", "QuarrixServerLibProcessMgr Start", "QuarrixServerLogger Start",
          "QuarrixServerLibProcessor Start VC", "QuarrixServerLibProcessor Start p1"})
      file.SetValue(startup, GBuffer(key), GString("false"));
    for (const char* service : {"Engine", "Cleaner", "Logger"}) {
      const std::string range = std::to_string(FreePort()) + "," + std::to_string(FreePort());
      file.SetValue(GBuffer("ServiceLocations"), GBuffer((std::string(service) + " PortRange").c_str()),
                    GString(range.c_str()));
    }
    // Another process reads this file, so the values must be on disk before the watchdog is
    // started.
    file.Flush();
  }
  std::unique_ptr<ChildProgram> StartComponent(const std::string& service) {
    auto program = std::make_unique<ChildProgram>(
        std::vector<std::string>{QX_FAKE_COMPONENT, "-n", service, "-w", std::to_string(mWatchdogPort)});
    std::string line;
    EXPECT_TRUE(program->WaitForLine("listening on", line)) << service;
    return program;
  }
  // Counts exact matches of the recorder's text, such as "status 12", so that a repeated event
  // shows as 2 and not merely as present.
  int Count(const std::string& event) { return static_cast<int>(std::count(mEvents.begin(), mEvents.end(), event)); }

  std::vector<std::string> mEvents;
};

TEST_F(WatchdogRoadTest, ComponentsComeUpOnceAndAgainAfterTheWatchdogQuit) {
  WriteWatchdogPreferences();
  ChildProgram watchdog({QX_WATCHDOG_PROGRAM, "-w", std::to_string(mWatchdogPort)});
  ASSERT_TRUE(watchdog.IsStarted());

  GQXMTSOAPTool& soap = *GetMonitorTools()->mSOAPTool;
  GQXMTComponentStatusTool& status = *GetComponentStatusTool();
  EventRecorder recorder(&mEvents, "status");
  status.GSubject::Attach(&recorder);

  // The range found in the user's preferences after the start-up. It is replaced below by free
  // ports, before the server starts.
  EXPECT_EQ("50100-50199", Utf8(GPrefs::GetValueAt(GPrefs::kUserLevel, GBuffer("ServiceLocations"),
                                                   GBuffer("Monitor PortRange"))));
  const int first = FreePort();
  const std::string range = std::to_string(first) + "," + std::to_string(FreePort());
  GPrefs::SetString(GPrefs::kUserLevel, GBuffer("ServiceLocations"), GBuffer("Monitor PortRange"),
                    GString(range.c_str()));
  soap.SetStartupBits(1);
  soap.StartServer();
  // This holds only if the watchdog answers: a start that finds it silent gives up and leaves the
  // server unstarted.
  ASSERT_TRUE(soap.IsServerStarted());
  ASSERT_TRUE(Pump([&] { return soap.GetServerPort() > 0; }));
  const int port = soap.GetServerPort();
  // The port is written to the session preferences from the queue, so it can appear later than the
  // port the tool itself reports.
  ASSERT_TRUE(Pump([&] {
    return Utf8(GPrefs::GetValueAt(kMonitorSessionLevel, GBuffer("ServiceLocations"), GBuffer("Monitor PortNumber"))) ==
           std::to_string(port);
  }));
  ASSERT_TRUE(Pump([&] { return status.IsComponentRunning(GQXMTComponentStatusTool::eMonitor); }))
      << "the watchdog pushes its table with this monitor in it";

  auto engine = StartComponent("Engine");
  // The engine's arrival must raise its event once; the recorder has been attached since before
  // the server started, so an earlier one would count too.
  ASSERT_TRUE(Pump([&] { return Count("status 12") == 1; }));
  auto cleaner = StartComponent("Cleaner");
  ASSERT_TRUE(Pump([&] { return Count("status 13") == 1; }));
  EXPECT_EQ(1, Count("status 12")) << "a later push that still holds the engine is no new engine";

  // The watchdog's own word that all is running comes from its first look at its processes, which
  // a loaded machine can hold back past the cleaner's arrival: only after it is the Quit below the
  // last status this monitor hears.
  GTable<GString> none;
  // The list of names is required by the call and not looked at here.
  ASSERT_TRUE(Pump([&] { return status.GetWatchdogStatus(none) == GQXMTComponentStatusTool::eOK; }));

  // The watchdog's Quit status, as the watchdog sends it when it ends.
  GQXMUProxy monitor;
  monitor.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
  int result = 0;
  ASSERT_EQ(SOAP_OK, monitor.UpdateWatchdogStatus(GQXCSoap::eGQXCWatchdogEnums_WatchdogStatus_Quit,
                                                  GQXCSoap::eGQXCWatchdogEnums_TypeProcesses_ProcessesInError, {},
                                                  result));
  // The engine's process is still running; it is the Quit status that makes the monitor treat it
  // as gone.
  ASSERT_TRUE(Pump([&] { return !status.IsComponentRunning(GQXMTComponentStatusTool::eEngine); }));
  GTable<GString> names;
  EXPECT_EQ(GQXMTComponentStatusTool::eWatchdogGone, status.GetWatchdogStatus(names));

  // The logger's arrival makes the watchdog push its table again, now with the engine, the cleaner
  // and the logger. As the monitor has forgotten the engine, it counts as new: "status 12" reaches
  // 2 though the engine was not restarted, and the logger's "status 20" comes once.
  auto logger = StartComponent("Logger");
  EXPECT_TRUE(Pump([&] { return Count("status 12") == 2 && Count("status 20") == 1; }));
  // The recorder is a local of this test, so it is detached before it goes out of scope.
  status.GSubject::Detach(&recorder);
  EXPECT_TRUE(soap.StopServer());
}

}  // namespace
