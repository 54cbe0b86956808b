// The engine program on loopback: it registers its three services in the ranges it was given,
// answers Ping, reports the peers it cannot reach in its support report and quits.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <tuple>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapFolderInputMonitorService.h"
#include "GQXCSoapLibProcessorService.h"
#include "GQXCSoapLoggerService.h"
#include "GQXCSoapMonitorService.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCPreferences.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "soap/convert/GQXCSettingsConverters.h"
#include "base/memory/GMemoryPoisoning.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/wire/testing/SoapLoopback.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/frame/testing/GQXCFakeWatchdog.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/ChildProgram.h"
#include "testing/FreePort.h"
#include "testing/QXCServerRootTest.h"

namespace {

// The order in which the fakes below were called, across all of them.
class CallLog {
 public:
  void Add(const std::string& call) {
    std::lock_guard<std::mutex> hold(mLock);
    mCalls.push_back(call);
  }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> hold(mLock);
    return mCalls;
  }
  // Waits (bounded) until the call was made; its index, or -1.
  int WaitFor(const std::string& call) {
    for (int i = 0; i < 200; ++i) {
      const std::vector<std::string> calls = Calls();
      for (size_t at = 0; at < calls.size(); ++at)
        if (calls[at] == call) return static_cast<int>(at);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

 private:
  std::mutex mLock;
  std::vector<std::string> mCalls;
};

class FakeFolderInputMonitor : public GQXCSoap::FolderInputMonitorService {
 public:
  explicit FakeFolderInputMonitor(CallLog& log) : mLog(log) {}
  int RemoveJobFolders(std::vector<std::string> inJobIDs, int&) override {
    for (const std::string& id : inJobIDs) mLog.Add("FIM RemoveJobFolders " + id);
    return SOAP_OK;
  }

 private:
  CallLog& mLog;
};

class FakeMonitor : public GQXCSoap::MonitorService {
 public:
  explicit FakeMonitor(CallLog& log) : mLog(log) {}
  int RemoveHotFolders(std::vector<std::string> inHotFolderIDs, int&) override {
    for (const std::string& id : inHotFolderIDs) mLog.Add("Monitor RemoveHotFolders " + id);
    return SOAP_OK;
  }
  // Everything the engine tells a monitor of its passwords, as it arrives.
  int SetPassword(const std::string& inPW, int&) override {
    mLog.Add("Monitor SetPassword " + inPW);
    return SOAP_OK;
  }
  int UpdateHotFolders(std::vector<GQXCSoap::GQXCgSoapDataExtendedDictEntry> inHotFolders, int&) override {
    for (const auto& entry : inHotFolders)
      mLog.Add("Monitor UpdateHotFolders " + entry.mKey + " " + entry.mValue.mName + " " +
               (entry.mValue.mActive ? "active" : "inactive"));
    return SOAP_OK;
  }
  int SetPreferences(const GQXCSoap::GQXCgSoapPreferences& inPrefs, int&) override {
    mLog.Add("Monitor SetPreferences smtp user " + inPrefs.mSmtpSettings.mSmtpUserName + " password " +
             inPrefs.mSmtpSettings.mSmtpPassword);
    return SOAP_OK;
  }

 private:
  CallLog& mLog;
};

class FakeLogger : public GQXCSoap::LoggerService {
 public:
  explicit FakeLogger(CallLog& log) : mLog(log) {}
  int ChangeFolder(const std::string& inLogFolder, int&) override {
    mLog.Add("Logger ChangeFolder " + inLogFolder);
    return SOAP_OK;
  }

 private:
  CallLog& mLog;
};

// Takes the support-information call and holds it until released (at most 20 s).
class HangingLibProcessor : public GQXCSoap::LibProcessorService {
 public:
  int GetSupportInfo(std::string& outSupportInfo) override {
    called = true;
    for (int i = 0; i < 200 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    outSupportInfo = "too late";
    return SOAP_OK;
  }
  std::atomic<bool> called{false};
  std::atomic<bool> released{false};
};

// Holds its first RemoveJobFolders call until released (at most holdSeconds), so that the
// engine's tick that sends it lasts as long as the test needs.
class SlowFolderInputMonitor : public GQXCSoap::FolderInputMonitorService {
 public:
  explicit SlowFolderInputMonitor(CallLog& log) : mLog(log) {}
  int RemoveJobFolders(std::vector<std::string> inJobIDs, int&) override {
    if (!called.exchange(true)) {
      calledAt = std::chrono::steady_clock::now();
      for (int i = 0; i < holdSeconds * 10 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (const std::string& id : inJobIDs) mLog.Add("FIM RemoveJobFolders " + id);
    return SOAP_OK;
  }
  std::atomic<bool> called{false};
  std::atomic<bool> released{false};
  int holdSeconds = 20;
  std::chrono::steady_clock::time_point calledAt;

 private:
  CallLog& mLog;
};

// The resident memory of the process, in KiB (0 when it cannot be read).
long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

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
    // Longer than the engine's own time-outs towards its peers.
    proxy->recv_timeout = 60;
    proxy->send_timeout = 60;
    return proxy;
  }

  // The watchdog's push of its running-services table: service, instance and port.
  static void PushRunningServices(int enginePort, const std::vector<std::tuple<std::string, std::string, int>>& rows) {
    GQXCRunningServicesMap services;
    for (const auto& row : rows) {
      GQXCRunningService entry;
      entry.mProcessID = 1;
      entry.mCurrentPort = std::get<2>(row);
      entry.mIPAddress = GString("127.0.0.1");
      services.Insert(GQXCServiceKey{GBuffer(std::get<0>(row).c_str()), GBuffer(std::get<1>(row).c_str())}, entry);
    }
    GQXCRunningServicesWire wire;
    GQXCRunningServices::RunningServicesToSoap(services, wire);
    int unused = 0;
    ASSERT_EQ(SOAP_OK, Proxy(enginePort)->UpdateRunningServices(wire, unused));
  }

  int StartedEngine(std::unique_ptr<ChildProgram>& program) {
    program = Start();
    GQXCFakeWatchdog::Report engine;
    EXPECT_TRUE(watchdog.WaitForReport("ServiceStarted", "Engine", "", engine));
    return engine.port;
  }

  static void Quit(int port, ChildProgram& program) {
    int unused = 0;
    ASSERT_EQ(SOAP_OK, Proxy(port)->Quit(unused));
    EXPECT_EQ(0, program.WaitForExit());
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

TEST_F(EngineProcessTest, RemovedHotFoldersLeaveTheFolderInputMonitorAndReachOnlyMonitorsWithAView) {
  CallLog log;
  FakeFolderInputMonitor fim(log);
  FakeMonitor monitor(log);
  FakeLogger logger(log);
  SoapLoopbackServer<FakeFolderInputMonitor> fimServer(fim);
  SoapLoopbackServer<FakeMonitor> monitorServer(monitor);
  SoapLoopbackServer<FakeLogger> loggerServer(logger);
  std::unique_ptr<ChildProgram> program;
  const int port = StartedEngine(program);
  ASSERT_GT(port, 0);
  PushRunningServices(port, {{"FolderInputMonitor", "", fimServer.Port()},
                             {"Monitor", "UI1", monitorServer.Port()},
                             {"Logger", "", loggerServer.Port()}});
  int unused = 0;

  // Without a hot-folder view the monitors hear nothing of a removal.
  ASSERT_EQ(SOAP_OK, Proxy(port)->RemoveHotFolders({"first"}, unused));
  ASSERT_GE(log.WaitFor("FIM RemoveJobFolders first"), 0);
  // The monitors' notice of a removal is judged when the engine's queue reaches it, after the
  // folder input monitor's; a later removal reaching the folder input monitor shows the first
  // removal's notice was judged (and dropped) before the view is registered.
  ASSERT_EQ(SOAP_OK, Proxy(port)->RemoveHotFolders({"flush"}, unused));
  ASSERT_GE(log.WaitFor("FIM RemoveJobFolders flush"), 0);

  // With a view both hear it. The two notices are posted in that order, but each peer has its own
  // outbox, so which arrives first is not fixed: a slow peer must not hold the other's news.
  ASSERT_EQ(SOAP_OK, Proxy(port)->InitializeHotFolderView(unused));
  ASSERT_EQ(SOAP_OK, Proxy(port)->RemoveHotFolders({"second"}, unused));
  EXPECT_GE(log.WaitFor("Monitor RemoveHotFolders second"), 0);
  EXPECT_GE(log.WaitFor("FIM RemoveJobFolders second"), 0);

  // A new log folder reaches the logger.
  MakeFolder("newlogs");
  GQXCPreferences preferences;
  preferences.SetLogFolder(Path("newlogs"));
  GQXCSoap::GQXCgSoapPreferences wire;
  PreferencesToSoap(preferences, wire);
  ASSERT_EQ(SOAP_OK, Proxy(port)->ChangedPreferences(wire, unused));
  EXPECT_GE(log.WaitFor("Logger ChangeFolder " + Native("newlogs")), 0);

  Quit(port, *program);
  for (const std::string& call : log.Calls()) EXPECT_NE("Monitor RemoveHotFolders first", call);
}

TEST_F(EngineProcessTest, APeerThatNeverAnswersGetsItsLineInTheSupportReport) {
  HangingLibProcessor hanging;
  SoapLoopbackServer<HangingLibProcessor> hangingServer(hanging);
  CallLog log;
  FakeFolderInputMonitor fim(log);
  SoapLoopbackServer<FakeFolderInputMonitor> fimServer(fim);
  std::unique_ptr<ChildProgram> program;
  const int port = StartedEngine(program);
  ASSERT_GT(port, 0);
  PushRunningServices(port,
                      {{"FolderInputMonitor", "", fimServer.Port()}, {"LibProcessor", "VC", hangingServer.Port()}});
  // Queued after the table: once the folder input monitor hears of it, the table is in place.
  int unused = 0;
  ASSERT_EQ(SOAP_OK, Proxy(port)->RemoveHotFolders({"marker"}, unused));
  ASSERT_GE(log.WaitFor("FIM RemoveJobFolders marker"), 0);

  MakeFolder("dump");
  ASSERT_EQ(SOAP_OK, Proxy(port)->DumpDebugInfo(Native("dump"), GQXCSoap::GQXCTriState(1), unused));
  // The dump is written by a queued request: quitting after it waits for it.
  Quit(port, *program);
  EXPECT_TRUE(hanging.called);
  hanging.released = true;
  const std::string report = ReadFile("dump/SupportInfo.log");
  size_t at = 0;
  for (const char* peer : {"Cleaner", "Library Process Manager", "Library Processor", "Logger"}) {
    const size_t found = report.find(std::string("### Couldn't get support info from ") + peer + "!", at);
    ASSERT_NE(std::string::npos, found) << peer << "\n" << report;
    at = found;
  }
  EXPECT_EQ(std::string::npos, report.find("too late"));
}

TEST_F(EngineProcessTest, PingIsAnsweredDuringALongTickAndQuitWaitsForTheRequestsBeforeIt) {
  CallLog log;
  SlowFolderInputMonitor fim(log);
  SoapLoopbackServer<SlowFolderInputMonitor> fimServer(fim);
  std::unique_ptr<ChildProgram> program;
  const int port = StartedEngine(program);
  ASSERT_GT(port, 0);
  PushRunningServices(port, {{"FolderInputMonitor", "", fimServer.Port()}});
  int unused = 0;
  ASSERT_EQ(SOAP_OK, Proxy(port)->RemoveHotFolders({"first"}, unused));
  for (int i = 0; i < 200 && !fim.called; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fim.called);

  // The tick is held by the call to the folder input monitor.
  GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
  ASSERT_EQ(SOAP_OK, Proxy(port)->Ping(pong));
  EXPECT_EQ(GQXCSoap::eGQXCgSoapControl_Pong, pong);
  // Queued behind the held request without waiting for the lock that the tick holds.
  MakeFolder("dump");
  ASSERT_EQ(SOAP_OK, Proxy(port)->DumpDebugInfo(Native("dump"), GQXCSoap::GQXCTriState(1), unused));
  ASSERT_EQ(SOAP_OK, Proxy(port)->Quit(unused));
  EXPECT_TRUE(program->IsRunning());
  EXPECT_FALSE(Exists("dump/SupportInfo.log"));
  fim.released = true;

  EXPECT_EQ(0, program->WaitForExit());
  EXPECT_EQ(log.Calls(), std::vector<std::string>{"FIM RemoveJobFolders first"});
  EXPECT_TRUE(Exists("dump/SupportInfo.log"));
}

TEST_F(EngineProcessTest, AWrongOptionAndHelpPrintTheUsageAndTheEngineStillRuns) {
  ChildProgram program({QX_ENGINE_PROGRAM, "-w", std::to_string(watchdog.GetPort()), "-bogus", "-h"});
  std::string line;
  // Standard input is no terminal, so the usage waits for no key.
  for (const char* expected : {"Wrong usage of possible options, option ignored.", "QuarrixServerEngine [-h]",
                               "upgrade", "QuarrixServerEngine [-h]", "upgrade"}) {
    EXPECT_TRUE(program.WaitForLine(expected, line)) << expected;
  }
  GQXCFakeWatchdog::Report engine;
  ASSERT_TRUE(watchdog.WaitForReport("ServiceStarted", "Engine", "", engine));
  Quit(engine.port, program);
}

TEST_F(EngineProcessTest, AHotFolderListOfAnotherVersionStopsTheStartAndItsMessageWaitsForTheLogger) {
  std::string list("\xFF\xFE");
  for (char c : std::string("#BEGINVERSION\n2\n#ENDVERSION\n#BEGINFILENAME\n#ENDFILENAME\n")) {
    list += c;
    list += '\0';
  }
  WriteFile("var/lib/quarrix/Corvane Prefs Folder/Quarrix Server/HotFolders/HotFolderInfoFile.txt", list);
  auto program = Start();
  EXPECT_EQ(0, program->WaitForExit());
  EXPECT_EQ(0, watchdog.CountCalls("ServiceStarted"));
  // No logger runs: the message lies in a back-up file until one does.
  const std::vector<std::string> entries = BackupFolderEntries();
  ASSERT_FALSE(entries.empty());
  std::string all;
  for (const std::string& name : entries) all += ReadFile(BackupFolder().substr(mRoot.size() + 1) + "/" + name);
  EXPECT_NE(std::string::npos, all.find("40800002")) << all;
}

}  // namespace

namespace {

// Every file below the folder whose bytes hold the text, as UTF-8 or as UTF-16 (the preference
// files' form).
std::vector<std::string> FilesHolding(const std::string& folder, const std::string& text) {
  std::string wide;
  for (char c : text) {
    wide.push_back(c);
    wide.push_back('\0');
  }
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.find(text) != std::string::npos || bytes.find(wide) != std::string::npos)
      found.push_back(entry.path().string());
  }
  return found;
}

}  // namespace

// One definition may take a megabyte and the engine holds a few copies of each, so the
// definitions are bounded together too: one past that bound is refused with a fault that says so,
// and a definition removed makes room again.
TEST_F(EngineProcessTest, TheHotFoldersDefinitionsAreBoundedTogether) {
  std::unique_ptr<ChildProgram> program;
  const int port = StartedEngine(program);
  ASSERT_GT(port, 0);
  MakeFolder("in");
  GQXCDataExtended definition;
  definition.SetName(GString("wide"));
  definition.SetInputFolderPath(Path("in"));
  definition.SetDescription(GString(std::string(1000 * 1000, 'd').c_str()));
  std::vector<GQXCSoap::GQXCgSoapDataExtended> added(1);
  DataExtendedToSoap(definition, added[0]);
  int unused = 0;
  int accepted = 0;
  std::string fault;
  auto proxy = Proxy(port);
  while (accepted < 100) {
    if (proxy->AddHotFolders(added, unused) != SOAP_OK) {
      fault = proxy->soap_fault_string() == nullptr ? "" : proxy->soap_fault_string();
      break;
    }
    ++accepted;
  }
  // 64 MiB together: some sixty definitions of a megabyte each.
  EXPECT_GE(accepted, 60);
  EXPECT_LE(accepted, 67);
  EXPECT_NE(std::string::npos, fault.find("AddHotFolders: the hot folders' definitions take at most 67108864 bytes together"))
      << fault;

  std::vector<std::string> ids;
  for (const auto& entry : std::filesystem::directory_iterator(
           Native("var/lib/quarrix/Corvane Prefs Folder/Quarrix Server/HotFolders")))
    if (entry.path().extension() == ".cvnhf") ids.push_back(entry.path().filename().string());
  ASSERT_EQ(static_cast<size_t>(accepted), ids.size());
  ASSERT_EQ(SOAP_OK, proxy->RemoveHotFolders({ids.front()}, unused));
  EXPECT_EQ(SOAP_OK, proxy->AddHotFolders(added, unused));
  Quit(port, *program);
}

TEST_F(EngineProcessTest, TheSettingsLockIsKeptByTheEngineAndNoPasswordReachesAMonitorOrAFile) {
  CallLog log;
  FakeFolderInputMonitor fim(log);
  FakeMonitor monitor(log);
  FakeLogger logger(log);
  SoapLoopbackServer<FakeFolderInputMonitor> fimServer(fim);
  SoapLoopbackServer<FakeMonitor> monitorServer(monitor);
  SoapLoopbackServer<FakeLogger> loggerServer(logger);
  std::unique_ptr<ChildProgram> program;
  const int port = StartedEngine(program);
  ASSERT_GT(port, 0);
  PushRunningServices(port, {{"FolderInputMonitor", "", fimServer.Port()},
                             {"Monitor", "UI1", monitorServer.Port()},
                             {"Logger", "", loggerServer.Port()}});
  const std::string marker = GQXCSoapText::FromString(GQXCPasswordSetMarker());
  int unused = 0;
  bool unlocked = false;
  // The monitor is told at registration that no password is set.
  ASSERT_GE(log.WaitFor("Monitor SetPassword "), 0);

  // A set SMTP password reaches the monitors as the marker only.
  GQXCPreferences preferences;
  preferences.SetSmtpUserName(GString("mailer"));
  preferences.SetSmtpPassword(GString("mail-secret"));
  GQXCSoap::GQXCgSoapPreferences wire;
  PreferencesToSoap(preferences, wire);
  ASSERT_EQ(SOAP_OK, Proxy(port)->ChangedPreferences(wire, unused));
  ASSERT_EQ(SOAP_OK, Proxy(port)->InitializedPreferencesView(unused));
  ASSERT_GE(log.WaitFor("Monitor SetPreferences smtp user mailer password " + marker), 0);

  // A hot folder made before the lock.
  MakeFolder("in");
  GQXCDataExtended definition;
  definition.SetName(GString("first"));
  definition.SetActive(true);
  definition.SetInputFolderPath(Path("in"));
  std::vector<GQXCSoap::GQXCgSoapDataExtended> added(1);
  DataExtendedToSoap(definition, added[0]);
  ASSERT_EQ(SOAP_OK, Proxy(port)->AddHotFolders(added, unused));
  std::string id;
  for (int i = 0; i < 200 && id.empty(); ++i) {
    for (const std::string& call : log.Calls()) {
      const std::string head = "Monitor UpdateHotFolders ";
      if (call.rfind(head, 0) == 0 && call.size() > head.size() + 13 &&
          call.compare(call.size() - 13, 13, " first active") == 0)
        id = call.substr(head.size(), call.size() - head.size() - 13);
    }
    if (id.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_FALSE(id.empty());

  // Setting the lock password tells the monitors that one is set, never which.
  ASSERT_EQ(SOAP_OK, Proxy(port)->ChangedPassword("lock-secret", unused));
  std::string lockState;
  for (int i = 0; i < 200 && lockState.empty(); ++i) {
    for (const std::string& call : log.Calls())
      if (call.rfind("Monitor SetPassword " + marker, 0) == 0) lockState = call;
    if (lockState.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_FALSE(lockState.empty());

  // Locked: a caller without the password changes nothing, a wrong password does not unlock.
  MakeFolder("newlogs");
  GQXCPreferences moved;
  moved.Assign(preferences);
  moved.SetSmtpPassword(GQXCPasswordSetMarker());
  moved.SetLogFolder(Path("newlogs"));
  GQXCSoap::GQXCgSoapPreferences movedWire;
  PreferencesToSoap(moved, movedWire);
  struct Locked {
    const char* name;
    std::function<int(GQXEProxy&)> call;
  };
  const std::vector<Locked> locked = {
      {"RemoveHotFolders", [](GQXEProxy& p) { int u = 0; return p.RemoveHotFolders({"gone"}, u); }},
      {"AddHotFolders", [](GQXEProxy& p) { int u = 0; return p.AddHotFolders({GQXCSoap::GQXCgSoapDataExtended()}, u); }},
      {"ChangedPreferences", [&](GQXEProxy& p) { int u = 0; return p.ChangedPreferences(movedWire, u); }},
      {"ChangedPassword", [](GQXEProxy& p) { int u = 0; return p.ChangedPassword("", u); }},
  };
  for (const std::string& wrong : {std::string("wrong"), std::string(""), std::string("lock-secre")}) {
    ASSERT_EQ(SOAP_OK, Proxy(port)->UnlockSettings(wrong, unlocked));
    EXPECT_FALSE(unlocked) << wrong;
  }
  for (const Locked& call : locked) EXPECT_NE(SOAP_OK, call.call(*Proxy(port))) << call.name;
  // A locked user may still disable a hot folder, as the monitor offers it; nothing else changes.
  std::vector<GQXCSoap::GQXCgSoapDataExtendedDictEntry> edits(1);
  edits[0].mKey = id;
  definition.SetName(GString("renamed"));
  definition.SetActive(false);
  DataExtendedToSoap(definition, edits[0].mValue);
  ASSERT_EQ(SOAP_OK, Proxy(port)->EditHotFolders(edits, unused));
  EXPECT_GE(log.WaitFor("Monitor UpdateHotFolders " + id + " first inactive"), 0);

  // The right password unlocks this user: the marker keeps the SMTP password, the move is made.
  ASSERT_EQ(SOAP_OK, Proxy(port)->UnlockSettings("lock-secret", unlocked));
  EXPECT_TRUE(unlocked);
  ASSERT_EQ(SOAP_OK, Proxy(port)->ChangedPreferences(movedWire, unused));
  EXPECT_GE(log.WaitFor("Logger ChangeFolder " + Native("newlogs")), 0);
  ASSERT_EQ(SOAP_OK, Proxy(port)->InitializedPreferencesView(unused));
  // A wrong password locks the user again.
  ASSERT_EQ(SOAP_OK, Proxy(port)->UnlockSettings("nope", unlocked));
  EXPECT_FALSE(unlocked);
  EXPECT_NE(SOAP_OK, Proxy(port)->RemoveHotFolders({"gone"}, unused));
  std::string report;
  ASSERT_EQ(SOAP_OK, Proxy(port)->GetSupportInfo(report));

  Quit(port, *program);
  int pushes = 0;
  for (const std::string& call : log.Calls()) {
    EXPECT_EQ(std::string::npos, call.find("secret")) << call;
    EXPECT_EQ(std::string::npos, call.find("renamed")) << call;
    EXPECT_NE("FIM RemoveJobFolders gone", call);
    if (call == "Monitor SetPreferences smtp user mailer password " + marker) ++pushes;
  }
  EXPECT_EQ(2, pushes) << "the SMTP password was kept through the marker";
  EXPECT_EQ(std::string::npos, report.find("secret"));
  for (const char* secret : {"mail-secret", "lock-secret"})
    EXPECT_TRUE(FilesHolding(getenv("QX_ROOT"), secret).empty()) << secret;
}

namespace {

// The folder input monitor's report of one file, as a flood of them names files that are not there.
int ReportMissingFile(GQXEProxy& proxy, int n, std::string& fault) {
  GQXCSoap::GQXCgSoapFileUpdates update;
  update.mUID = "nowhere";
  update.mNewFiles.push_back("/nonexistent/in/" + std::to_string(n) + ".pdf");
  int unused = 0;
  const int result = proxy.NotifyChangedFolders({update}, unused);
  const GBuffer text = GQXCSoapText::FaultText(&proxy).ToUTF8();
  fault.assign(text.Length() == 0 ? "" : text.CStr(), static_cast<size_t>(text.Length()));
  return result;
}

}  // namespace

// While the main loop is held up by a peer, one caller's calls are taken up to its share of the
// activation queue and then answered with the busy fault: nothing it sends is taken without being
// queued, the engine's memory stays near its level, and once the loop runs again it takes calls.
TEST_F(EngineProcessTest, ACallerOfAStalledEngineIsToldItIsBusyPastItsShareAndTheMemoryStaysNearItsLevel) {
  CallLog log;
  SlowFolderInputMonitor fim(log);
  fim.holdSeconds = 120;
  SoapLoopbackServer<SlowFolderInputMonitor> fimServer(fim);
  std::unique_ptr<ChildProgram> program;
  const int port = StartedEngine(program);
  ASSERT_GT(port, 0);
  PushRunningServices(port, {{"FolderInputMonitor", "", fimServer.Port()}});
  // The level before: the engine has served calls and run their requests.
  {
    auto proxy = Proxy(port);
    std::string fault;
    for (int n = 0; n < 200; ++n) ASSERT_EQ(SOAP_OK, ReportMissingFile(*proxy, n, fault)) << fault;
  }
  int unused = 0;
  ASSERT_EQ(SOAP_OK, Proxy(port)->RemoveHotFolders({"first"}, unused));
  for (int i = 0; i < 200 && !fim.called; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fim.called);
  // The loop is held by dumps: each asks the held folder input monitor for its part of the report
  // and waits for it up to its bound. The last dump's file shows whether the loop got through them
  // during the flood, which queues behind them.
  constexpr int kDumps = 10;
  for (int i = 0; i < kDumps; ++i) {
    const std::string dump = "dump" + std::to_string(i);
    MakeFolder(dump);
    ASSERT_EQ(SOAP_OK, Proxy(port)->DumpDebugInfo(Native(dump), GQXCSoap::GQXCTriState(1), unused));
  }
  const long before = ResidentKiB(program->GetPid());
  ASSERT_GT(before, 0);

  const int share = static_cast<int>(GQXCActivationQueue::kCallerLimit);
  const int calls = share + 2000;
  std::atomic<int> next{0}, taken{0}, busy{0}, other{0};
  std::mutex faultLock;
  std::string otherFault;
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t)
    senders.emplace_back([&] {
      auto proxy = Proxy(port);
      std::string fault;
      for (int n = next++; n < calls; n = next++) {
        if (ReportMissingFile(*proxy, n, fault) == SOAP_OK) {
          ++taken;
        } else if (fault.find("the server is busy") != std::string::npos) {
          ++busy;
        } else {
          ++other;
          std::lock_guard<std::mutex> hold(faultLock);
          otherFault = fault;
        }
      }
    });
  for (std::thread& sender : senders) sender.join();
  const bool held = !Exists("dump" + std::to_string(kDumps - 1) + "/SupportInfo.log");
  const bool timedOut = std::chrono::steady_clock::now() - fim.calledAt > std::chrono::seconds(25);
  const long after = ResidentKiB(program->GetPid());
  EXPECT_EQ(0, other.load()) << otherFault;
  EXPECT_EQ(calls, taken + busy + other);
  // On a machine so slow that the dumps ended during the flood the share cannot be told. Else the
  // loop must have been held throughout.
  ASSERT_TRUE(held || timedOut) << "the main loop ran during the flood: the test needs another way to hold it";
  if (held) {
    // The requests of RemoveHotFolders and the dumps waiting in the queue count too.
    EXPECT_LE(share - kDumps - 2, taken.load());
    EXPECT_GE(share, taken.load());
    EXPECT_EQ(calls - taken, busy.load());
  }
  GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
  ASSERT_EQ(SOAP_OK, Proxy(port)->Ping(pong));
  EXPECT_EQ(GQXCSoap::eGQXCgSoapControl_Pong, pong);
#ifndef QX_ADDRESS_SANITIZER
  // The sanitizer keeps freed memory in quarantine: the bound is for the real program.
  EXPECT_LE(after, 2 * before) << "before " << before << " KiB";
#else
  (void)after;
#endif

  fim.released = true;
  auto proxy = Proxy(port);
  std::string fault;
  int result = SOAP_FAULT;
  for (int i = 0; i < 1200 && result != SOAP_OK; ++i) {
    result = ReportMissingFile(*proxy, calls, fault);
    if (result != SOAP_OK) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(SOAP_OK, result) << fault;
  // The flood's requests may still fill the share for a moment: the quit is told it is busy too.
  int quit = SOAP_FAULT;
  for (int i = 0; i < 600 && quit != SOAP_OK; ++i) {
    quit = Proxy(port)->Quit(unused);
    if (quit != SOAP_OK) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(SOAP_OK, quit);
  EXPECT_EQ(0, program->WaitForExit());
}
