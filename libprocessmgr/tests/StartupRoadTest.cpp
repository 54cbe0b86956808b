// The start-up road with every real program: the watchdog from bin starts the engine, the
// manager, a processor and the others in a root folder and on ports of the test's own; the
// processor gets the engine's temporary folder through the manager and becomes a free slot.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapH.h"
#include "base/encoding/GEncoding.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefsFile.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "soap/frame/GQXLPMProxy.h"
#include "soap/frame/GQXWProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/ChildProcessGuard.h"
#include "testing/ChildProgram.h"
#include "testing/FreePort.h"
#include "testing/TempFolder.h"

namespace {

// The bytes are copied into the result up to the first zero byte, so callers do not depend on the
// buffer behind CStr().
std::string Utf8(const GString& text) { return reinterpret_cast<const char*>(text.ToUTF8().CStr()); }

// SetUp prepares the root folder, the watchdog's port and the preferences; the test body starts
// the watchdog on them, and TearDown asks it to quit through the same port. The two proxies to the
// manager work from the port that WritePreferences stored.
class StartupRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GLibraryStartup());
    mRoot = mFolder.Path();
    setenv("QX_ROOT", mRoot.c_str(), 1);
    setenv("QX_IPC_DIR", (mRoot + "/ipc").c_str(), 1);
    // Comes after QX_ROOT is set and before WritePreferences asks for a special folder, so that no
    // path from an earlier root is used.
    GClearSpecialFolderPaths();
    // Components whose watchdog ended become this program's children, so the guard ends them.
    ASSERT_EQ(0, prctl(PR_SET_CHILD_SUBREAPER, 1));
    mWatchdogPort = FreePort();
    WritePreferences();
  }

  // GoogleTest calls this even when an ASSERT in SetUp failed, so mWatchdog may still be null
  // here.
  void TearDown() override {
    if (mWatchdog) {
      GQXWProxy proxy;
      proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mWatchdogPort));
      proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
      int unused = 0;
      // The result is ignored: a watchdog that does not answer is still waited for, and the guard
      // below deals with the children that are left.
      proxy.Quit(false, unused);
      mWatchdog->WaitForExit(30000);
      mWatchdog.reset();
    }
    // Must run while this program is still the subreaper; later orphans would go to another
    // parent, out of the guard's reach.
    ChildProcessGuard::EndAllChildren();
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    GClearSpecialFolderPaths();
    unsetenv("QX_IPC_DIR");
    unsetenv("QX_ROOT");
    GLibraryShutdown();
  }

  // One free port for every service, one processing instance, and a site script that does
  // nothing.
  void WritePreferences() {
    const std::string folder = Utf8(GGetSpecialFolderPath(33).GetInternalString()) + "/Quarrix Server";
    std::filesystem::create_directories(folder);
    GPrefsFile prefs(GPathName(GString::FromUTF8((folder + "/QuarrixServerWatchdog.sprefs").c_str())),
                     GEncoding::GetUnicode());
    const char* services[][2] = {{"Engine", ""},
                                 {"JobManager", ""},
                                 {"LibProcessScheduler", ""},
                                 {"FolderInputMonitor", ""},
                                 {"Cleaner", ""},
                                 {"Logger", ""},
                                 {"LibProcessManager", ""},
                                 {"LibProcessor", "VC"},
                                 {"LibProcessor", "p1"}};
    // With port 40123, {"LibProcessor", "p1"} gives the key "LibProcessor PortRange p1" and the
    // value "40123,40123"; an empty second name gives just "Engine PortRange".
    for (const auto& service : services) {
      std::string key = std::string(service[0]) + " PortRange";
      if (*service[1] != '\0') key += std::string(" ") + service[1];
      const int port = FreePort();
      if (std::string(service[0]) == "LibProcessManager") mManagerPort = port;
      const std::string range = std::to_string(port) + "," + std::to_string(port);
      prefs.SetValue(GBuffer("ServiceLocations"), GBuffer(key.c_str()), GString(range.c_str()));
    }
    prefs.SetValue(GBuffer("ProcessMonitoring"), GBuffer("NumberOfLibProcessors"), GString("1"));
    const std::string site = mRoot + "/QuarrixServerCustomInit.sh";
    std::ofstream(site) << "#!/bin/sh\nexit 0\n";
    // The stream above creates the script without execute permission. It is a temporary, so the
    // file is already written and closed here.
    chmod(site.c_str(), 0700);
    prefs.SetValue(GBuffer("StartupPreferences"), GBuffer("QuarrixServerCustomInit ApplicationPath"),
                   GString::FromUTF8(site.c_str()));
    prefs.Save();
  }

  // A failed call gives the same empty list as a manager with no free processor, so this can be
  // polled before the manager listens.
  std::vector<std::string> FreeProcessors() {
    GQXLPMProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mManagerPort));
    proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
    std::vector<std::string> free;
    if (proxy.GetFreeProcessorIDs(free) != SOAP_OK) free.clear();
    return free;
  }

  // The manager's own account of its table, for a failure's message.
  std::string ManagerDump() {
    const std::string folder = mRoot + "/dump";
    std::filesystem::create_directories(folder);
    GQXLPMProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mManagerPort));
    proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
    int unused = 0;
    if (proxy.DumpDebugInfo(folder, GQXCSoap::eGQXCTriState_Off, unused) != SOAP_OK) return "no dump";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::ifstream in(folder + "/LibProcessManagerStatusInfo.log");
    // If the log could not be opened, the result is an empty string, not an error.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  ChildProcessGuard mChildren{false};
  TempFolder mFolder{"qx-startup-road"};
  std::string mRoot;
  int mWatchdogPort = -1;
  int mManagerPort = -1;
  // Null until the test body starts the program. Declared last, so it is destroyed before the
  // folder and the guard.
  std::unique_ptr<ChildProgram> mWatchdog;
};

TEST_F(StartupRoadTest, TheProcessorGetsTheEnginesTempFolderThroughTheManagerAndBecomesAFreeSlot) {
  mWatchdog.reset(new ChildProgram({QX_WATCHDOG_PROGRAM, "-w", std::to_string(mWatchdogPort)}));
  ASSERT_TRUE(mWatchdog->IsStarted());
  std::vector<std::string> free;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  // The limit is checked only between calls, so a slow last call can run past the 90 s.
  while (std::chrono::steady_clock::now() < until) {
    free = FreeProcessors();
    if (!free.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // The whole list must match: a time-out leaves it empty and fails, as would a second entry.
  // ManagerDump() runs only on failure, while the manager has not yet been told to quit.
  EXPECT_EQ(free, std::vector<std::string>{"p1"}) << ManagerDump();
}

}  // namespace
