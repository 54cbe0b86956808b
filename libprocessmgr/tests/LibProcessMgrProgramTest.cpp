// The library process manager program, started from bin against a fake watchdog, with the real
// library processor program as "p1", a processor that never answers as "p2" and a library process
// scheduler served by the test itself, in a root folder of the test's own.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapH.h"
#include "GQXCSoapLibProcessSchedulerService.h"
#include "GQXCSoapLibProcessorService.h"
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCJobStatus.h"
#include "processing/testing/LibraryTestSupport.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/convert/GQXCJobInfoConverters.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCSoapServiceLocator.h"
#include "soap/frame/GQXCgSoapServer.h"
#include "soap/frame/GQXLPMProxy.h"
#include "soap/frame/testing/GQXCFakeWatchdog.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/ChildProgram.h"
#include "testing/FreePort.h"
#include "testing/TempFolder.h"

namespace {

using GQXCSoap::GQXLCEnums_Status;

// Calls the manager makes to the fake scheduler are gathered here for the tests to check. The
// server's handlers write the fields while the test thread reads them, so each access holds the
// lock, and each handler signals the change after its write.
struct SchedulerRecord {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<int> freeSlots;
  std::vector<GQXCJobStatus> statuses;
  int settingRequests = 0;

  // The condition runs with the lock held and so must read the fields directly: calling HasStatus
  // in it would take the same non-recursive mutex again and hang. A call that arrived before the
  // wait is not missed, because the condition is tested first. On time-out the result is the
  // condition's last value.
  template <class Condition>
  bool WaitFor(Condition condition, int seconds = 30) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, std::chrono::seconds(seconds), [&] { return condition(); });
  }
};
// The server is given only the type FakeScheduler, not an object, so its handlers reach the
// current test's record through this pointer. They do not test it for null: it must be set before
// the server starts and cleared only after it has stopped.
SchedulerRecord* gScheduler = nullptr;
// Atomic because the test thread sets it while a server thread polls it in Hang.
std::atomic<bool> gHungRelease{false};

class FakeScheduler : public GQXCSoap::LibProcessSchedulerService {
 public:
  int SetFreeSlotCount(int count, int&) override {
    std::lock_guard<std::mutex> hold(gScheduler->lock);
    gScheduler->freeSlots.push_back(count);
    gScheduler->changed.notify_all();
    return SOAP_OK;
  }
  // The conversion is done before the lock is taken, so the lock covers just the append and the
  // signal.
  int SetStatusUpdate(const GQXCSoap::GQXCgSoapJobStatus& wire, int&) override {
    GQXCJobStatus status;
    SoapToJobStatus(wire, status);
    std::lock_guard<std::mutex> hold(gScheduler->lock);
    gScheduler->statuses.push_back(status);
    gScheduler->changed.notify_all();
    return SOAP_OK;
  }
  int RequestSettingUpdate(const GQXCSoap::GQXCgSoapSetting&, int&) override {
    std::lock_guard<std::mutex> hold(gScheduler->lock);
    ++gScheduler->settingRequests;
    gScheduler->changed.notify_all();
    return SOAP_OK;
  }
  int Ping(GQXCSoap::GQXCgSoapControlEnum& pong) override {
    pong = GQXCSoap::eGQXCgSoapControl_Pong;
    return SOAP_OK;
  }
  int DumpDebugInfo(const std::string&, GQXCSoap::GQXCTriState, int&) override { return SOAP_OK; }
};

// Accepts every call and never answers within any sensible time.
class HungProcessor : public GQXCSoap::LibProcessorService {
 public:
  // The three calls that return a processor status hang; the others, Ping among them, answer at
  // once.
  int Process(const GQXCSoap::GQXCgSoapJobInfo&, GQXLCEnums_Status& out) override { return Hang(out); }
  int ProcStatusRequest(GQXLCEnums_Status& out) override { return Hang(out); }
  int ValidateConfig(const GQXCSoap::GQXCgSoapValidateConfig&, GQXLCEnums_Status& out) override { return Hang(out); }
  int ProgressUpdate(const GQXCSoap::GQXCgSoapProgressUpdateInfo&, int&) override { return SOAP_OK; }
  int AbortJob(unsigned int, int&) override { return SOAP_OK; }
  int Quit(int&) override { return SOAP_OK; }
  int ReinitialiseProcessor(int&) override { return SOAP_OK; }
  int ChangeSetting(const GQXCSoap::GQXCgSoapSetting&, int&) override { return SOAP_OK; }
  int UpdateRunningServices(std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry>, int&) override {
    return SOAP_OK;
  }
  int GetSupportInfo(std::string&) override { return SOAP_OK; }
  int Ping(GQXCSoap::GQXCgSoapControlEnum& pong) override {
    pong = GQXCSoap::eGQXCgSoapControl_Pong;
    return SOAP_OK;
  }
  int DumpDebugInfo(const std::string&, GQXCSoap::GQXCTriState, int&) override { return SOAP_OK; }

 private:
  // Holds the caller for at most about 20 s (400 steps of 50 ms), or until gHungRelease is set,
  // which is noticed within one step. The Idle it ends with differs from the NoResponse the test
  // expects, so a late answer passed on to the sender would fail the test.
  static int Hang(GQXLCEnums_Status& out) {
    for (int i = 0; i < 400 && !gHungRelease; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    out = GQXCSoap::eGQXLCEnums_Status_Idle;
    return SOAP_OK;
  }
};

// Port and process ID are both plain ints, so swapping them compiles without a warning. The tests
// pass fixed process IDs, not those of the programs they start.
GQXCSoap::GQXCgSoapRunningServicesDictEntry Entry(const char* service, const char* instance, int port, int pid) {
  GQXCSoap::GQXCgSoapRunningServicesDictEntry entry;
  entry.mFirst = service;
  entry.mSecond = instance;
  entry.mRunningService.mProcessID = pid;
  entry.mRunningService.mCurrentPort = port;
  entry.mRunningService.mIPAddress = "127.0.0.1";
  return entry;
}

class LibProcessMgrProgramTest : public ::testing::Test {
 protected:
  // The order matters: record, environment and watchdog locations come first, then the locator,
  // the scheduler and last the manager. A failed ASSERT here skips the test body, but TearDown
  // still runs.
  void SetUp() override {
    gScheduler = &mScheduler;
    gHungRelease = false;
    ASSERT_GT(mWatchdog.GetPort(), 0);
    mRoot = mFolder.Path();
    // Set before the manager is started, since a later change here would not reach a program
    // already running.
    setenv("QX_ROOT", mRoot.c_str(), 1);
    // Inter-process objects of its own, so that tests running side by side never meet there.
    setenv("QX_IPC_DIR", (mRoot + "/ipc").c_str(), 1);
    // "p2" is not located here; StartHungProcessor adds it for the one test that needs it.
    for (const char* instance : {"p1", "VC"}) {
      const int port = FreePort();
      mWatchdog.SetLocation("LibProcessor", instance, "127.0.0.1", port, std::to_string(port));
    }
    for (const char* service : {"LibProcessManager", "LibProcessScheduler"}) {
      const int port = FreePort();
      mWatchdog.SetLocation(service, "", "127.0.0.1", port, std::to_string(port));
    }
    // The servers of this process are built with a service and instance name but no port, so the
    // locator must be in place before them.
    SetServiceLocator(new GQXCSoapServiceLocator(GBuffer("WatchDog"), GString("127.0.0.1"), mWatchdog.GetPort()));
    mSchedulerServer.reset(new GQXCgSoapServer<FakeScheduler>(GBuffer("LibProcessScheduler"), GBuffer("")));
    mSchedulerServer->Start();
    mManager.reset(new ChildProgram({QX_LIBPROCESSMGR_PROGRAM, "-w", std::to_string(mWatchdog.GetPort())}));
    std::string line;
    ASSERT_TRUE(mManager->WaitForLine("listening on", line)) << "the manager did not start";
    GQXCFakeWatchdog::Report report;
    ASSERT_TRUE(mWatchdog.WaitForReport("ServiceStarted", "LibProcessManager", "", report));
    // Every proxy call goes to the port the manager itself reported, not to the one handed out
    // above.
    mManagerPort = report.port;
  }
  // The manager goes first, while the services it talks to still exist; the servers of this
  // process follow, and the locator and the record they use go last.
  void TearDown() override {
    // Without this, a call still inside Hang could hold up the end of the test for the rest of its
    // 20 s.
    gHungRelease = true;
    if (mManager) {
      int unused = 0;
      // The result of Quit is not looked at; the exit code below decides whether the manager ended
      // well.
      Proxy()->Quit(unused);
      EXPECT_EQ(mManager->WaitForExit(), 0);
    }
    mManager.reset();
    mProcessor.reset();
    if (mHung) mHung->Stop();
    mHung.reset();
    mSchedulerServer->Stop();
    mSchedulerServer.reset();
    SetServiceLocator(nullptr);
    unsetenv("QX_ROOT");
    unsetenv("QX_IPC_DIR");
    gScheduler = nullptr;
  }

  // A new proxy for each call, so no connection or error state carries over from one call to the
  // next. Usable only once SetUp has learnt the manager's port.
  std::unique_ptr<GQXLPMProxy> Proxy() {
    std::unique_ptr<GQXLPMProxy> proxy(new GQXLPMProxy);
    proxy->SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mManagerPort));
    return proxy;
  }

  // Only starts the program: the manager learns of it when the test pushes the returned port. The
  // checks are EXPECT because ASSERT cannot be used in a function that returns a value, so after a
  // failure the returned port means nothing.
  int StartProcessor() {
    mProcessor.reset(
        new ChildProgram({QX_LIBPROCESSOR_PROGRAM, "-w", std::to_string(mWatchdog.GetPort()), "-i", "p1"}));
    std::string line;
    EXPECT_TRUE(mProcessor->WaitForLine("listening on", line));
    GQXCFakeWatchdog::Report report;
    EXPECT_TRUE(mWatchdog.WaitForReport("ServiceStarted", "LibProcessor", "p1", report));
    return report.port;
  }

  // Runs inside the test process, so TearDown has to release and stop it. The location is
  // registered before Start, as SetUp does for the other services.
  int StartHungProcessor() {
    mHung.reset(new GQXCgSoapServer<HungProcessor>(GBuffer("LibProcessor"), GBuffer("p2")));
    const int port = FreePort();
    mWatchdog.SetLocation("LibProcessor", "p2", "127.0.0.1", port, std::to_string(port));
    mHung->Start();
    return mHung->GetPort();
  }

  // A failed ASSERT here leaves only this helper; the test goes on. Success means that the manager
  // accepted the table, not that it already acts on it.
  void Push(const std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry>& entries) {
    int unused = 0;
    ASSERT_EQ(SOAP_OK, Proxy()->UpdateRunningServices(entries, unused));
  }

  GQXCSoap::GQXCgSoapRunningServicesDictEntry SchedulerEntry() {
    return Entry("LibProcessScheduler", "", mSchedulerServer->GetPort(), 4000001);
  }

  // The status starts as BeginOfList, which no test expects, so an answer that was never filled in
  // cannot pass for a real one.
  int SendJob(const char* processor, const GQXCJobInfo& job) {
    GQXCSoap::GQXCgSoapJobInfo wire;
    JobInfoToSoap(job, wire);
    GQXLCEnums_Status status = GQXCSoap::eGQXLCEnums_Status_BeginOfList;
    EXPECT_EQ(SOAP_OK, Proxy()->SendJobToProcess(wire, processor, status));
    return status;
  }

  // A negative status matches any status of the job. It looks once and does not wait, so a false
  // result proves something only after enough time has passed for a status to arrive.
  bool HasStatus(int32_t id, int status) {
    std::lock_guard<std::mutex> hold(mScheduler.lock);
    for (const GQXCJobStatus& each : mScheduler.statuses)
      if (each.mJobID == id && (status < 0 || each.mStatus == status)) return true;
    return false;
  }

  // Only names the input file; a test whose job is really to be processed must write it first.
  GQXCJobInfo Job(int32_t id, const std::string& file) {
    GQXCJobInfo job;
    job.SetJobID(id);
    job.SetHotFolderName(GString("HF"));
    job.SetFileToProcess(lptest::Path(mRoot + "/in/" + file));
    job.SetLanguage(GString("enUS"));
    GQXCDataBasic& data = job.GetProcessData();
    const std::pair<int, const char*> folders[] = {{0, "ok/out"}, {1, "ok/log"}, {12, "warn/out"}, {13, "warn/log"}};
    for (const auto& folder : folders) data.SetFolderPath(folder.first, lptest::Path(mRoot + "/" + folder.second));
    data.SetReportOutputFormat(3);
    data.SetPdfProfile(lptest::Path(std::string(QX_RESOURCES_DIR) + "/PDF Profiles/Maximum PDF 1.4.qxprofile"));
    return job;
  }

  // Members are destroyed in reverse order, so the programs and servers go before the folder, the
  // watchdog and the record they use.
  SchedulerRecord mScheduler;
  GQXCFakeWatchdog mWatchdog;
  TempFolder mFolder{"qx-libprocessmgr"};
  std::string mRoot;
  std::unique_ptr<GQXCgSoapServer<FakeScheduler>> mSchedulerServer;
  std::unique_ptr<GQXCgSoapServer<HungProcessor>> mHung;
  std::unique_ptr<ChildProgram> mManager;
  std::unique_ptr<ChildProgram> mProcessor;
  int mManagerPort = -1;
};

TEST_F(LibProcessMgrProgramTest, RealProcessorBecomesAFreeSlotAndItsJobStatusesReachTheScheduler) {
  const int port = StartProcessor();
  Push({SchedulerEntry(), Entry("LibProcessor", "p1", port, 4000002)});
  // The processor asked for its temporary folder before the engine's scheduler ran; the manager
  // kept the request and hands it on once the scheduler is in the table.
  ASSERT_TRUE(mScheduler.WaitFor([&] { return mScheduler.settingRequests > 0; }));
  // The processor counts as free only after this answer to its request: the test then waits for
  // the latest reported count to be 1.
  GQXCSoap::GQXCgSoapSetting setting;
  setting.mSetting = GQXCSoap::eGQXCSetting_TempFolder;
  setting.mPathName = mRoot + "/tmp";
  std::filesystem::create_directories(mRoot + "/tmp");
  int unused = 0;
  ASSERT_EQ(SOAP_OK, Proxy()->ChangeSetting(setting, unused));
  ASSERT_TRUE(mScheduler.WaitFor([&] { return !mScheduler.freeSlots.empty() && mScheduler.freeSlots.back() == 1; }));
  std::vector<std::string> free;
  ASSERT_EQ(SOAP_OK, Proxy()->GetFreeProcessorIDs(free));
  EXPECT_EQ(free, std::vector<std::string>{"p1"});

  std::filesystem::create_directories(mRoot + "/in");
  lptest::WriteFile(mRoot + "/in/a.pdf", lptest::MinimalPdf(std::vector<lptest::PageSize>(1, lptest::kA4)));
  EXPECT_EQ(SendJob("p1", Job(41, "a.pdf")), GQXCSoap::eGQXLCEnums_Status_Received);
  // Received says only that the job was taken; its end arrives later as a status. The loop is
  // written out because HasStatus would lock again.
  ASSERT_TRUE(mScheduler.WaitFor([&] {
    for (const GQXCJobStatus& each : mScheduler.statuses)
      if (each.mJobID == 41 && each.mStatus == GQXCJobStatus::kJobDone) return true;
    return false;
  }));
  // The manager must still answer for the job itself after passing its final status on.
  GQXCSoap::GQXCgSoapJobStatus record;
  ASSERT_EQ(SOAP_OK, Proxy()->GetJobStatus(41, record));
  EXPECT_EQ(record.mJobID, 41u);
}

TEST_F(LibProcessMgrProgramTest, AbsentProcessorAnswersNoResponseAndLeavesNoJobZero) {
  Push({SchedulerEntry()});
  // The push takes effect two queued requests later; the scheduler must be reachable by then.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // "p9" is neither known to the watchdog nor in the pushed table.
  EXPECT_EQ(SendJob("p9", Job(42, "none.pdf")), GQXCSoap::eGQXLCEnums_Status_NoResponse);
  // A recorded status would go out on the next tick, 10 ms later.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(HasStatus(0, -1));
  EXPECT_FALSE(HasStatus(42, -1));
}

TEST_F(LibProcessMgrProgramTest, HungProcessorAnswersNoResponseWithinTheEnginesTimeout) {
  const int port = StartHungProcessor();
  Push({SchedulerEntry(), Entry("LibProcessor", "p2", port, 4000003)});
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Taken after the push has settled, so that only the job's call is measured.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SendJob("p2", Job(43, "none.pdf")), GQXCSoap::eGQXLCEnums_Status_NoResponse);
  // The engine's call gives up after 30 s; the manager must have answered well before.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(29));
  EXPECT_FALSE(HasStatus(0, -1));
}

// Needs no watchdog or scheduler, as -h ends the program by itself.
TEST(LibProcessMgrCommandLineTest, HelpEndsAndBadCapacitiesAreReported) {
  TempFolder folder("qx-libprocessmgr-cl");
  setenv("QX_ROOT", folder.Path().c_str(), 1);
  // Inter-process objects of its own, so that tests running side by side never meet there.
  setenv("QX_IPC_DIR", (folder.Path() + "/ipc").c_str(), 1);
  {
    ChildProgram help({QX_LIBPROCESSMGR_PROGRAM, "-q", "100", "-h"});
    std::string line;
    EXPECT_TRUE(help.WaitForLine("-q nb", line));
    EXPECT_EQ(help.WaitForExit(), 0);
  }
  // Zero, a negative number and a non-number: each must be reported by a line naming -q, and the
  // program still ends with code 0.
  for (const char* bad : {"0", "-5", "x"}) {
    ChildProgram program({QX_LIBPROCESSMGR_PROGRAM, "-q", bad, "-h"});
    std::string line;
    EXPECT_TRUE(program.WaitForLine("-q", line)) << bad;
    EXPECT_EQ(program.WaitForExit(), 0) << bad;
  }
  unsetenv("QX_ROOT");
  unsetenv("QX_IPC_DIR");
}

}  // namespace
