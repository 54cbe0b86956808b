// The job manager's side of the road of a job: asking for jobs while slots are free, the transit
// file of a job on its way to a processor, rejected and paused jobs, and the progress views.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/file/GFileSystem.h"
#include "common/job/GQXCProgressUpdateInfo.h"
#include "engine/GQXJMSoapService.h"
#include "engine/GQXJMInterface.h"
#include "engine/GQXLPSMessenger.h"
#include "engine/tests/JobManagerTestSupport.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXJMProxy.h"

namespace {

using qxetest::FakeJobMonitor;
using qxetest::FakeProcessManager;
using qxetest::SignalRecorder;

bool InTransit(int32_t id) { return GSafeFileExists(GQXJMTransitFilePath(id)); }

// Stands in for the scheduler: answers a free-slot request with a count the test chooses.
struct SlotAnswer : GReceiver<GEmptyMessage> {
  explicit SlotAnswer(int32_t count) : slots(count) { Subscribe(GQXCEnums::eQXM_RequestFreeSlotCount); }
  ~SlotAnswer() override { Unsubscribe(GQXCEnums::eQXM_RequestFreeSlotCount); }
  void Receive(int, GEmptyMessage&) override { GSignal<int32_t>::Get(GQXCEnums::eQXM_FreeSlotCount)->Emit(slots); }
  int32_t slots;
};

class JobManagerTest : public qxetest::JobManagerTest {};

TEST_F(JobManagerTest, FreeSlotsAskForJobsBeyondThePendingOnesAndARejectedJobGoesFirst) {
  SignalRecorder<GQXCJobInfo> scheduled(GQXCEnums::eQXM_ScheduleJob);
  SignalRecorder<GEmptyMessage> asked(GQXCEnums::eQXM_GetNextJob);
  manager->ReceiveJob(Job(1, "one.pdf"), false);
  ASSERT_EQ(scheduled.messages.size(), 1u);
  EXPECT_TRUE(InTransit(1));

  manager->FreeSlotCount(3);
  EXPECT_EQ(asked.messages.size(), 2u);
  EXPECT_EQ(manager->GetJobsSentToEngine(), 2);

  EmitStatus(Status(1, GQXCJobStatus::kRejected));
  EXPECT_FALSE(InTransit(1));
  EXPECT_EQ(manager->GetRejectedJobs().Count(), 1);
  EXPECT_EQ(manager->GetPendingJobs().Count(), 0);

  // A count of 0 still sends the rejected job again, with a new transit file, and asks for nothing.
  manager->FreeSlotCount(0);
  ASSERT_EQ(scheduled.messages.size(), 2u);
  EXPECT_EQ(scheduled.messages[1].GetJobID(), 1);
  EXPECT_TRUE(InTransit(1));
  EXPECT_EQ(asked.messages.size(), 2u);
  // A later status that is not the first only updates the job.
  EmitStatus(Status(1, GQXCJobStatus::kAccepted));
  EmitStatus(Status(1, GQXCJobStatus::kRejected));
  EXPECT_EQ(manager->GetRejectedJobs().Count(), 0);
  EXPECT_EQ(manager->GetJobs().Find(1)->mJobStatus.mStatus, GQXCJobStatus::kRejected);
}

TEST_F(JobManagerTest, WhilePausedJobsAreParkedWithoutTransitFileAndResumingSendsOneAtOnce) {
  SignalRecorder<GQXCJobInfo> scheduled(GQXCEnums::eQXM_ScheduleJob);
  SignalRecorder<GEmptyMessage> asked(GQXCEnums::eQXM_GetNextJob);
  manager->FreeSlotCount(2);
  manager->SetPaused(true);
  manager->ReceiveJob(Job(1, "one.pdf"), true);
  manager->ReceiveJob(Job(2, "two.pdf"), true);
  manager->FreeSlotCount(5);
  EXPECT_EQ(asked.messages.size(), 2u);
  EXPECT_EQ(manager->GetJobsSentToEngine(), 0);
  EXPECT_TRUE(scheduled.messages.empty());
  EXPECT_FALSE(InTransit(1));

  SlotAnswer scheduler(1);
  manager->SetPaused(false);
  ASSERT_EQ(scheduled.messages.size(), 1u);
  EXPECT_EQ(scheduled.messages[0].GetJobID(), 1);
  EXPECT_TRUE(InTransit(1));
  manager->FreeSlotCount(1);
  ASSERT_EQ(scheduled.messages.size(), 2u);
  EXPECT_EQ(scheduled.messages[1].GetJobID(), 2);
}

// Rejections come from a backlog (no processor free) or a processor taken a moment before:
// however often, the job waits for the next free slot and is never finished or quarantined.
TEST_F(JobManagerTest, AJobRejectedAgainAndAgainWaitsAndIsNeverQuarantined) {
  SignalRecorder<GQXCJobInfo> scheduled(GQXCEnums::eQXM_ScheduleJob);
  SignalRecorder<GQXCJobInfo> finished(GQXCEnums::eQXM_JobFinished);
  manager->SetQuarantineFolder(Path("quarantine"));
  WriteFile("in/HF/sound.pdf", "%PDF-1.4");
  manager->ReceiveJob(Job(1, "sound.pdf"), false);
  for (int rejection = 1; rejection <= 10; ++rejection) {
    EmitStatus(Status(1, GQXCJobStatus::kRejected));
    EXPECT_EQ(manager->GetRejectedJobs().Count(), 1);
    manager->FreeSlotCount(0);
  }
  EXPECT_EQ(scheduled.messages.size(), 11u);
  EXPECT_EQ(manager->GetJobs().Find(1)->mRejectedCount, 10);
  EXPECT_TRUE(finished.messages.empty());
  EXPECT_TRUE(Exists("in/HF/sound.pdf"));
  EXPECT_TRUE(std::filesystem::is_empty(Native("quarantine")));
  EXPECT_EQ(manager->GetFailedJobs().Count(), 0);
  // Once a processor takes it, it runs as any job.
  EmitStatus(Status(1, GQXCJobStatus::kAccepted));
  EXPECT_EQ(manager->GetRejectedJobs().Count(), 0);
  EXPECT_TRUE(manager->GetJobs().Find(1)->mJobInProgress);
}

TEST_F(JobManagerTest, ProgressStepsFollowTheDefinition) {
  struct Row {
    bool output;
    int32_t report;
    bool notify;
    int32_t total, saving, pdfReport, xmlReport, mailing;
  } rows[] = {
      {true, GQXCDataBasic::kReportPDF, false, 3, 2, 3, 0, 0},
      {false, GQXCDataBasic::kReportNone, false, 1, 0, 0, 0, 0},
      {true, GQXCDataBasic::kReportPDF | GQXCDataBasic::kReportXML, true, 5, 2, 3, 4, 5},
      {false, GQXCDataBasic::kReportXML, true, 3, 0, 0, 2, 3},
  };
  for (const Row& row : rows) {
    GQXCDataBasic data;
    if (row.output) data.SetFolderPath(GQXCDataBasic::kWarningOutput, Path("out/HF"));
    data.SetReportOutputFormat(row.report);
    data.SetDocumentGeneratedFixes(row.notify);
    GHashTable<int32_t, int32_t> steps(7);
    GQXJMInterface::BuildSteps(data, steps);
    const int32_t codes[] = {GQXCJobStatus::kSavingPdfDocument, GQXCJobStatus::kSavingPdfReport,
                             GQXCJobStatus::kSavingXMLReport, GQXCJobStatus::kMailing};
    const int32_t expected[] = {row.saving, row.pdfReport, row.xmlReport, row.mailing};
    for (int i = 0; i < 4; ++i) {
      GQXCJobStatus status = Status(1, codes[i]);
      GQXJMInterface::FillSteps(steps, status);
      EXPECT_EQ(status.mTotalSteps, row.total);
      EXPECT_EQ(status.mStep, expected[i]) << "code " << codes[i] << " total " << row.total;
    }
  }
}

TEST_F(JobManagerTest, AViewGetsJobsStatusesAndThePauseStateAndItsUnregistrationReachesTheProcessors) {
  FakeJobMonitor monitor;
  SoapLoopbackServer<FakeJobMonitor> monitorServer(monitor);
  Register("Monitor", "m1", monitorServer.Port());
  FakeProcessManager processes;
  processes.free = {"p1"};
  SoapLoopbackServer<FakeProcessManager> processServer(processes);
  Register("LibProcessManager", "", processServer.Port());
  GQXLPSMessenger scheduler;

  manager->ReceiveJob(Job(1, "one.pdf"), false);
  EmitStatus(Status(1, GQXCJobStatus::kProcessingDoc));
  manager->RegisterProgressView(50, 2, GBuffer("m1"));
  EXPECT_EQ(monitor.Calls(), (std::vector<std::string>{"jobs-only 1=one.pdf", "status 1:6:0/0", "resumed"}));

  monitor.Clear();
  manager->ReceiveJob(Job(2, "two.pdf"), false);
  EXPECT_EQ(monitor.Calls(),
            (std::vector<std::string>{"jobs 2=two.pdf", "status 1:6:1/3 2:1:0/3"}));

  // Unregistering goes through the service over loopback and the queued work on the main thread.
  GQXJMSoapService service;
  SoapLoopbackServer<GQXJMSoapService> jobManagerServer(service);
  Register("JobManager", "", jobManagerServer.Port());
  GAutoPtr<GQXJMProxy> proxy = GetProxyManager()->GetJobManagerProxy();
  int ignored = 0;
  ASSERT_EQ(proxy->UnregisterJobProgressView("m1", ignored), SOAP_OK);
  ASSERT_EQ(proxy->StopJob({2, 7}, ignored), SOAP_OK);
  // Behind the requests the registrations queued.
  while (GetActivationQueue()->Count() > 0) GQXCScheduler::HandlePendingRequest();
  EXPECT_EQ(manager->GetRegisteredUIs().Count(), 0);
  processServer.Stop();
  // The manager's registration, queued at its start, sent the subscription it had once more.
  EXPECT_EQ(processes.intervals, (std::vector<std::string>{"m1 0.500000 2", "m1 0.500000 2", "m1 -1.000000 0"}));
  // Job 2 went to p1; job 7 is no processor's, so only one abort goes out.
  EXPECT_EQ(processes.aborted, (std::vector<std::string>{"p1:2"}));
}

// A view that registers while the library process manager cannot be reached (not started yet,
// or restarted) still has the processors report progress once the manager runs.
TEST_F(JobManagerTest, AProgressViewRegisteredBeforeTheManagerRunsReachesItOnceItRuns) {
  FakeProcessManager processes;
  SoapLoopbackServer<FakeProcessManager> processServer(processes);
  GQXLPSMessenger scheduler;
  manager->RegisterProgressView(50, 2, GBuffer("m1"));
  while (GetActivationQueue()->Count() > 0) GQXCScheduler::HandlePendingRequest();
  Register("LibProcessManager", "", processServer.Port());
  while (GetActivationQueue()->Count() > 0) GQXCScheduler::HandlePendingRequest();
  processServer.Stop();
  EXPECT_EQ(processes.intervals, (std::vector<std::string>{"m1 0.500000 2"}));
}

// Every job's statuses go to every view: a view registered again is kept once, and a user who
// registers more views than the bound replaces only its own oldest ones.
TEST_F(JobManagerTest, ProgressViewsAreKeptOnceAndBoundedPerUser) {
  manager->RegisterProgressView(50, 2, GBuffer("other"), 1001);
  manager->RegisterProgressView(50, 2, GBuffer("v0"), 1000);
  manager->RegisterProgressView(50, 2, GBuffer("v0"), 1000);
  EXPECT_EQ(manager->GetRegisteredUIs().Count(), 2);
  const int extra = 4;
  for (int i = 1; i < GQXJMInterface::kMaxProgressViewsPerUser + extra; ++i)
    manager->RegisterProgressView(50, 2, GBuffer(("v" + std::to_string(i)).c_str()), 1000);
  const GTable<GBuffer>& views = manager->GetRegisteredUIs();
  EXPECT_EQ(views.Count(), GQXJMInterface::kMaxProgressViewsPerUser + 1);
  EXPECT_GE(views.Find(GBuffer("other")), 0);
  EXPECT_LT(views.Find(GBuffer("v0")), 0);
  EXPECT_LT(views.Find(GBuffer(("v" + std::to_string(extra - 1)).c_str())), 0);
  EXPECT_GE(views.Find(GBuffer(("v" + std::to_string(extra)).c_str())), 0);
  manager->UnregisterProgressView(GBuffer("other"));
  EXPECT_LT(views.Find(GBuffer("other")), 0);
  while (GetActivationQueue()->Count() > 0) GQXCScheduler::HandlePendingRequest();
}

TEST_F(JobManagerTest, TransitFilesWrittenInTheBackgroundComeAndGoInTheOrderAsked) {
  GQXJMSetTransitFilesInBackground(true);
  // Written and deleted at once: the deletion waits for the writing, and nothing is left.
  GQXJMWriteJobInTransit(Job(5, "five.pdf"));
  GQXJMRemoveJobInTransit(Job(5, "five.pdf"));
  GQXJMWriteJobInTransit(Job(6, "six.pdf"));
  // Turning it off finishes what was asked.
  GQXJMSetTransitFilesInBackground(false);
  EXPECT_FALSE(InTransit(5));
  EXPECT_TRUE(InTransit(6));
  GQXJMRemoveJobInTransit(Job(6, "six.pdf"));
  EXPECT_FALSE(InTransit(6));
}

// A record is written only for a job that waits: one taken within the delay never leaves a file,
// one handed out again after its record was written loses it when it is taken, and one still
// waiting when the writer ends is written then.
TEST_F(JobManagerTest, TransitFilesAreWrittenOnlyForJobsThatWaitPastTheDelay) {
  GQXJMSetTransitFilesInBackground(true, std::chrono::milliseconds(0));
  GQXJMWriteJobInTransit(Job(7, "seven.pdf"));
  GQXJMSetTransitFilesInBackground(false);
  ASSERT_TRUE(InTransit(7));

  GQXJMSetTransitFilesInBackground(true, std::chrono::hours(1));
  GQXJMWriteJobInTransit(Job(7, "seven.pdf"));
  GQXJMWriteJobInTransit(Job(8, "eight.pdf"));
  GQXJMWriteJobInTransit(Job(9, "nine.pdf"));
  GQXJMRemoveJobInTransit(Job(9, "nine.pdf"));
  GQXJMRemoveJobInTransit(Job(7, "seven.pdf"));
  // Deletions are not held back by the records waiting before them.
  for (int wait = 0; wait < 500 && InTransit(7); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(InTransit(7));
  EXPECT_FALSE(InTransit(8));
  GQXJMSetTransitFilesInBackground(false);
  EXPECT_TRUE(InTransit(8));
  EXPECT_FALSE(InTransit(9));
  GQXJMRemoveJobInTransit(Job(8, "eight.pdf"));
  EXPECT_FALSE(InTransit(8));
}

}  // namespace
