// The engine's tick: one queued request per tick, the retry drain every 501 ticks, the view
// registry, the job request, the signals living side by side; and notifications reaching real
// peers served on loopback once they are up.
#include <gtest/gtest.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "GQXCSoapLoggerService.h"
#include "GQXCSoapFolderInputMonitorService.h"
#include "GQXCSoapMonitorService.h"
#include "engine/GQXESoapCalls.h"
#include "common/hotfolder/JobFolderData.h"
#include "base/error/GException.h"
#include "base/signal/GSignal.h"
#include "common/hotfolder/FileUpdateData.h"
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCProgressUpdateInfo.h"
#include "engine/GQXCEnums.h"
#include "engine/GQXEApplication.h"
#include "engine/GQXEHotFolders.h"
#include "engine/GQXEMethodRequests.h"
#include "engine/tests/EngineTestSupport.h"
#include "server/testing/QXSteppedClock.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/wire/testing/SoapLoopback.h"

namespace {

// Counts the ticks at which it was tried; fails while told to.
class CountingRequest : public GQXENotificationRequest {
 public:
  CountingRequest(std::vector<int>* tries, const int* tick, const bool* fail)
      : mTries(tries), mTick(tick), mFail(fail) {}

 protected:
  bool Send() override {
    mTries->push_back(*mTick);
    return !*mFail;
  }
  GQXCMethodRequest* Copy() const override { return new CountingRequest(mTries, mTick, mFail); }

 private:
  std::vector<int>* mTries;
  const int* mTick;
  const bool* mFail;
};

class RaisingRequest : public GQXCMethodRequest {
 public:
  void Run() override { throw GSimpleException(40068); }
};

class FakeLogger : public GQXCSoap::LoggerService {
 public:
  int ChangeFolder(const std::string& inLogFolder, int&) override {
    std::lock_guard<std::mutex> hold(mLock);
    folders.push_back(inLogFolder);
    return SOAP_OK;
  }
  // The rest of what a logger's registration hands it.
  int ChangeUnits(GQXCSoap::GUnitSupport_Unit, int&) override { return SOAP_OK; }
  int ChangeLogLanguage(const std::string&, int&) override { return SOAP_OK; }
  int ChangeLogMailSettings(const GQXCSoap::GQXCgSoapSmtpSettings&, int&) override { return SOAP_OK; }
  int ChangeLogEmail(const std::string&, int&) override { return SOAP_OK; }
  int ChangeCleaningParameters(int, int, int&) override { return SOAP_OK; }
  int ChangeUserInformation(const GQXCSoap::GQXCgSoapUserInformation&, int&) override { return SOAP_OK; }
  std::mutex mLock;
  std::vector<std::string> folders;
};

class FakeMonitor : public GQXCSoap::MonitorService {
 public:
  int UpdatePendingFiles(const std::string& inPendingFilesFirst, int inPendingFilesSecond, int&) override {
    std::lock_guard<std::mutex> hold(mLock);
    counts.push_back(inPendingFilesFirst + "=" + std::to_string(inPendingFilesSecond));
    return SOAP_OK;
  }
  std::mutex mLock;
  std::vector<std::string> counts;
};

class FakeFolderInputMonitor : public GQXCSoap::FolderInputMonitorService {
 public:
  int UpdateJobFolders(std::vector<GQXCSoap::GQXCgSoapJobFolderData> inData, bool inForceChange, int&) override {
    std::lock_guard<std::mutex> hold(mLock);
    calls.push_back(std::to_string(inData.size()) + (inForceChange ? " forced" : ""));
    return SOAP_OK;
  }
  std::mutex mLock;
  std::vector<std::string> calls;
};

class EngineApplicationTest : public qxetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    application.reset(new GQXEApplication(false));
    application->SetClock(&loopClock);
  }
  void TearDown() override {
    application.reset();
    EngineTest::TearDown();
  }

  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      application->Tick();
      // The periodic work is kept in time: each pass stands for one tick sleep.
      loopClock.Advance(GQXEApplication::kTickSleep);
      ++tick;
    }
  }

  // A loopback port on which nothing listens any more.
  static int ClosedPort() {
    FakeLogger idle;
    SoapLoopbackServer<FakeLogger> server(idle);
    return server.Port();
  }

  QXSteppedClock loopClock;
  std::unique_ptr<GQXEApplication> application;
  int tick = 1;  // the tick about to run
};

TEST_F(EngineApplicationTest, AFailingRequestIsTriedAtOnceThenOnceEvery501Ticks) {
  std::vector<int> tries;
  bool fail = true;
  // In place of the check of every hot folder that construction queued.
  GQXCMethodRequest* first = nullptr;
  ASSERT_TRUE(GetActivationQueue()->Dequeue(first));
  delete first;
  GetActivationQueue()->Enqueue(new CountingRequest(&tries, &tick, &fail));
  Ticks(1503);
  EXPECT_EQ(tries, (std::vector<int>{1, 501, 1002, 1503}));
  fail = false;
  Ticks(600);
  EXPECT_EQ(tries.size(), 5u);
  EXPECT_EQ(application->GetRetryQueue().Count(), 0u);
}

TEST_F(EngineApplicationTest, ARequestThatRaisesDuringADrainCostsTheOthersNothing) {
  std::vector<int> tries;
  const bool fail = false;
  application->AddToRetryQueue(new RaisingRequest);
  application->AddToRetryQueue(new CountingRequest(&tries, &tick, &fail));
  Ticks(501);
  EXPECT_EQ(tries, (std::vector<int>{501}));
}

TEST_F(EngineApplicationTest, ALoggerThatComesBackGetsTheFolderCurrentWhenTheRetryRuns) {
  // The registration queues the logger's settings, the log folder first; the first tick checks
  // the hot folders.
  Register("Logger", "", ClosedPort());
  Ticks(2);
  EXPECT_EQ(application->GetRetryQueue().Count(), 1u);

  GetPreferences()->SetLogFolder(Path("logs/new"));
  FakeLogger logger;
  SoapLoopbackServer<FakeLogger> server(logger);
  Relocate("Logger", "", server.Port());
  Ticks(501);
  server.Stop();
  EXPECT_EQ(logger.folders, (std::vector<std::string>{Utf8(Path("logs/new").GetInternalString())}));
  EXPECT_EQ(application->GetRetryQueue().Count(), 0u);
}

TEST_F(EngineApplicationTest, AnOvertakenPendingCountIsNotSentAfterTheNewerOne) {
  application->AddViewUI(GQXEApplication::kHotFolderView, GString());
  Register("Monitor", "m1", ClosedPort());
  // The hot folder check and the registration's lock password and logon name, all tried.
  Ticks(3);
  const std::size_t registration = application->GetRetryQueue().Count();
  GetActivationQueue()->Enqueue(new GQXEMethodRequest_E_UI_UpdatePendingFiles(GString("hf"), 1));
  GetActivationQueue()->Enqueue(new GQXEMethodRequest_E_UI_UpdatePendingFiles(GString("hf"), 2));
  GetActivationQueue()->Enqueue(new GQXEMethodRequest_E_UI_UpdatePendingFiles(GString("other"), 5));
  Ticks(3);
  // The older request of "hf" was overtaken before it ran: it was neither sent nor kept.
  EXPECT_EQ(application->GetRetryQueue().Count() - registration, 2u);

  FakeMonitor monitor;
  SoapLoopbackServer<FakeMonitor> server(monitor);
  Relocate("Monitor", "m1", server.Port());
  Ticks(501);
  server.Stop();
  EXPECT_EQ(monitor.counts, (std::vector<std::string>{"hf=2", "other=5"}));
}

TEST_F(EngineApplicationTest, ViewsAreRegisteredOnceAndGoWithTheirLastEntry) {
  application->AddViewUI(GQXEApplication::kPreferencesView, GString("a"));
  application->AddViewUI(GQXEApplication::kPreferencesView, GString("a"));
  application->RemoveViewUI(GQXEApplication::kPreferencesView, GString("a"));
  EXPECT_FALSE(application->HasViewUI(GQXEApplication::kPreferencesView));
  application->RemoveViewUI(GQXEApplication::kHotFolderView, GString("a"));
  EXPECT_FALSE(application->HasViewUI(GQXEApplication::kHotFolderView));

  // Without a preferences view the preferences request is dropped, not retried (the
  // registration's own requests, tried first, are kept for the retry).
  Register("Monitor", "m1", ClosedPort());
  Ticks(3);
  const std::size_t registration = application->GetRetryQueue().Count();
  GetActivationQueue()->Enqueue(new GQXEMethodRequest_E_UI_SetPreferences);
  Ticks(1);
  EXPECT_EQ(GetActivationQueue()->Count(), 0u);
  EXPECT_EQ(application->GetRetryQueue().Count(), registration);
}

TEST_F(EngineApplicationTest, AJobRequestWaitsForTheLibraryProcessManagerAndAReadyFile) {
  CreateHotFolders();
  std::vector<int32_t> jobs;
  struct Receiver : GReceiver<GQXCJobInfo> {
    std::vector<int32_t>* ids;
    void Receive(int, GQXCJobInfo& job) override { ids->push_back(job.GetJobID()); }
  } receiver;
  receiver.ids = &jobs;
  receiver.Subscribe(GQXCEnums::eQXM_PutNextJob);

  GString id;
  ASSERT_TRUE(GQXEHotFolders::AddHotFolder(Definition("A", 50), id));
  GQXEHotFolders::UpdateStatus(id, GTable<GQXCDataString>(), GTable<GQXCDataString>());
  FileUpdateData update;
  update.mUID = id.ToUTF8();
  update.mNewFiles.Append(InputFile("A", "one.pdf"));
  GTable<FileUpdateData> updates;
  updates.Append(update);
  GQXEHotFolders::SetPendingFiles(updates);

  GEmptyMessage message = false;
  GSignal<GEmptyMessage>::Get(GQXCEnums::eQXM_GetNextJob)->Emit(message);
  Ticks(600);
  EXPECT_TRUE(jobs.empty());  // no library process manager
  clock.Advance(20);
  Register("LibProcessManager", "", ClosedPort());
  Ticks(501);
  EXPECT_EQ(jobs, (std::vector<int32_t>{1}));
  // One request, one job: the request is done once it has handed out its file.
  InputFile("A", "two.pdf");
  Ticks(501);
  EXPECT_EQ(jobs, (std::vector<int32_t>{1}));
  receiver.Unsubscribe(GQXCEnums::eQXM_PutNextJob);
  DestroyHotFolders();
}

// A job request that found no ready file takes the first one once its wait has ended, within
// moments and not at the next whole second: both clocks move together, 10 ms a tick.
TEST_F(EngineApplicationTest, AWaitingJobRequestTakesAFileWithinMomentsOfTheEndOfItsWait) {
  GetPreferences()->SetProcessingDelay(2);
  CreateHotFolders();
  struct Receiver : GReceiver<GQXCJobInfo> {
    std::vector<std::string> leaves;
    void Receive(int, GQXCJobInfo& job) override {
      const GBuffer leaf = job.GetFileToProcess().GetLeafName().ToUTF8();
      leaves.push_back(std::string(leaf.CStr(), static_cast<size_t>(leaf.Length())));
    }
  } receiver;
  receiver.Subscribe(GQXCEnums::eQXM_PutNextJob);
  Register("LibProcessManager", "", ClosedPort());
  GString id;
  ASSERT_TRUE(GQXEHotFolders::AddHotFolder(Definition("A", 50), id));
  GQXEHotFolders::UpdateStatus(id, GTable<GQXCDataString>(), GTable<GQXCDataString>());
  Ticks(5);

  // Reported at odd moments of a second, so that whole seconds would show.
  for (long long offset : {130LL, 870LL}) {
    SCOPED_TRACE(offset);
    clock.AdvanceMilliseconds(offset);
    const std::string leaf = "f" + std::to_string(offset) + ".pdf";
    FileUpdateData update;
    update.mUID = id.ToUTF8();
    update.mNewFiles.Append(InputFile("A", leaf));
    GTable<FileUpdateData> updates;
    updates.Append(update);
    GQXEHotFolders::SetPendingFiles(updates);
    const double reported = clock.Seconds();
    GEmptyMessage message = false;
    GSignal<GEmptyMessage>::Get(GQXCEnums::eQXM_GetNextJob)->Emit(message);
    double taken = -1;
    while (taken < 0 && clock.Seconds() < reported + 10) {
      application->Tick();
      if (!receiver.leaves.empty() && receiver.leaves.back() == leaf) taken = clock.Seconds();
      loopClock.Advance(10);
      clock.AdvanceMilliseconds(10);
    }
    EXPECT_GT(taken, reported + 2);
    EXPECT_LE(taken, reported + 2.2);
  }
  receiver.Unsubscribe(GQXCEnums::eQXM_PutNextJob);
  DestroyHotFolders();
}

TEST_F(EngineApplicationTest, AQueuePastOrangeAndAProgressIntervalLiveInOneEngine) {
  GQXCActivationQueue* queue = GetActivationQueue();
  for (unsigned i = 0; i < GQXEApplication::kQueueCapacity * 12 / 10; ++i)
    queue->Enqueue(new GQXEMethodRequest_CheckAllHotFolders);
  EXPECT_GE(queue->GetLevel(), GQXCActivationQueue::eOrange);
  struct Receiver : GReceiver<GQXCProgressUpdateInfo> {
    int received = 0;
    void Receive(int, GQXCProgressUpdateInfo&) override { ++received; }
  } receiver;
  EXPECT_NO_THROW(receiver.Subscribe(GQXCEnums::eQXM_ProgressInterval));
  GQXCProgressUpdateInfo info;
  EXPECT_NO_THROW(GSignal<GQXCProgressUpdateInfo>::Get(GQXCEnums::eQXM_ProgressInterval)->Emit(info));
  EXPECT_EQ(receiver.received, 1);
  receiver.Unsubscribe(GQXCEnums::eQXM_ProgressInterval);
}

TEST_F(EngineApplicationTest, BroadcastsNeedOneMonitorAndSinglePeersMustRun) {
  // No monitor: a broadcast fails, the hot-folder update has nothing to do.
  EXPECT_FALSE(GQXEApplication::SendSoapMessage(eSN_E_UI_SetLockPassword));
  EXPECT_TRUE(GQXESoapCalls::SendHotFoldersToMonitors(GTable<GQXCDataExtended>(), GTable<GString>()));

  FakeMonitor monitor;
  SoapLoopbackServer<FakeMonitor> server(monitor);
  Register("Monitor", "up", server.Port());
  Register("Monitor", "down", ClosedPort());
  EXPECT_TRUE(GQXEApplication::SendSoapMessage(eSN_E_UI_UpdatePendingFiles, GString("hf"), 3));
  server.Stop();
  EXPECT_EQ(monitor.counts, (std::vector<std::string>{"hf=3"}));

  // The folder input monitor: not running, nothing is sent; no ready job folder, no call; an
  // empty table of updates is still sent.
  EXPECT_FALSE(GQXEApplication::SendSoapMessage(eSN_E_FIM_UpdateJobFolder, GTable<JobFolderData>(), true));
  FakeFolderInputMonitor watcher;
  SoapLoopbackServer<FakeFolderInputMonitor> watcherServer(watcher);
  Register("FolderInputMonitor", "", watcherServer.Port());
  EXPECT_FALSE(GQXEApplication::SendSoapMessage(eSN_E_FIM_SetJobFolders));
  EXPECT_TRUE(GQXEApplication::SendSoapMessage(eSN_E_FIM_UpdateJobFolder, GTable<JobFolderData>(), true));
  watcherServer.Stop();
  EXPECT_EQ(watcher.calls, (std::vector<std::string>{"0 forced"}));
}

}  // namespace
