// The watchdog's served operations and outgoing calls on loopback: the locator operations for a
// real component program, the running-services pushes, the quit order and SetPreferences.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapH.h"
#include "WatchdogTestSupport.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/system/GSystem.h"
#include "base/thread/GCriticalSectionLock.h"
#include "server/GQXCMainLoop.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCRunningService.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCServiceLocator.h"
#include "soap/frame/GQXLogProxy.h"
#include "soap/frame/GQXWProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/SilentListener.h"
#include "watchdog/GQXWGlobals.h"
#include "watchdog/GQXWPreferences.h"
#include "watchdog/GQXWProcessMonitor.h"
#include "watchdog/GQXWServiceLocator.h"
#include "watchdog/GQXWSoapCalls.h"

namespace {

using Calls = std::vector<std::string>;

class WatchdogServiceTest : public WatchdogTest {
 protected:
  void SetUp() override {
    WatchdogTest::SetUp();
    ASSERT_TRUE(Start());
  }

  std::unique_ptr<GQXWProxy> Watchdog() {
    auto proxy = std::make_unique<GQXWProxy>();
    proxy->SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mPort));
    return proxy;
  }

  // Waits until the peers have received that many calls, which the watchdog's outbox makes on
  // workers of their own.
  static bool CallsMade(const RecordingPeers& peers, size_t count) {
    for (int i = 0; i < 2000 && peers.Calls().size() < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Long enough for a call too many to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return peers.Calls().size() == count;
  }
  // The calls in an order of their own: peers are called side by side.
  static Calls Sorted(Calls calls) {
    std::sort(calls.begin(), calls.end());
    return calls;
  }

  // Waits until the condition holds (checked under the process lock); false after 20 s.
  template <class Condition>
  static bool Eventually(Condition condition) {
    for (int i = 0; i < 2000; ++i) {
      {
        GCriticalSectionLock hold(GetProcessCriticalSection());
        if (condition()) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // A registration names the caller's own process, which the entry then lasts as long as.
  static int Self() { return static_cast<int>(getpid()); }

  static bool IsRegistered(const char* service) {
    return GetRunningServices()->Contains(GBuffer(service), GBuffer());
  }
};

TEST_F(WatchdogServiceTest, AComponentFindsItsPortRegistersAndIsFound) {
  StartRunner();
  auto logger = StartComponent("Logger");
  const int port = WaitForService("Logger");
  ASSERT_GT(port, 0);
  {
    GCriticalSectionLock hold(GetProcessCriticalSection());
    GQXCRunningService entry;
    ASSERT_TRUE(GetRunningServices()->Find(GBuffer("Logger"), GBuffer(), entry));
    EXPECT_GT(entry.mProcessID, 0);
    EXPECT_TRUE(entry.mIPAddress == GString("127.0.0.1"));
    // The session file remembers the port, so that a restarted logger asks for it first.
    EXPECT_TRUE(GPrefs::GetValueAt(GQXWPreferences::kSessionLevel, GBuffer("ServiceLocations"),
                                   GBuffer("Logger PortNumber")) == GString(port));
  }
  auto watchdog = Watchdog();
  GQXCSoap::GQXWgSoapGetConnectLocation connect;
  ASSERT_EQ(SOAP_OK, watchdog->GetConnectLocation("Logger", "", connect));
  EXPECT_EQ("127.0.0.1", connect.mIPAddress);
  EXPECT_EQ(port, connect.mPortNumber);
  GQXCSoap::GQXWgSoapGetPossibleListenLocations possible;
  ASSERT_EQ(SOAP_OK, watchdog->GetPossibleListenLocations("Logger", "", possible));
  EXPECT_EQ("127.0.0.1", possible.mIPAddress);
  EXPECT_EQ(port, possible.mPortNumber);
  EXPECT_NE(std::string::npos, possible.mPortNumberRange.find(std::to_string(port)));
  // A service nobody knows gets nothing, and the call itself succeeds.
  ASSERT_EQ(SOAP_OK, watchdog->GetPossibleListenLocations("Nobody", "", possible));
  EXPECT_EQ("", possible.mIPAddress);
  EXPECT_EQ(0, possible.mPortNumber);
  EXPECT_EQ("", possible.mPortNumberRange);

  GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
  ASSERT_EQ(SOAP_OK, watchdog->Ping(pong));
  EXPECT_EQ(GQXCSoap::eGQXCgSoapControl_Pong, pong);
  GQXCSoap::GQXWgSoapIsRunningAsLoginItem login;
  ASSERT_EQ(SOAP_OK, watchdog->IsRunningAsLoginItem(login));
  EXPECT_FALSE(login.mRunningAsLoginItem);
  GString user;
  GSystem::GetUserName(user);
  EXPECT_TRUE(GString::FromUTF8(login.mLogInUser.c_str()) == user);

  // The logger's own quit ends with ServiceStopped, which takes it out of the table.
  GQXLogProxy proxy;
  proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
  int unused = 0;
  ASSERT_EQ(SOAP_OK, proxy.Quit(unused));
  EXPECT_EQ(0, logger->WaitForExit());
  EXPECT_TRUE(Eventually([] { return !IsRegistered("Logger"); }));
  // A peer is no longer sent to its old port, which anyone may hold now; the logger itself still
  // asks for that port first when it starts again.
  ASSERT_EQ(SOAP_OK, watchdog->GetConnectLocation("Logger", "", connect));
  EXPECT_EQ(0, connect.mPortNumber);
  EXPECT_EQ("", connect.mIPAddress);
  ASSERT_EQ(SOAP_OK, watchdog->GetPossibleListenLocations("Logger", "", possible));
  EXPECT_EQ(port, possible.mPortNumber);
}

TEST_F(WatchdogServiceTest, EveryComponentReceivesTheTableWhenItChanges) {
  StartRunner();
  auto logger = StartComponent("Logger");
  auto cleaner = StartComponent("Cleaner");
  const int loggerPort = WaitForService("Logger");
  // The logger learns of the cleaner through the push; its dump lists what it knows.
  TempFolder dumps;
  bool known = false;
  for (int i = 0; i < 100 && !known; ++i) {
    GQXLogProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", loggerPort));
    int unused = 0;
    ASSERT_EQ(SOAP_OK, proxy.DumpDebugInfo(dumps.Path(), GQXCSoap::eGQXCTriState_Latent, unused));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    known = ReadFile(dumps.File("FakeComponentStatusInfo.log"))
                .find("Running services:\r\n\tWatchDog\r\n\tCleaner\r\n\tLogger\r\n") != std::string::npos;
  }
  EXPECT_TRUE(known) << ReadFile(dumps.File("FakeComponentStatusInfo.log"));
}

TEST_F(WatchdogServiceTest, PushesGoToEveryComponentPastAFailure) {
  RecordingPeers peers;
  for (const char* name : {"LibProcessManager", "Cleaner", "Logger", "FolderInputMonitor"}) peers.Add(name);
  peers.Add("Engine", "", true);
  peers.Add("LibProcessor", "p1");
  peers.Add("Monitor", "m1");
  {
    GCriticalSectionLock hold(GetProcessCriticalSection());
    GQXWServiceLocator::SendServiceStatusUpdates();
  }
  EXPECT_TRUE(CallsMade(peers, 7));
  EXPECT_EQ(Sorted({"Engine UpdateRunningServices", "Logger UpdateRunningServices",
                    "FolderInputMonitor UpdateRunningServices", "Cleaner UpdateRunningServices",
                    "Monitor:m1 UpdateRunningServices", "LibProcessManager UpdateRunningServices",
                    "LibProcessor:p1 UpdateRunningServices"}),
            Sorted(peers.Calls()));
}

TEST_F(WatchdogServiceTest, ListeningAgainReplacesTheEntryAndPushesAgain) {
  RecordingPeers peers;
  const int port = peers.Add("Logger");
  GQXCServiceLocator* locator = GetServiceLocator();
  ChildProgram first({"/bin/sleep", "60"});
  {
    GCriticalSectionLock hold(GetProcessCriticalSection());
    locator->SetListenLocation(GBuffer("Logger"), GBuffer(), GString("127.0.0.1"), port, first.GetPid());
  }
  // A push still waiting when the next is posted is replaced by it.
  ASSERT_TRUE(CallsMade(peers, 1));
  {
    GCriticalSectionLock hold(GetProcessCriticalSection());
    locator->SetListenLocation(GBuffer("Logger"), GBuffer(), GString("127.0.0.1"), port, Self());
    GQXCRunningService entry;
    ASSERT_TRUE(GetRunningServices()->Find(GBuffer("Logger"), GBuffer(), entry));
    EXPECT_EQ(Self(), entry.mProcessID);
    // A stopped service leaves the table; the push goes to those left.
    locator->ServiceStopped(GBuffer("Logger"), GBuffer());
    EXPECT_FALSE(IsRegistered("Logger"));
  }
  EXPECT_TRUE(CallsMade(peers, 2));
  EXPECT_EQ((Calls{"Logger UpdateRunningServices", "Logger UpdateRunningServices"}), peers.Calls());
}

TEST_F(WatchdogServiceTest, QuitGoesToEveryRunningComponent) {
  const struct {
    std::vector<std::string> running;
    Calls quits;
  } cases[] = {
      {{"Logger", "LibProcessManager", "FolderInputMonitor", "Cleaner", "Engine"},
       {"Engine Quit", "Cleaner Quit", "FolderInputMonitor Quit", "LibProcessor:p1 Quit", "LibProcessManager Quit",
        "Logger Quit"}},
      // A component that is gone is not called; the others keep their order.
      {{"Logger", "Engine", "LibProcessManager"},
       {"Engine Quit", "LibProcessor:p1 Quit", "LibProcessManager Quit", "Logger Quit"}},
  };
  for (const auto& each : cases) {
    {
      GCriticalSectionLock hold(GetProcessCriticalSection());
      SetRunningServices(new GQXCRunningServices);
    }
    RecordingPeers peers;
    for (const std::string& name : each.running) peers.Add(name, "", name == "Cleaner");
    peers.Add("LibProcessor", "p1");
    peers.Add("Monitor", "m1");
    {
      GCriticalSectionLock hold(GetProcessCriticalSection());
      SendQuitMessagesToAllComponents();
    }
    EXPECT_TRUE(CallsMade(peers, each.quits.size()));
    // The monitors are not asked to quit.
    EXPECT_EQ(Sorted(each.quits), Sorted(peers.Calls()));
  }
}

TEST_F(WatchdogServiceTest, MonitorsAreToldTheStatusAndAnUnknownStatusGoesAsRunning) {
  RecordingPeers peers;
  peers.Add("Monitor", "m1");
  GTable<int32_t> ids;
  ids.Append(40720401);
  ids.Append(40720408);
  const struct {
    int status;
    int type;
    std::vector<int> sent;
  } cases[] = {{3, 1, {3, 1, 40720401, 40720408}}, {9, 0, {1, 0, 40720401, 40720408}}, {0, 5, {0, 1, 40720401, 40720408}}};
  for (const auto& each : cases) {
    {
      GCriticalSectionLock hold(GetProcessCriticalSection());
      SendWatchdogStatusUpdatesToMonitors(each.status, each.type, ids);
    }
    for (int i = 0; i < 2000 && peers.LastStatus() != each.sent; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(each.sent, peers.LastStatus()) << each.status;
  }
}

// A monitor that takes connections and never answers (a program of an allowed caller, a monitor
// that hangs) is set aside at its first call and leaves the table after a minute; one that answers
// stays.
TEST_F(WatchdogServiceTest, AMonitorThatDoesNotAnswerForAMinuteLeavesTheTable) {
  StartRunner();
  RecordingPeers peers;
  peers.Add("Monitor", "answers");
  // Listens, and never takes a connection: every call waits for its time-out.
  SilentListener silent;
  ASSERT_GT(silent.Port(), 0);
  {
    GCriticalSectionLock hold(GetProcessCriticalSection());
    GetServiceLocator()->SetListenLocation(GBuffer("Monitor"), GBuffer("silent"), GString("127.0.0.1"),
                                           silent.Port(), Self());
  }
  const auto registered = std::chrono::steady_clock::now();
  bool gone = false;
  while (!gone && std::chrono::steady_clock::now() - registered < std::chrono::seconds(120)) {
    {
      GCriticalSectionLock hold(GetProcessCriticalSection());
      gone = !GetRunningServices()->Contains(GBuffer("Monitor"), GBuffer("silent"));
    }
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - registered).count();
  EXPECT_TRUE(gone);
  EXPECT_GE(seconds, kGQXWSilentMonitorSeconds - 1.0);
  GCriticalSectionLock hold(GetProcessCriticalSection());
  EXPECT_TRUE(GetRunningServices()->Contains(GBuffer("Monitor"), GBuffer("answers")));
}

TEST_F(WatchdogServiceTest, SetPreferencesStoresTheLanguagesAndTellsTheMonitors) {
  // The runner's start takes the table from the session file; the monitors come afterwards.
  StartRunner();
  RecordingPeers peers;
  peers.Add("Monitor", "m1", true);
  peers.Add("Monitor", "m2");
  GQXCSoap::GQXCgSoapWatchDogPreferences prefs;
  prefs.mSender = "alice";
  prefs.mUserLanguage = "deDE";
  prefs.mEngineLanguage = "frFR";
  prefs.mNumberOfConcurrentFilesToProcess = 7;
  // A monitor that comes up is greeted with the number; only what follows counts.
  ASSERT_TRUE(Eventually([&] { return peers.CallsWith("UpdateConcurrentFiles").size() == 2; }));
  const size_t before = 2;
  int unused = 0;
  ASSERT_EQ(SOAP_OK, Watchdog()->SetPreferences(prefs, unused));
  // The failing monitor did not keep the other from being told.
  EXPECT_TRUE(Eventually([&] { return peers.CallsWith("UpdateConcurrentFiles").size() == before + 2; }));
  EXPECT_EQ(7, peers.LastConcurrentFiles());
  GCriticalSectionLock hold(GetProcessCriticalSection());
  EXPECT_EQ("deDE", SystemValue("UserLanguages", "alice"));
  EXPECT_EQ("frFR", SystemValue("General", "Language"));
  EXPECT_EQ("7", SystemValue("ProcessMonitoring", "NumberOfLibProcessors"));
  EXPECT_EQ(7, GetNumberOfLibProcessors());
  // Saved at once.
  const std::string file = ReadFile(SystemPrefsPath());
  std::string wide;
  for (char c : std::string("frFR")) wide += std::string(1, c) + '\0';
  EXPECT_NE(std::string::npos, file.find(wide));
}

TEST_F(WatchdogServiceTest, BadRequestsGetAFaultAndChangeNothing) {
  StartRunner();
  int unused = 0;
  for (const char* address : {"10.1.2.3", "0.0.0.0", "localhost", "127.0.0.2", ""})
    EXPECT_NE(SOAP_OK, Watchdog()->SetListenLocation("Logger", "", address, 50400, Self(), unused)) << address;
  for (int port : {0, -1, 65536, 70000}) {
    EXPECT_NE(SOAP_OK, Watchdog()->SetListenLocation("Logger", "", "127.0.0.1", port, Self(), unused)) << port;
    EXPECT_NE(SOAP_OK, Watchdog()->ServiceStarted("Logger", "", port, unused)) << port;
  }
  TempFolder folder;
  EXPECT_NE(SOAP_OK, Watchdog()->DumpDebugInfo("relative/folder", GQXCSoap::eGQXCTriState_Latent, unused));
  EXPECT_NE(SOAP_OK, Watchdog()->DumpDebugInfo(folder.File("missing"), GQXCSoap::eGQXCTriState_Latent, unused));
  // A good one afterwards is taken.
  ASSERT_EQ(SOAP_OK, Watchdog()->SetListenLocation("Logger", "", "127.0.0.1", 50400, Self(), unused));
  EXPECT_TRUE(Eventually([] { return IsRegistered("Logger"); }));
  GCriticalSectionLock hold(GetProcessCriticalSection());
  EXPECT_EQ(1, GetRunningServices()->GetServices().Count() - (IsRegistered("WatchDog") ? 1 : 0));
}

// An entry belongs to the user that registered it: another user can neither move it to a port of
// its own nor announce or remove it; root can.
TEST_F(WatchdogServiceTest, AnEntryIsChangedOnlyByTheUserThatRegisteredItOrRoot) {
  GQXWServiceLocator* locator = GetWatchdogServiceLocator();
  ASSERT_NE(nullptr, locator);
  const GBuffer logger("Logger");
  const GBuffer none;
  GCriticalSectionLock hold(GetProcessCriticalSection());
  auto entry = [&] {
    GQXCRunningService found;
    found.mProcessID = -7;
    found.mCurrentPort = -7;
    GetRunningServices()->Find(logger, none, found);
    return found;
  };
  ASSERT_TRUE(locator->SetListenLocationFor(1001, logger, none, GString("127.0.0.1"), 50401, Self()));
  EXPECT_EQ(1001, entry().mUserID);
  EXPECT_FALSE(locator->SetListenLocationFor(1002, logger, none, GString("127.0.0.1"), 50402, Self()));
  EXPECT_FALSE(locator->ServiceStartedFor(1002, logger, none, 50402));
  EXPECT_FALSE(locator->ServiceStoppedFor(1002, logger, none));
  EXPECT_FALSE(locator->ServiceStoppedFor(-1, logger, none));
  EXPECT_EQ(50401, entry().mCurrentPort);
  // Its own user replaces it; root takes it over and then owns it.
  EXPECT_TRUE(locator->SetListenLocationFor(1001, logger, none, GString("127.0.0.1"), 50403, Self()));
  EXPECT_EQ(50403, entry().mCurrentPort);
  EXPECT_TRUE(locator->SetListenLocationFor(0, logger, none, GString("127.0.0.1"), 50404, Self()));
  EXPECT_EQ(0, entry().mUserID);
  EXPECT_FALSE(locator->ServiceStoppedFor(1001, logger, none));
  EXPECT_TRUE(locator->ServiceStoppedFor(0, logger, none));
  EXPECT_EQ(-7, entry().mCurrentPort);
  // A name nobody holds is free to any user.
  EXPECT_TRUE(locator->SetListenLocationFor(1002, logger, none, GString("127.0.0.1"), 50405, Self()));
  EXPECT_TRUE(locator->ServiceStoppedFor(1002, logger, none));
  // An entry of unknown user, as an older watchdog kept it, is the watchdog's own user's.
  GQXCRunningService kept;
  kept.mProcessID = 16;
  kept.mCurrentPort = 50406;
  kept.mIPAddress = GString("127.0.0.1");
  GetRunningServices()->Set(logger, none, kept);
  const long own = locator->GetOwnUser();
  EXPECT_TRUE(locator->MayChangeEntry(logger, none, own));
  EXPECT_FALSE(locator->MayChangeEntry(logger, none, own + 1));
}

// Every change rewrites the session file and pushes the table to every process, so the locator
// keeps only bounded entries of this system's services, whoever asks.
TEST_F(WatchdogServiceTest, TheLocatorKeepsOnlyBoundedEntriesOfItsOwnServices) {
  StartRunner();
  int unused = 0;
  const std::string huge(10 * 1024 * 1024, 'x');
  const struct {
    std::string service;
    std::string instance;
  } refused[] = {{huge, ""}, {"NoSuchService", ""}, {"Monitor", huge},
                 {"Monitor", std::string(65, 'a')}, {"Monitor", "a\nLogger PortNumber=1"}, {"Monitor", "a=b"}};
  for (const auto& entry : refused) {
    EXPECT_NE(SOAP_OK, Watchdog()->SetListenLocation(entry.service, entry.instance, "127.0.0.1", 50150, Self(), unused))
        << entry.service.substr(0, 20) << " " << entry.instance.substr(0, 20);
    EXPECT_NE(SOAP_OK, Watchdog()->ServiceStarted(entry.service, entry.instance, 50150, unused));
  }
  ASSERT_EQ(SOAP_OK, Watchdog()->SetListenLocation("Monitor", "jane.doe-2", "127.0.0.1", 50150, Self(), unused));
  ASSERT_TRUE(Eventually([] { return GetRunningServices()->Contains(GBuffer("Monitor"), GBuffer("jane.doe-2")); }));

  GQXWServiceLocator* locator = GetWatchdogServiceLocator();
  GCriticalSectionLock hold(GetProcessCriticalSection());
  // Root too is held to the bounds; once the table is full only entries it has are changed.
  EXPECT_FALSE(locator->SetListenLocationFor(0, GBuffer("Monitor"), GBuffer(std::string(65, 'a').c_str()),
                                             GString("127.0.0.1"), 50151, 13));
  for (int i = GetRunningServices()->GetServices().Count(); i < GQXWServiceLocator::kMaxEntries; ++i) {
    GQXCRunningService filler;
    filler.mProcessID = 100 + i;
    GetRunningServices()->Set(GBuffer("LibProcessor"), GBuffer((std::string("x") + std::to_string(i)).c_str()),
                              filler);
  }
  EXPECT_FALSE(locator->MayChangeEntry(GBuffer("Monitor"), GBuffer("newcomer"), locator->GetOwnUser()));
  EXPECT_TRUE(locator->MayChangeEntry(GBuffer("Monitor"), GBuffer("jane.doe-2"), locator->GetOwnUser()));
}

// While the main thread holds the process lock (a restart pass, a quit), the locator's changes are
// queued and answered at once; they are made once the lock is free.
TEST_F(WatchdogServiceTest, LocatorChangesAreAnsweredAtOnceWhileTheMainLockIsHeld) {
  StartRunner();
  int unused = 0;
  {
    GCriticalSectionLock hold(GetProcessCriticalSection());
    auto proxy = Watchdog();
    // Well below the served call's idle limit: an answer that waits for the lock fails here.
    proxy->recv_timeout = proxy->send_timeout = 5;
    EXPECT_EQ(SOAP_OK, proxy->SetListenLocation("Logger", "", "127.0.0.1", 50400, Self(), unused));
    EXPECT_EQ(SOAP_OK, proxy->ServiceStarted("Logger", "", 50400, unused));
    EXPECT_FALSE(IsRegistered("Logger"));
  }
  EXPECT_TRUE(Eventually([] { return IsRegistered("Logger"); }));
}

// Over the wire the entry records the user of the connection's peer: here the test's own.
TEST_F(WatchdogServiceTest, ARegistrationRecordsTheCallersUser) {
  StartRunner();
  int unused = 0;
  ASSERT_EQ(SOAP_OK, Watchdog()->SetListenLocation("Logger", "", "127.0.0.1", 50400, Self(), unused));
  ASSERT_TRUE(Eventually([] { return IsRegistered("Logger"); }));
  GCriticalSectionLock hold(GetProcessCriticalSection());
  GQXCRunningService entry;
  ASSERT_TRUE(GetRunningServices()->Find(GBuffer("Logger"), GBuffer(), entry));
  EXPECT_EQ(static_cast<long>(geteuid()), entry.mUserID);
}

// DumpDebugInfo calls every running component; one that never answers holds up that call alone:
// meanwhile the watchdog answers, and restarts a component that was killed.
TEST_F(WatchdogServiceTest, AComponentThatHangsInTheDumpHoldsUpNothingElse) {
  const GBuffer startup("StartupPreferences");
  for (const char* row : {"QuarrixServerCustomInit", "QuarrixServerEngine", "QuarrixServerFolderInputMonitor",
                          "QuarrixServerLibProcessMgr", "QuarrixServerLibProcessor"}) {
    const std::string key = std::string(row) + " Start";
    GPrefs::SetString(GPrefs::kSystemLevel, startup, GBuffer(key.c_str()), GString("false"));
  }
  GPrefs::SetString(GPrefs::kSystemLevel, startup, GBuffer("QuarrixServerLibProcessor Start VC"), GString("false"));
  GPrefs::SetString(GPrefs::kSystemLevel, GBuffer("ProcessMonitoring"), GBuffer("NumberOfLibProcessors"), GString("1"));
  GPrefs::SetString(GPrefs::kSystemLevel, startup, GBuffer("QuarrixServerLibProcessor Start p1"), GString("false"));
  const std::string watchdog = " -w " + std::to_string(mPort);
  const struct {
    const char* row;
    std::string arguments;
  } rows[] = {{"QuarrixServerLogger", "-n Logger -dump hang" + watchdog},
              {"QuarrixServerCleaner", "-n Cleaner" + watchdog}};
  for (const auto& row : rows) {
    GPrefs::SetString(GPrefs::kSystemLevel, startup, GBuffer((std::string(row.row) + " ApplicationPath").c_str()),
                      GString(QX_FAKE_COMPONENT));
    GPrefs::SetString(GPrefs::kSystemLevel, startup, GBuffer((std::string(row.row) + " ExtraArguments").c_str()),
                      GString(row.arguments.c_str()));
  }
  UseFreePorts("Logger");
  UseFreePorts("Cleaner");
  StartRunner();
  ASSERT_GT(WaitForService("Logger"), 0);
  ASSERT_GT(WaitForService("Cleaner"), 0);
  auto pidOf = [](const char* service) {
    GCriticalSectionLock hold(GetProcessCriticalSection());
    GQXCRunningService entry;
    return GetRunningServices()->Find(GBuffer(service), GBuffer(), entry) ? entry.mProcessID : -1;
  };
  const int logger = pidOf("Logger");
  const int cleaner = pidOf("Cleaner");

  TempFolder folder;
  std::atomic<bool> dumped{false};
  std::thread dump([&] {
    int unused = 0;
    Watchdog()->DumpDebugInfo(folder.Path(), GQXCSoap::eGQXCTriState_Latent, unused);
    dumped = true;
  });
  // The relay has reached the logger once the cleaner, called before it, has its dump.
  for (int i = 0; i < 2000 && ReadFile(folder.File("FakeComponentStatusInfo.log")).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(0, kill(cleaner, SIGKILL));
  const bool restarted = Eventually([&] {
    GQXCRunningService entry;
    return GetRunningServices()->Find(GBuffer("Cleaner"), GBuffer(), entry) && entry.mProcessID != cleaner;
  });
  GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
  EXPECT_EQ(SOAP_OK, Watchdog()->Ping(pong));
  GQXCSoap::GQXWgSoapGetConnectLocation connect;
  EXPECT_EQ(SOAP_OK, Watchdog()->GetConnectLocation("Cleaner", "", connect));
  const bool stillPending = !dumped;
  // The hung logger ends, and with it the pending call.
  kill(logger, SIGKILL);
  dump.join();
  EXPECT_TRUE(restarted);
  EXPECT_TRUE(stillPending);
}

TEST_F(WatchdogServiceTest, QuitAsksTheComponentsToQuitAndEndsTheLoopOnceNoneIsLeft) {
  StartRunner();
  auto logger = StartComponent("Logger");
  auto cleaner = StartComponent("Cleaner");
  int unused = 0;
  ASSERT_EQ(SOAP_OK, Watchdog()->Quit(false, unused));
  EXPECT_EQ(0, logger->WaitForExit());
  EXPECT_EQ(0, cleaner->WaitForExit());
  // The watchdog ends its loop by itself once nothing it watches is left.
  bool ended = false;
  for (int i = 0; i < 2000 && !ended; ++i) {
    ended = *mLoopEnded;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(ended);
}

TEST_F(WatchdogServiceTest, AServiceThatStopsWhileTheWatchdogQuitsLeavesWithoutAPush) {
  StartRunner();
  RecordingPeers peers;
  peers.Add("Logger");
  peers.Add("Engine");
  {
    GCriticalSectionLock hold(GetProcessCriticalSection());
    GetProcessMonitor()->Quit();
  }
  EXPECT_TRUE(CallsMade(peers, 2));
  EXPECT_EQ(Sorted({"Engine Quit", "Logger Quit"}), Sorted(peers.Calls()));
  {
    GCriticalSectionLock hold(GetProcessCriticalSection());
    GetServiceLocator()->ServiceStopped(GBuffer("Engine"), GBuffer());
    EXPECT_FALSE(IsRegistered("Engine"));
  }
  EXPECT_TRUE(CallsMade(peers, 2));
  EXPECT_EQ(Sorted({"Engine Quit", "Logger Quit"}), Sorted(peers.Calls()));
}

TEST_F(WatchdogServiceTest, DumpDebugInfoWritesTheStatusIntoTheGivenFolder) {
  StartRunner();
  TempFolder folder;
  int unused = 0;
  ASSERT_EQ(SOAP_OK, Watchdog()->DumpDebugInfo(folder.Path(), GQXCSoap::eGQXCTriState_Latent, unused));
  ASSERT_EQ(SOAP_OK, Watchdog()->DumpDebugInfo(folder.Path(), static_cast<GQXCSoap::GQXCTriState>(7), unused));
  // Answered at once: the reports are there when the calls return.
  EXPECT_EQ(2u, CountOf(ReadFile(folder.File("WatchdogStatusInfo.log")), "GQXWDumpDebugInfo - "));
}

}  // namespace
