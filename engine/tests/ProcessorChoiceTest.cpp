// The scheduler's choice of a processor by the distance of its last job's configuration, and
// its messenger's answers to the job manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/job/GQXCJobStatus.h"
#include "engine/GQXLPSMessenger.h"
#include "engine/tests/JobManagerTestSupport.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXCSoapText.h"

namespace {

using qxetest::FakeProcessManager;
using qxetest::SignalRecorder;

GQXCJobInfo Job(int32_t id, const char* name = "", const char* company = "", const char* language = "") {
  GQXCJobInfo job;
  job.SetJobID(id);
  job.SetFileToProcess(GPathName("/in/file.pdf"));
  job.GetUserInformation().SetUserInfoName(GString(name));
  job.GetUserInformation().SetUserInfoCompany(GString(company));
  job.SetLanguage(GString(language));
  return job;
}

class ProcessorChoiceTest : public qxetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetRunningServices(new GQXCRunningServices);
    server.reset(new SoapLoopbackServer<FakeProcessManager>(processes));
    Register("LibProcessManager", "", server->Port());
  }
  void TearDown() override {
    server.reset();
    SetRunningServices(nullptr);
    EngineTest::TearDown();
  }

  // Makes the job the processor's last one.
  void Run(const char* processor, const GQXCJobInfo& job) {
    processes.free = {processor};
    ASSERT_TRUE(scheduler.ScheduleJob(job));
  }
  std::string Choose(std::vector<std::string> free, const GQXCJobInfo& job) {
    processes.free = free;
    GBuffer chosen;
    scheduler.ChooseProcessor(job, chosen);
    return GQXCSoapText::FromName(chosen);
  }

  FakeProcessManager processes;
  std::unique_ptr<SoapLoopbackServer<FakeProcessManager>> server;
  GQXLPSMessenger scheduler;
};

TEST_F(ProcessorChoiceTest, DistancesWeighTheItemsAProcessorMustSetUp) {
  GQXCJobInfo base = Job(1);
  GQXCColorManagementSettings separate(base.GetProcessData().GetColorManagementSettings());
  separate.SetObjectType(GQXCColorManagementSettings::kImageOtherObjects);
  base.GetProcessData().SetColorManagementSettings(separate);
  GTable<GPathName> lists;
  lists.Append(GPathName("/a.cal"));
  lists.Append(GPathName("/b.cal"));
  base.GetProcessData().SetActionLists(lists);

  GQXCJobInfo reordered(base);
  GTable<GPathName> swapped;
  swapped.Append(GPathName("/b.cal"));
  swapped.Append(GPathName("/a.cal"));
  reordered.GetProcessData().SetActionLists(swapped);
  GQXCJobInfo images(base);
  GQXCColorManagementSettings color(base.GetProcessData().GetColorManagementSettings());
  color.GetImageData().SetSourceRGB(GPathName("/icc/images.icc"));
  images.GetProcessData().SetColorManagementSettings(color);
  GQXCJobInfo language(base);
  language.SetLanguage(GString("deDE"));
  GQXCJobInfo fonts(base);
  GTable<GPathName> folders;
  folders.Append(GPathName("/fonts"));
  fonts.GetProcessData().SetFontFolderPaths(folders);
  GQXCJobInfo others(base);
  others.SetHotFolderName(GString("other"));
  others.SetFileToProcess(GPathName("/in/other.pdf"));
  others.GetProcessData().SetFolderPath(GQXCDataBasic::kSuccessOutput, GPathName("/out"));

  const struct {
    const GQXCJobInfo* job;
    int distance;
  } rows[] = {{&base, 0}, {&reordered, 4}, {&images, 10}, {&language, 3}, {&fonts, 1}, {&others, 0}};
  for (const auto& row : rows) {
    EXPECT_EQ(GQXLPSMessenger::ConfigurationDistance(*row.job, base), row.distance) << &row - rows;
    EXPECT_EQ(GQXLPSMessenger::ConfigurationDistance(base, *row.job), row.distance);
  }
}

TEST_F(ProcessorChoiceTest, TheClosestFreeProcessorWinsAndEqualDistancesKeepTheEarlierOne) {
  Run("p1", Job(1, "a", "b", "deDE"));
  Run("p2", Job(2, "a", "b"));
  Run("p3", Job(3, "a", "b"));
  Run("p4", Job(4));
  // The new job differs from p1's last job by language and two texts (5), from p2's and p3's by
  // two texts (2), from p4's and p5's by nothing (0), from p6's by language and one text (4).
  const GQXCJobInfo job = Job(5);
  EXPECT_EQ(Choose({"p1", "p2", "p3"}, job), "p2");
  Run("p5", Job(6));
  Run("p6", Job(8, "a", "", "deDE"));
  EXPECT_EQ(Choose({"p4", "p5"}, job), "p5");
  EXPECT_EQ(Choose({"p4", "p6"}, job), "p4");
  EXPECT_EQ(Choose({"p2"}, job), "p2");
  EXPECT_EQ(Choose({}, job), "");
}

TEST_F(ProcessorChoiceTest, OnlyASendThatReachedTheProcessorChangesItsEntry) {
  Run("p1", Job(1, "first"));
  processes.answer = GQXCSoap::eGQXLCEnums_Status_NoResponse;
  processes.free = {"p1", "p2"};
  EXPECT_FALSE(scheduler.ScheduleJob(Job(2, "second")));
  EXPECT_EQ(scheduler.GetLastJobs().Find(GBuffer("p1"))->GetJobID(), 1);
  // Listed for the first time: it has its default entry, whether or not the job went there.
  EXPECT_EQ(scheduler.GetLastJobs().Find(GBuffer("p2"))->GetJobID(), 0);

  // A processor that refused the job (busy after all) does not run it: the job is not counted as
  // sent, so that it waits for the next free slot instead of staying in process with no processor.
  processes.answer = GQXCSoap::eGQXLCEnums_Status_Rejected;
  processes.free = {"p1"};
  EXPECT_FALSE(scheduler.ScheduleJob(Job(3, "third")));
  EXPECT_EQ(scheduler.GetLastJobs().Find(GBuffer("p1"))->GetJobID(), 1);
  GBuffer processor;
  EXPECT_FALSE(scheduler.FindProcessorOfJob(3, processor));

  processes.answer = GQXCSoap::eGQXLCEnums_Status_Received;
  EXPECT_TRUE(scheduler.ScheduleJob(Job(3, "third")));
  EXPECT_EQ(scheduler.GetLastJobs().Find(GBuffer("p1"))->GetJobID(), 3);
  ASSERT_TRUE(scheduler.FindProcessorOfJob(3, processor));
  EXPECT_EQ(processor, GBuffer("p1"));
}

TEST_F(ProcessorChoiceTest, TheMessengerAnswersJobsCountsAndAbortsOnTheMainThread) {
  SignalRecorder<GQXCJobStatus> statuses(GQXCEnums::eQXM_JobStatus);
  SignalRecorder<int32_t> counts(GQXCEnums::eQXM_FreeSlotCount);
  GQXCJobInfo job = Job(7);
  processes.free = {};
  GSignal<GQXCJobInfo>::Get(GQXCEnums::eQXM_ScheduleJob)->Emit(job);
  processes.free = {"p1", "p2"};
  GSignal<GQXCJobInfo>::Get(GQXCEnums::eQXM_ScheduleJob)->Emit(job);
  ASSERT_EQ(statuses.messages.size(), 2u);
  EXPECT_EQ(statuses.messages[0].mStatus, GQXCJobStatus::kRejected);
  EXPECT_EQ(Utf8(statuses.messages[0].mJobName), "file.pdf");
  EXPECT_EQ(statuses.messages[1].mStatus, GQXCJobStatus::kAccepted);

  GEmptyMessage none = false;
  GSignal<GEmptyMessage>::Get(GQXCEnums::eQXM_RequestFreeSlotCount)->Emit(none);
  uint32_t id = 7;
  GSignal<uint32_t>::Get(GQXCEnums::eQXM_AbortJob)->Emit(id);
  id = 8;
  GSignal<uint32_t>::Get(GQXCEnums::eQXM_AbortJob)->Emit(id);
  {
    FakeProcessManager gone;
    SoapLoopbackServer<FakeProcessManager> closed(gone);
    Register("LibProcessManager", "", closed.Port());
  }
  GSignal<GEmptyMessage>::Get(GQXCEnums::eQXM_RequestFreeSlotCount)->Emit(none);
  EXPECT_EQ(counts.messages, (std::vector<int32_t>{2, 0}));
  // Both processors were new, both at distance 0: the later one wins.
  EXPECT_EQ(processes.aborted, (std::vector<std::string>{"p2:7"}));
  EXPECT_EQ(processes.sent, (std::vector<std::string>{"p2:7"}));
}

TEST_F(ProcessorChoiceTest, TheFreeProcessorsOfASlotCountTakeTheJobsItRequestsWithoutAskingAgain) {
  processes.free = {"p1", "p2", "p3"};
  scheduler.RequestFreeSlotCount();
  // Three free processors, three jobs: one question in all, each processor one job.
  for (int32_t id = 1; id <= 3; ++id) EXPECT_TRUE(scheduler.ScheduleJob(Job(id))) << id;
  EXPECT_EQ(processes.freeQuestions, 1);
  std::vector<std::string> processors;
  for (const std::string& sent : processes.sent) processors.push_back(sent.substr(0, 2));
  std::sort(processors.begin(), processors.end());
  EXPECT_EQ(processors, (std::vector<std::string>{"p1", "p2", "p3"}));

  // All taken: the next job asks the manager again, and gets what it answers.
  processes.free = {"p2"};
  EXPECT_TRUE(scheduler.ScheduleJob(Job(4)));
  EXPECT_EQ(processes.freeQuestions, 2);
  EXPECT_EQ(processes.sent.back(), "p2:4");

  // A refused send makes the list untrustworthy: the job after it asks again.
  processes.free = {"p1", "p3"};
  scheduler.RequestFreeSlotCount();
  processes.answer = GQXCSoap::eGQXLCEnums_Status_Rejected;
  EXPECT_FALSE(scheduler.ScheduleJob(Job(5)));
  processes.answer = GQXCSoap::eGQXLCEnums_Status_Received;
  const int asked = processes.freeQuestions;
  processes.free = {"p3"};
  EXPECT_TRUE(scheduler.ScheduleJob(Job(5)));
  EXPECT_EQ(processes.freeQuestions, asked + 1);
  EXPECT_EQ(processes.sent.back(), "p3:5");
}

// The engine program's messenger: jobs travel on threads of the messenger's own, one per processor,
// while the main thread goes on, and every outcome comes back through the main thread's queue.
class BackgroundSendTest : public ProcessorChoiceTest {
 protected:
  void SetUp() override {
    ProcessorChoiceTest::SetUp();
    SetActivationQueue(new GQXCActivationQueue(100));
    scheduler.SetSendsInBackground(true);
  }
  void TearDown() override {
    scheduler.SetSendsInBackground(false);
    SetActivationQueue(nullptr);
    ProcessorChoiceTest::TearDown();
  }
  // Runs the queued outcomes until the job has none outstanding, within 10 s.
  bool RunOutcomes(int32_t jobID) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (scheduler.IsSending(jobID) && std::chrono::steady_clock::now() < until) {
      if (GetActivationQueue()->Count() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      else
        GQXCScheduler::HandlePendingRequest();
    }
    return !scheduler.IsSending(jobID);
  }
  void Schedule(int32_t id) {
    GQXCJobInfo job = Job(id);
    GSignal<GQXCJobInfo>::Get(GQXCEnums::eQXM_ScheduleJob)->Emit(job);
  }
  int FreeQuestions() {
    std::lock_guard<std::mutex> hold(processes.lock);
    return processes.freeQuestions;
  }
  // Waits, within 10 s, until an answer of the manager waits in the main thread's queue.
  bool AnswerQueued() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (GetActivationQueue()->Count() == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return GetActivationQueue()->Count() != 0;
  }
  // The free-slot question, asked off the main thread, and its answer taken in.
  void AskFreeSlots() {
    scheduler.RequestFreeSlotCount();
    ASSERT_TRUE(AnswerQueued());
    GQXCScheduler::HandlePendingRequest();
  }
};

TEST_F(BackgroundSendTest, TheFreeListIsAskedOffTheMainThreadOnceAtATimeAndAJobWaitsForItsAnswer) {
  SignalRecorder<int32_t> counts(GQXCEnums::eQXM_FreeSlotCount);
  processes.free = {"p1", "p2", "p3"};
  // Asked three times while the first answer has not been taken in: one question goes out.
  for (int i = 0; i < 3; ++i) scheduler.RequestFreeSlotCount();
  ASSERT_TRUE(AnswerQueued());
  EXPECT_EQ(FreeQuestions(), 1);
  EXPECT_TRUE(counts.messages.empty());
  // A job handed out meanwhile waits for that answer: the main thread never asks itself.
  Schedule(1);
  GBuffer chosen;
  EXPECT_FALSE(scheduler.FindProcessorOfJob(1, chosen));
  EXPECT_EQ(FreeQuestions(), 1);
  // The next question goes out as the answer is taken in: the manager answers it once the
  // processor chosen is off its list, as the real one lists a processor busy once it has a job.
  {
    std::lock_guard<std::mutex> hold(processes.lock);
    processes.holdAnswers = true;
  }
  GQXCScheduler::HandlePendingRequest();
  ASSERT_TRUE(scheduler.FindProcessorOfJob(1, chosen));
  {
    std::lock_guard<std::mutex> hold(processes.lock);
    processes.free.erase(std::find(processes.free.begin(), processes.free.end(), std::string(chosen.CStr())));
    processes.holdAnswers = false;
  }
  processes.released.notify_all();
  ASSERT_TRUE(RunOutcomes(1));
  // The answer counts as the manager gave it (the job is still the job manager's pending one);
  // the wishes to ask made meanwhile are one more question, whose answer counts as the manager
  // says.
  while (counts.messages.size() < 2 && AnswerQueued()) GQXCScheduler::HandlePendingRequest();
  EXPECT_EQ(counts.messages, (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(FreeQuestions(), 2);
}

TEST_F(BackgroundSendTest, NFreeProcessorsGetNJobsInOnePassAndEachOutcomeComesBeforeItsJobsStatuses) {
  SignalRecorder<GQXCJobStatus> statuses(GQXCEnums::eQXM_JobStatus);
  processes.free = {"p1", "p2", "p3"};
  AskFreeSlots();
  // The main thread hands out all three at once: no outcome yet, each processor taken.
  for (int32_t id = 1; id <= 3; ++id) Schedule(id);
  EXPECT_TRUE(statuses.messages.empty());
  EXPECT_EQ(processes.freeQuestions, 1);
  // A fourth job finds the answer just given used up: it is refused without a second question.
  Schedule(4);
  EXPECT_EQ(processes.freeQuestions, 1);
  ASSERT_EQ(statuses.messages.size(), 1u);
  EXPECT_EQ(statuses.messages[0].mJobID, 4);
  EXPECT_EQ(statuses.messages[0].mStatus, GQXCJobStatus::kRejected);
  statuses.messages.clear();

  // A status of the job's run that overtakes the outcome of its send waits behind it.
  GQXCJobStatus done;
  done.mJobID = 2;
  done.mStatus = GQXCJobStatus::kJobDone;
  EXPECT_TRUE(scheduler.HoldWhileSending(done));
  for (int32_t id = 1; id <= 3; ++id) ASSERT_TRUE(RunOutcomes(id)) << id;
  ASSERT_EQ(statuses.messages.size(), 4u);
  // The sends to the three processors travel side by side, so their outcomes come in any order;
  // a job's own statuses follow its outcome.
  std::vector<std::pair<int32_t, int>> seen;
  for (const GQXCJobStatus& status : statuses.messages) seen.emplace_back(status.mJobID, status.mStatus);
  const auto accepted2 = std::find(seen.begin(), seen.end(), std::make_pair(int32_t{2}, int{GQXCJobStatus::kAccepted}));
  const auto done2 = std::find(seen.begin(), seen.end(), std::make_pair(int32_t{2}, int{GQXCJobStatus::kJobDone}));
  EXPECT_LT(accepted2 - seen.begin(), done2 - seen.begin());
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int>>{{1, GQXCJobStatus::kAccepted},
                                                        {2, GQXCJobStatus::kAccepted},
                                                        {2, GQXCJobStatus::kJobDone},
                                                        {3, GQXCJobStatus::kAccepted}}));
  std::vector<std::string> processors;
  for (const std::string& sent : processes.sent) processors.push_back(sent.substr(0, 2));
  std::sort(processors.begin(), processors.end());
  EXPECT_EQ(processors, (std::vector<std::string>{"p1", "p2", "p3"}));
  // Once its job has arrived, nothing is held any more.
  EXPECT_FALSE(scheduler.HoldWhileSending(done));
}

TEST_F(BackgroundSendTest, AJobThatDidNotArriveLeavesItsProcessorAsItWasAndAnAbortWaitsForTheArrival) {
  SignalRecorder<GQXCJobStatus> statuses(GQXCEnums::eQXM_JobStatus);
  Run("p1", Job(1, "first"));
  processes.free = {"p1"};
  processes.answer = GQXCSoap::eGQXLCEnums_Status_Rejected;
  AskFreeSlots();
  Schedule(2);
  ASSERT_TRUE(RunOutcomes(2));
  ASSERT_EQ(statuses.messages.size(), 1u);
  EXPECT_EQ(statuses.messages[0].mStatus, GQXCJobStatus::kRejected);
  GBuffer processor;
  EXPECT_FALSE(scheduler.FindProcessorOfJob(2, processor));
  EXPECT_EQ(scheduler.GetLastJobs().Find(GBuffer("p1"))->GetJobID(), 1);

  // The refusal makes the next job ask the manager again; an abort given while the job waits for
  // the answer, and while it travels, reaches its processor after the job, not before.
  processes.answer = GQXCSoap::eGQXLCEnums_Status_Received;
  Schedule(3);
  uint32_t abort = 3;
  GSignal<uint32_t>::Get(GQXCEnums::eQXM_AbortJob)->Emit(abort);
  ASSERT_TRUE(AnswerQueued());
  GQXCScheduler::HandlePendingRequest();
  ASSERT_TRUE(RunOutcomes(3));
  EXPECT_EQ(processes.sent.back(), "p1:3");
  // The abort goes to the manager on a worker of its own.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::vector<std::string> aborted;
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::lock_guard<std::mutex> hold(processes.lock);
    aborted = processes.aborted;
  } while (aborted.empty() && std::chrono::steady_clock::now() < until);
  EXPECT_EQ(aborted, (std::vector<std::string>{"p1:3"}));
}

// A send that comes back without telling whether the processor took the job (the manager lost its
// call to the processor, or ended) is not sent again: the job stays its processor's, which takes
// nothing else, until a status of the job's run makes it taken, or the processor is listed free
// afterwards, with no record of the job's end, which makes it refused.
TEST_F(BackgroundSendTest, AJobWhoseSendEndedInDoubtStaysItsProcessorsUntilTheProcessorTells) {
  SignalRecorder<GQXCJobStatus> statuses(GQXCEnums::eQXM_JobStatus);
  const auto outcome = [&] {
    ASSERT_TRUE(AnswerQueued());
    GQXCScheduler::HandlePendingRequest();
  };
  processes.free = {"p1"};
  AskFreeSlots();
  processes.answer = GQXCSoap::eGQXLCEnums_Status_NoResponse;
  Schedule(1);
  outcome();
  EXPECT_TRUE(scheduler.IsInDoubt(1));
  EXPECT_TRUE(statuses.messages.empty());
  // Neither sent again nor another job sent to its processor meanwhile.
  Schedule(1);
  Schedule(2);
  EXPECT_EQ(processes.sent, (std::vector<std::string>{"p1:1"}));
  ASSERT_EQ(statuses.messages.size(), 1u);
  EXPECT_EQ(statuses.messages[0].mJobID, 2);
  EXPECT_EQ(statuses.messages[0].mStatus, GQXCJobStatus::kRejected);
  statuses.messages.clear();

  GQXCJobStatus running;
  running.mJobID = 1;
  running.mStatus = GQXCJobStatus::kProcessingDoc;
  EXPECT_TRUE(scheduler.HoldWhileSending(running));
  outcome();
  EXPECT_FALSE(scheduler.IsSending(1));
  ASSERT_EQ(statuses.messages.size(), 2u);
  EXPECT_EQ(statuses.messages[0].mStatus, GQXCJobStatus::kAccepted);
  EXPECT_EQ(statuses.messages[1].mStatus, GQXCJobStatus::kProcessingDoc);
  GBuffer processor;
  EXPECT_TRUE(scheduler.FindProcessorOfJob(1, processor));
  statuses.messages.clear();

  // Job 3 in doubt too: the processor listed free by the next ask never took it. The answer that
  // sent job 1 is used up, so job 3 goes out on a new one.
  AskFreeSlots();
  Schedule(3);
  outcome();
  ASSERT_TRUE(scheduler.IsInDoubt(3));
  AskFreeSlots();
  EXPECT_FALSE(scheduler.IsSending(3));
  ASSERT_FALSE(statuses.messages.empty());
  EXPECT_EQ(statuses.messages[0].mJobID, 3);
  EXPECT_EQ(statuses.messages[0].mStatus, GQXCJobStatus::kRejected);
  EXPECT_FALSE(scheduler.FindProcessorOfJob(3, processor));
}

}  // namespace
