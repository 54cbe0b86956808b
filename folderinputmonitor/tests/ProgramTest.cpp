// The folder input monitor program, started for real against the fake watchdog, in a root folder
// of its own, reporting to an engine served by the test: files dropped and renamed reach the
// engine, a deleted and re-created input folder is watched again, and Quit ends the program.
#include <cstdlib>
#include <memory>
#include <thread>

#include "FIMTestSupport.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXFIMProxy.h"
#include "soap/frame/testing/GQXCFakeWatchdog.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/ChildProgram.h"

namespace {

using namespace fimtest;

// Starts the real monitor program as a child process, placed between a fake watchdog and an engine
// served by the test. SetUp waits until the program has reported its port; from then on the tests
// steer it with SOAP calls and read its answers from the shared engine log. The engine has to be
// announced with TellEngineRuns before Watch hands over a folder, or no change would be sent. Time
// is real here, so results are polled for with a limit. The tests end the program with Quit and
// check its exit code.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GLibraryStartup());
    ResetEngine();
    // Both variables are set before the program starts, because a child process takes over the
    // environment as it is at that moment.
    setenv("QX_ROOT", root.Path().c_str(), 1);
    // Inter-process objects of its own, so that tests running side by side never meet there.
    setenv("QX_IPC_DIR", (root.Path() + "/ipc").c_str(), 1);
    SetServiceLocator(new OnePortLocator);
    engine = std::make_unique<FakeEngineServer>(GBuffer("Engine"), GBuffer());
    engine->Start();
    ASSERT_GT(watchdog.GetPort(), 0);
    // The first port is given as the location's own port and all three as the list: 5001, 5002 and
    // 5003 would be passed as 5001 and "5001,5002,5003".
    const int ports[] = {FreePort(), FreePort(), FreePort()};
    watchdog.SetLocation("FolderInputMonitor", "", "127.0.0.1", ports[0],
                         std::to_string(ports[0]) + "," + std::to_string(ports[1]) + "," + std::to_string(ports[2]));
    program = std::make_unique<ChildProgram>(std::vector<std::string>{
        QX_FOLDER_INPUT_MONITOR, "-w", std::to_string(watchdog.GetPort()), "-s", "2"});
    GQXCFakeWatchdog::Report started;
    // Blocks until the program is up. The port is taken from its report and not assumed to be the
    // first one offered, and the proxies below depend on it.
    ASSERT_TRUE(watchdog.WaitForReport("ServiceStarted", "FolderInputMonitor", "", started));
    port = started.port;
  }
  void TearDown() override {
    // The program goes first, while the engine it may be calling still answers. This also runs
    // when an assertion stopped SetUp half-way; resetting a pointer that is still empty does
    // nothing.
    program.reset();
    engine.reset();
    SetServiceLocator(nullptr);
    unsetenv("QX_ROOT");
    unsetenv("QX_IPC_DIR");
    GLibraryShutdown();
  }

  // Makes a new proxy for each call, so no connection state is carried from one call to the next.
  // It is usable once SetUp has stored the port.
  std::unique_ptr<GQXFIMProxy> Proxy() const {
    auto proxy = std::make_unique<GQXFIMProxy>();
    proxy->SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
    return proxy;
  }
  // Sends the complete table of running services, here with the engine as its one entry. An update
  // with an empty table is how a test later says that the engine has stopped.
  void TellEngineRuns() {
    std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> services(1);
    services[0].mFirst = "Engine";
    services[0].mRunningService.mProcessID = 1;
    services[0].mRunningService.mCurrentPort = engine->GetPort();
    services[0].mRunningService.mIPAddress = "127.0.0.1";
    int unused = 0;
    ASSERT_EQ(SOAP_OK, Proxy()->UpdateRunningServices(services, unused));
  }
  void Watch(const std::string& uid, const std::string& path) {
    GQXCSoap::GQXCgSoapJobFolderData record;
    record.mUID = uid;
    record.mPath = path;
    record.mActive = true;
    record.mSubFolderHandling = GQXCSoap::eGQXCNamingConventions_SubFolderHandling_NoSubFolders;
    record.mCanProcess = true;
    record.mPreferOSCalls = true;
    record.mRemoveEmptySubFolders = false;
    int unused = 0;
    // FIMTest sets this value directly, but the program is another process, so it has to travel by
    // a call. It is sent before the record so that it already holds when the folder is taken up.
    ASSERT_EQ(SOAP_OK, Proxy()->FoldersTimeCheck(0, unused));
    ASSERT_EQ(SOAP_OK, Proxy()->UpdateJobFolders({record}, false, unused));
  }
  // Waits for a record of the engine's calls from the given call on that holds the new and the
  // deleted file (either may be empty); false after ten seconds.
  bool WaitForRecord(const std::string& added, const std::string& deleted) {
    // Every round reads the log from its first call, so a record that arrived before the wait
    // began counts too. Steps in one test therefore need different file names, or an older record
    // would satisfy a later wait. 1000 rounds with 10 ms of sleep make the ten seconds.
    for (int i = 0; i < 1000; ++i) {
      for (const auto& call : EngineCalls()) {
        for (const auto& record : call) {
          const bool hasAdded = added.empty() || std::find(record.mNewFiles.begin(), record.mNewFiles.end(), added) !=
                                                     record.mNewFiles.end();
          const bool hasDeleted = deleted.empty() || std::find(record.mDeletedFiles.begin(),
                                                               record.mDeletedFiles.end(),
                                                               deleted) != record.mDeletedFiles.end();
          // Both names must be in the same record, which is how the rename test tells one record
          // from two. An empty name matches whatever the record holds.
          if (hasAdded && hasDeleted) return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  TempFolder root{"qx-fim-root"};
  TempFolder input{"qx-fim-input"};
  GQXCFakeWatchdog watchdog;
  std::unique_ptr<FakeEngineServer> engine;
  std::unique_ptr<ChildProgram> program;
  int port = -1;
};

TEST_F(ProgramTest, DroppedAndRenamedFilesReachTheEngineAndARecreatedFolderIsWatchedAgain) {
  TellEngineRuns();
  const std::string folder = input.File("in");
  ::mkdir(folder.c_str(), 0700);
  Watch("hf1", folder);
  // The temporary stream is closed at the end of the statement. The folder uses notifications, so
  // the file is not reported before that close.
  std::ofstream(folder + "/a.pdf") << "x";
  ASSERT_TRUE(WaitForRecord(folder + "/a.pdf", ""));

  ASSERT_EQ(0, std::rename((folder + "/a.pdf").c_str(), (folder + "/b.pdf").c_str()));
  EXPECT_TRUE(WaitForRecord(folder + "/b.pdf", folder + "/a.pdf")) << "a rename is one record";

  ASSERT_TRUE(TempFolder::RemoveTree(folder));
  // Gives the program time to notice that the folder is gone, so that the new one is met as a
  // re-created folder.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::mkdir(folder.c_str(), 0700);
  std::ofstream(folder + "/c.pdf") << "x";
  EXPECT_TRUE(WaitForRecord(folder + "/c.pdf", ""));

  // The first wait has succeeded by now, so there is at least one call with a record to look at.
  EXPECT_EQ("hf1", EngineCalls().front().front().mUID);
  int unused = 0;
  std::string support;
  ASSERT_EQ(SOAP_OK, Proxy()->GetSupportInfo(support));
  EXPECT_NE(std::string::npos, support.find("Application: ")) << support;
  ASSERT_EQ(SOAP_OK, Proxy()->Quit(unused));
  EXPECT_EQ(0, program->WaitForExit());
  GQXCFakeWatchdog::Report stopped;
  EXPECT_TRUE(watchdog.WaitForReport("ServiceStopped", "FolderInputMonitor", "", stopped));
}

TEST_F(ProgramTest, DumpsTheWatchedFoldersAndForgetsThemWhenTheEngineStops) {
  TellEngineRuns();
  const std::string folder = input.File("in");
  ::mkdir(folder.c_str(), 0700);
  Watch("hf1", folder);
  TempFolder dump{"qx-fim-dump"};
  int unused = 0;
  ASSERT_EQ(SOAP_OK, Proxy()->DumpDebugInfo(dump.Path(), GQXCSoap::eGQXCTriState_Latent, unused));
  EXPECT_NE(SOAP_OK, Proxy()->DumpDebugInfo("relative", GQXCSoap::eGQXCTriState_Latent, unused));

  // The engine leaves the table: its job folders are forgotten, so a dump made afterwards names none.
  ASSERT_EQ(SOAP_OK, Proxy()->UpdateRunningServices({}, unused));
  // Dumps into the same folder again. Both dumps end up in one log file, where the test tells them
  // apart by their headings.
  ASSERT_EQ(SOAP_OK, Proxy()->DumpDebugInfo(dump.Path(), GQXCSoap::eGQXCTriState_Latent, unused));
  ASSERT_EQ(SOAP_OK, Proxy()->RemoveJobFolders({"unknown"}, unused));
  // The file is read after the program has exited, so nothing is still being written to it.
  ASSERT_EQ(SOAP_OK, Proxy()->Quit(unused));
  EXPECT_EQ(0, program->WaitForExit());

  std::ifstream file(dump.File("InputMonitorStatusInfo.log"));
  const std::string status((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The inner search finds the first heading and the outer one starts a character behind it, so it
  // finds the second. Without a heading npos + 1 restarts at 0 and finds nothing, which the
  // assertion below reports.
  const size_t second = status.find("GQXFIMDumpDebugInfo - ", status.find("GQXFIMDumpDebugInfo - ") + 1);
  ASSERT_NE(std::string::npos, second) << status;
  // Text up to the second heading belongs to the first dump and must name the folder; text from
  // there on must not.
  EXPECT_NE(std::string::npos, status.substr(0, second).find("\thf1 - "));
  EXPECT_NE(std::string::npos, status.substr(0, second).find(folder));
  EXPECT_EQ(std::string::npos, status.substr(second).find("\thf1 - "));
  EXPECT_NE(std::string::npos, status.find("mPendingNotifies.size = 0"));
}

}  // namespace
