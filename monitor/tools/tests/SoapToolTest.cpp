// The SOAP tool against fake peers on loopback: its calls and lines, the registry, the callback
// service with its tick and the parked notifications.
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "FakePeers.h"
#include "GQXCSoapH.h"
#include "MonitorTestSupport.h"
#include "soap/wire/testing/SoapLoopback.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/system/GSystem.h"
#include "common/job/GQXCJobData.h"
#include "common/settings/GQXCPreferences.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTHistoryMgrTool.h"
#include "monitor/tools/GQXMTHistoryStore.h"
#include "monitor/tools/GQXMTHotFolderMgrToolBase.h"
#include "monitor/tools/GQXMTPrefsMgrToolBase.h"
#include "monitor/tools/GQXMTProgressMgrTool.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTToolRegistry.h"
#include "monitor/tools/GQXMTTools.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/convert/GQXCSettingsConverters.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXMUProxy.h"
#include "soap/frame/GQXCRunningService.h"
#include "soap/frame/GQXCRunningServices.h"
#include "base/signal/GLibrarySignals.h"
#include "base/thread/GCriticalSection.h"
#include "testing/FreePort.h"

namespace {

// RecordRequest goes into the activation queue as a plain function without captures, so it reaches
// the test's vector through this pointer. It does not check for null: a queued request has to run
// while the pointer is set.
std::vector<std::string>* gOrder = nullptr;
void RecordRequest() { gOrder->push_back("request"); }

int64_t gFakeNow = 0;
// Each reading jumps ahead by 1000, so a wait measured with this clock reaches its limit after
// some readings instead of in real time.
int64_t FakeClock() { return gFakeNow += 1000; }

// Drives the tool from both sides. Fake peers entered in the running-services table take the calls
// that go out and note them in mCalls, while proxies to the callback port play the programs that
// call in. What comes in is queued and takes effect at a later tick, so the tests wait for it with
// Pump or call Receive themselves.
class SoapToolTest : public MonitorToolsTest {
 protected:
  GQXMTSOAPTool& Soap() { return *GetMonitorTools()->mSOAPTool; }
  std::string User() {
    GString user;
    GSystem::GetUserName(user);
    return Utf8(user);
  }
  // Lists a peer in the running-services table under this process's id and an empty second key.
  // The tools react within the call: tests look at the recorded calls right after Enter, without
  // pumping.
  void Enter(const char* service, int port) {
    GQXCRunningService entry;
    entry.mProcessID = static_cast<int>(getpid());
    entry.mCurrentPort = port;
    entry.mIPAddress = GString("127.0.0.1");
    GetRunningServices()->Set(GBuffer(service), GBuffer(), entry);
  }
  // Starts the callback service on free ports against the fake watchdog.
  int StartCallbacks() {
    std::string range = std::to_string(FreePort()) + "," + std::to_string(FreePort());
    GPrefs::SetString(GPrefs::kUserLevel, GBuffer("ServiceLocations"), GBuffer("Monitor PortRange"),
                      GString(range.c_str()));
    // With the bits unset StartServer returns without starting anything, and the wait for a port
    // below would fail.
    Soap().SetStartupBits(1);
    Soap().StartServer();
    // This is an EXPECT because the fatal ASSERT macros need a function that returns void. Callers
    // therefore assert for themselves that the returned port is above zero.
    EXPECT_TRUE(Pump([&] { return Soap().GetServerPort() > 0; }));
    return Soap().GetServerPort();
  }
  std::unique_ptr<GQXMUProxy> Monitor(int port) {
    auto proxy = std::make_unique<GQXMUProxy>();
    proxy->SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
    return proxy;
  }
  // The peers get the address of this record. As a fixture member it outlives them, since they are
  // locals of the test bodies.
  PeerCalls mCalls;
};

TEST_F(SoapToolTest, UpdatePreferencesReachesTheWatchdogWhenTheEngineIsDown) {
  FakePeer<FakeWatchdog> watchdog(std::make_shared<FakeWatchdog>(&mCalls), mWatchdogPort);
  ASSERT_EQ(mWatchdogPort, watchdog.Port());
  GQXCPreferences preferences;
  preferences.SetLanguage(GString("deDE"));
  // No engine is entered, so the result is false although the watchdog takes the change: the
  // return value does not report the watchdog's success. The language passed as an argument
  // precedes the one from the preferences in the recorded call.
  EXPECT_FALSE(Soap().UpdatePreferences(preferences, 3, GString("enUS")));
  EXPECT_TRUE(mCalls.Has("SetPreferences " + User() + ",enUS,deDE,3"));
  EXPECT_TRUE(mLines.Contains(" GQXMTSOAPTool::UpdatePreferences failed (engine)."));
  EXPECT_TRUE(mLines.Contains("<< GQXMTSOAPTool::UpdatePreferences (watch dog) succes >>"));
}

TEST_F(SoapToolTest, CallsSendWhatTheyAreGivenAndLogNoSecret) {
  FakePeer<FakeJobManager> jobs(std::make_shared<FakeJobManager>(&mCalls));
  FakePeer<FakeEngine> engine(std::make_shared<FakeEngine>(&mCalls));
  Enter("JobManager", jobs.Port());
  Enter("Engine", engine.Port());
  // Drops what was logged so far, so that the check for no lines speaks for Initialize(5) alone,
  // which is turned down without a word.
  mLines.Clear();
  EXPECT_FALSE(Soap().Initialize(5));
  EXPECT_TRUE(mLines.Lines().empty());

  GQXMTProgressMgrTool& progress = *GetMonitorTools()->mProgressMgrTool;
  progress.UpdateJobs({{11, GQXCJobData(GString("a"), 0, 0, -1, -1, -1, -1)},
                       {12, GQXCJobData(GString("b"), 0, 0, -1, -1, -1, -1)}});
  GTable<int> rows;
  // Rows 1 and 0 hold jobs 12 and 11. The ids must go out in the order of the given rows, hence
  // "StopJob 12 11" and not a sorted list.
  rows.Append(1);
  rows.Append(0);
  EXPECT_TRUE(progress.RemoveJobs(rows));
  EXPECT_TRUE(mCalls.Has("StopJob 12 11"));
  EXPECT_EQ(2, progress.GetRowCount()) << "rows leave when the job manager confirms";

  EXPECT_TRUE(Soap().ChangePassword(GString("s3cret-lock")));
  EXPECT_TRUE(mCalls.Has("ChangedPassword s3cret-lock"));
  EXPECT_TRUE(mLines.Contains("<< GQXMTSOAPTool::ChangePassword succes >>"));
  EXPECT_FALSE(mLines.Contains("s3cret"));

  // Filled beforehand, so that the check after the failed call proves the caller's text was left
  // as it was.
  GString language("kept");
  EXPECT_FALSE(Soap().GetServerLanguage(language));
  EXPECT_EQ("kept", Utf8(language));
  EXPECT_TRUE(mLines.Contains(" GQXMTSOAPTool::GetServerLanguage failed."));
}

TEST_F(SoapToolTest, HistoryRegistersWithTheLoggerOnceItRuns) {
  FakeLogger* fake = nullptr;
  auto service = std::make_shared<FakeLogger>(&mCalls, 120);
  fake = service.get();
  (void)fake;
  FakePeer<FakeLogger> logger(service);
  GQXMTHistoryMgrTool& history = *GetMonitorTools()->mHistoryMgrTool;
  // No logger is entered yet, so this makes no call. The use is remembered, and entering the
  // logger below sends the one subscription.
  history.StartUse();
  EXPECT_TRUE(mCalls.Get().empty());
  Enter("Logger", logger.Port());
  EXPECT_EQ((std::vector<std::string>{"Subscribe " + User()}), mCalls.Get());
  int state = -1;
  double fraction = -1;
  // Right after subscribing no entry has come in, so the fraction is 0.0; the start value of -1
  // shows that the call really set it.
  history.GetLoadState(state, fraction);
  EXPECT_EQ(GQXMTHistoryMgrTool::eRetrieving, state);
  EXPECT_EQ(0.0, fraction);
  // Uses are counted. This raises them from one to two without another subscription, the first
  // StopUse goes back to one and sends nothing, and the second reaches zero and unsubscribes.
  history.StartUse();
  history.StopUse();
  EXPECT_EQ(1u, mCalls.Get().size());
  history.StopUse();
  EXPECT_TRUE(mCalls.Has("Unsubscribe " + User()));
}

TEST_F(SoapToolTest, ProgressRegistersOnceTheEngineAndItsJobManagerRun) {
  FakePeer<FakeJobManager> jobs(std::make_shared<FakeJobManager>(&mCalls));
  FakePeer<FakeEngine> engine(std::make_shared<FakeEngine>(&mCalls));
  GetMonitorTools()->mProgressMgrTool->StartUse();
  // The engine program lists its own service before its job manager's.
  Enter("Engine", engine.Port());
  // An engine without its job manager is not enough to register; the use started above stays
  // pending until both are entered.
  EXPECT_FALSE(mLines.Contains("<< GQXMTSOAPTool::Initialize(eProgressMgr) >>"));
  Enter("JobManager", jobs.Port());
  // The whole list is compared, so a second registration or a stray call to either peer would fail
  // here too.
  EXPECT_EQ((std::vector<std::string>{"RegisterJobProgressView 10,1 " + User()}), mCalls.Get());
}

TEST_F(SoapToolTest, StartServerGivesUpOnASilentWatchdogWithinItsLimit) {
  Soap().StartServer();
  EXPECT_FALSE(mLines.Contains("StartServer")) << "the start-up bits are not set";
  Soap().SetStartupBits(1);
  // From here the tool reads the fake clock, so the second start runs through its limit for the
  // watchdog without the test waiting that long.
  Soap().SetClock(&FakeClock);
  Soap().StartServer();
  EXPECT_TRUE(mLines.Contains("<< StartServer: don't start the server: watchdog isn't running>>"));
  EXPECT_FALSE(Soap().IsServerStarted());
}

TEST_F(SoapToolTest, ATickRunsEveryQueuedCallbackAndParkedNotificationsComeNewestFirst) {
  FakePeer<FakeWatchdog> watchdog(std::make_shared<FakeWatchdog>(&mCalls), mWatchdogPort);
  const int port = StartCallbacks();
  ASSERT_GT(port, 0);
  EXPECT_TRUE(Pump([&] {
    return !GPrefs::GetValueAt(kMonitorSessionLevel, GBuffer("ServiceLocations"), GBuffer("Monitor PortNumber"))
                .IsEmpty();
  }));
  EXPECT_EQ(std::to_string(port), Utf8(GPrefs::GetValueAt(kMonitorSessionLevel, GBuffer("ServiceLocations"),
                                                          GBuffer("Monitor PortNumber"))));
  // The session file is written from the queue, which may run before the watchdog has the call.
  EXPECT_TRUE(Pump([&] { return mCalls.Has("SetListenLocation Monitor " + std::to_string(port)); }));

  // A name of this service under another namespace is not one of its operations.
  const std::string reply = RawExchange(port, SoapEnvelope("<GQXE:RemoveHotFolders></GQXE:RemoveHotFolders>"));
  // Client is the SOAP 1.1 fault code for a request that is itself at fault, as opposed to a
  // failure in the service.
  EXPECT_NE(std::string::npos, reply.find("SOAP-ENV:Client")) << reply;
  EXPECT_NE(std::string::npos, reply.find("Method 'GQXE:RemoveHotFolders' not implemented")) << reply;

  // A burst of status pushes is answered at once and applied all at the next tick, in order (a
  // tick that the machine's load stretched past its budget leaves the rest to the one after).
  const int burst = 21;
  for (int id = 1; id <= burst; ++id) {
    GQXCSoap::GQXCgSoapJobStatus status{};
    status.mJobID = static_cast<unsigned>(id);
    status.mJobName = "job" + std::to_string(id);
    status.mStatus = GQXCSoap::eGQXCJobStatus_Status_Accepted;
    int result = 0;
    // Each call gets its answer while its status is still waiting in the queue: no tick is run
    // inside this loop.
    ASSERT_EQ(SOAP_OK, Monitor(port)->UpdateJobStatus({status}, result));
  }
  GQXMTProgressMgrTool& progress = *GetMonitorTools()->mProgressMgrTool;
  // Still no rows, which shows that the service only queued the 21 statuses and left the table to
  // the tick.
  EXPECT_EQ(0, progress.GetRowCount());
  GEmptyMessage tick = false;
  // One tick normally empties the queue. The loop stops as soon as all 21 rows are there and gives
  // up after three ticks.
  for (int ticks = 0; ticks < 3 && progress.GetRowCount() < burst; ++ticks) Soap().Receive(kRepeaterSignal, tick);
  ASSERT_EQ(burst, progress.GetRowCount());
  // Jobs were sent as 1 to 21, so row 0 must hold job 1 and row 20 job 21.
  for (int row = 0; row < burst; ++row) EXPECT_EQ(row + 1, progress.GetJobID(row));

  // Two notifications raised while the lock is lent out: delivered after the tick's request,
  // the later one first.
  std::vector<std::string> order;
  gOrder = &order;
  // A recorder writes its label and the number of the notification, so Notify(1) on the first tool
  // shows up as "A 1".
  EventRecorder a(&order, "A");
  EventRecorder b(&order, "B");
  GQXMTToolBase& toolA = progress;
  GQXMTToolBase& toolB = *GetMonitorTools()->mHistoryMgrTool;
  toolA.Attach(&a);
  // The qualified name calls GSubject's own Attach even if the tool overrides it; the Detach at
  // the end is qualified to match.
  toolB.GSubject::Attach(&b);
  // Queued before the thread starts, so the request is already waiting when the first tick below
  // runs.
  GetActivationQueue()->Enqueue(MakeFunctionRequest(&RecordRequest).Release());
  std::atomic<bool> parked{false};
  // The test's thread holds the process lock except while a tick lends it out, so this thread
  // spins on TryEnter until a tick lets it in.
  std::thread other([&] {
    GCriticalSection& lock = GetGQXCGlobals().GetProcessLock();
    while (!lock.TryEnter()) std::this_thread::yield();
    toolA.Notify(1);
    toolB.Notify(2);
    // Raised after both notifications and before the lock is given back, so whoever enters the
    // lock next finds the flag set and the two notifications parked.
    parked = true;
    lock.Leave();
  });
  while (!parked) Soap().Receive(kRepeaterSignal, tick);
  other.join();
  // A was notified before B and still comes last, while the request that was in the queue precedes
  // both.
  EXPECT_EQ((std::vector<std::string>{"request", "B 2", "A 1"}), order);
  // The recorders and the vector they write to are locals, so they are detached and the global
  // pointer is cleared before the test body ends.
  toolA.Detach(&a);
  toolB.GSubject::Detach(&b);
  gOrder = nullptr;

  EXPECT_TRUE(Soap().StopServer());
}

TEST_F(SoapToolTest, HistoryEntriesLeaveOnlyWhenTheLoggerRemovesThem) {
  FakePeer<FakeWatchdog> watchdog(std::make_shared<FakeWatchdog>(&mCalls), mWatchdogPort);
  FakePeer<FakeLogger> logger(std::make_shared<FakeLogger>(&mCalls, 0));
  Enter("Logger", logger.Port());
  const int port = StartCallbacks();
  ASSERT_GT(port, 0);
  GQXMTHistoryMgrTool& history = *GetMonitorTools()->mHistoryMgrTool;

  GQXCSoap::GQXCgSoapLogHistory wire{};
  LogHistoryToSoap(MakeEntry(77, "a.pdf"), wire);
  int result = 0;
  // The test plays the logger here and pushes entry 77 through the callback service; it is shown
  // once a tick has applied it.
  ASSERT_EQ(SOAP_OK, Monitor(port)->AddLogs({wire}, result));
  ASSERT_TRUE(Pump([&] { return history.GetDisplayedCount() == 1; }));

  GTable<int> rows;
  rows.Append(0);
  // This asks the logger to remove the entry in row 0 and changes nothing locally, so one entry is
  // still displayed after the call.
  history.RemoveFromHistory(rows);
  EXPECT_TRUE(mCalls.Has("RemoveLog 77"));
  EXPECT_EQ(1, history.GetDisplayedCount());
  // The logger's confirmation is what removes the entry, from the displayed rows and from the
  // store behind them.
  ASSERT_EQ(SOAP_OK, Monitor(port)->RemoveLogs({77}, result));
  EXPECT_TRUE(Pump([&] { return history.GetDisplayedCount() == 0 && history.GetStore().GetEntryCount() == 0; }));
  EXPECT_TRUE(Soap().StopServer());
}

// What the preferences tool and the hot folder manager tool were handed, in order.
std::vector<std::string>* gSeamLog = nullptr;
// Without a log the text is dropped, so a recording tool may also be built or destroyed outside
// the span in which ToolSeamsTest sets the pointer.
void Record(const std::string& text) {
  if (gSeamLog != nullptr) gSeamLog->push_back(text);
}

// Stands in for the real preferences tool and writes one line for each thing it is handed. Its
// destructor writes one too, which makes the order of the teardown visible.
class RecordingPrefsTool : public GQXMTPrefsMgrToolBase {
 public:
  ~RecordingPrefsTool() override { Record("~Prefs"); }
  void ReadLocalSettings() override { Record("ReadLocalSettings"); }
  void ReceivePreferences(const GQXCPreferences& preferences) override {
    Record("Preferences " + Utf8(preferences.GetLanguage()));
  }
  // The password is written in full here, to prove that it reaches the tool unchanged while the
  // debug lines stay free of it.
  void ReceivePassword(const GString& password) override { Record("Password " + Utf8(password)); }
  void ReceiveConcurrentFiles(int count) override { Record("ConcurrentFiles " + std::to_string(count)); }
};

class RecordingHotFolderTool : public GQXMTHotFolderMgrToolBase {
 public:
  ~RecordingHotFolderTool() override { Record("~HotFolders"); }
  void RemoveHotFolderData(const GTable<GString>& hotFolderIDs) override {
    std::string text = "RemoveHotFolders";
    // Every id gets a space in front, so an empty id remains visible as a double space: hf1,
    // empty, hf1 gives "RemoveHotFolders hf1  hf1".
    for (const GString& id : hotFolderIDs) text += " " + Utf8(id);
    Record(text);
  }
  void UpdateHotFolders(const GQXMTHotFolderTable& hotFolders) override {
    std::string text = "UpdateHotFolders";
    for (const auto& each : hotFolders) text += " " + Utf8(each.first) + "=" + Utf8(each.second.GetName());
    Record(text);
  }
  void SetProcessControllerName(const GString& name) override { Record("ProcessController " + Utf8(name)); }
};

GQXMTPrefsMgrToolBase* MakeRecordingPrefsTool() { return new RecordingPrefsTool; }
GQXMTHotFolderMgrToolBase* MakeRecordingHotFolderTool() { return new RecordingHotFolderTool; }

// The container builds its preferences tool and hot folder manager tool from the factories.
class ToolSeamsTest : public SoapToolTest {
 protected:
  // The log and the factories have to be in place before the base SetUp, because that builds the
  // tools and already makes the preferences tool record ReadLocalSettings.
  void SetUp() override {
    gSeamLog = &mSeamLog;
    mPreviousPrefs = SetPrefsMgrToolFactory(&MakeRecordingPrefsTool);
    mPreviousHotFolders = SetHotFolderMgrToolFactory(&MakeRecordingHotFolderTool);
    SoapToolTest::SetUp();
  }
  // The base TearDown comes first, while the log is still set for destructors that record. After
  // that the previous factories return, so later tests do not get recording tools.
  void TearDown() override {
    SoapToolTest::TearDown();
    SetPrefsMgrToolFactory(mPreviousPrefs);
    SetHotFolderMgrToolFactory(mPreviousHotFolders);
    gSeamLog = nullptr;
  }
  std::vector<std::string> mSeamLog;
  GQXMTPrefsMgrToolFactory mPreviousPrefs = nullptr;
  GQXMTHotFolderMgrToolFactory mPreviousHotFolders = nullptr;
};

TEST_F(ToolSeamsTest, CallbacksReachThePreferencesAndHotFolderToolsAndThePasswordNoLog) {
  EXPECT_EQ((std::vector<std::string>{"ReadLocalSettings"}), mSeamLog) << "the last step of the start";
  GQXMTTools& tools = *GetMonitorTools();
  ASSERT_NE(nullptr, tools.mPrefsMgrTool);
  ASSERT_NE(nullptr, tools.mHotFolderMgrTool);
  EXPECT_EQ(tools.mPrefsMgrTool, tools.mToolRegistry->GetTool(GQXMTSOAPTool::ePreferences));

  // The preferences kind goes out once the engine runs.
  FakePeer<FakeEngine> engine(std::make_shared<FakeEngine>(&mCalls));
  // The fake engine is listening but not yet listed, so no call has gone out; it is the entry in
  // the table that triggers it.
  EXPECT_FALSE(mCalls.Has("InitializedPreferencesView"));
  Enter("Engine", engine.Port());
  EXPECT_TRUE(mCalls.Has("InitializedPreferencesView"));

  FakePeer<FakeWatchdog> watchdog(std::make_shared<FakeWatchdog>(&mCalls), mWatchdogPort);
  const int port = StartCallbacks();
  ASSERT_GT(port, 0);
  // Removes the ReadLocalSettings line of the start, so that the six calls below account for the
  // six lines waited for.
  mSeamLog.clear();
  int result = 0;
  // The empty id and the repeated one are sent on purpose: they must arrive at the tool neither
  // filtered nor merged.
  ASSERT_EQ(SOAP_OK, Monitor(port)->RemoveHotFolders({"hf1", "", "hf1"}, result));
  GQXCDataExtended definition;
  // The umlaut checks that a name outside ASCII survives the way to the wire and back.
  definition.SetName(GString::FromUTF8("Pr\u00fcfung"));
  definition.SetNrOfPendingFiles(4);
  GQXCSoap::GQXCgSoapDataExtendedDictEntry entry;
  entry.mKey = "hf3";
  DataExtendedToSoap(definition, entry.mValue);
  ASSERT_EQ(SOAP_OK, Monitor(port)->UpdateHotFolders({entry}, result));
  ASSERT_EQ(SOAP_OK, Monitor(port)->UpdateProcessControler("quarrix-svc", result));
  GQXCPreferences preferences;
  preferences.SetLanguage(GString("deDE"));
  GQXCSoap::GQXCgSoapPreferences wire;
  PreferencesToSoap(preferences, wire);
  ASSERT_EQ(SOAP_OK, Monitor(port)->SetPreferences(wire, result));
  ASSERT_EQ(SOAP_OK, Monitor(port)->SetPassword("s3cret-lock", result));
  ASSERT_EQ(SOAP_OK, Monitor(port)->UpdateConcurrentFiles(3, result));
  ASSERT_TRUE(Pump([&] { return mSeamLog.size() == 6; }));
  EXPECT_EQ((std::vector<std::string>{"RemoveHotFolders hf1  hf1", "UpdateHotFolders hf3=Pr\u00fcfung",
                                      "ProcessController quarrix-svc", "Preferences deDE", "Password s3cret-lock",
                                      "ConcurrentFiles 3"}),
            mSeamLog);
  // The hot folder definition also feeds the tool's own table of pending files: hf3 came with 4,
  // and no other folder was updated, so one entry is expected.
  GHashTable<GString, int> pending;
  Soap().GetPendingFiles(pending);
  EXPECT_EQ(1, pending.Count());
  int count = 0;
  EXPECT_TRUE(pending.Lookup(GString("hf3"), count));
  EXPECT_EQ(4, count);
  EXPECT_TRUE(mLines.Contains("<< GQXMTSOAPTool::SoapMethodSetPW -- stop >>"));
  EXPECT_TRUE(mLines.Contains("<< GQXMTSOAPTool::SoapMethodSetPreferences -- call >>"));
  EXPECT_TRUE(mLines.Contains("<< GQXMTSOAPTool::UpdateProcessControler -- stop >>"));
  EXPECT_FALSE(mLines.Contains("s3cret")) << "the settings-lock password stays out of the debug stream";

  EXPECT_TRUE(Soap().StopServer());
  mSeamLog.clear();
  // The tools are finalized within the test, while the log can still be compared. The hot folder
  // tool goes before the preferences tool.
  MonitorToolsFinalize();
  EXPECT_EQ((std::vector<std::string>{"~HotFolders", "~Prefs"}), mSeamLog);
  EXPECT_TRUE(mCalls.Has("FinalizedPreferencesView")) << "the preferences kind leaves before its tool";
}

}  // namespace
