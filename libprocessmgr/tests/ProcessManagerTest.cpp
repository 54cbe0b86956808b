// The process manager's bookkeeping, with the onward calls recorded in place of SOAP.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "common/job/GQXCJobStatus.h"
#include "common/job/GQXCProgressUpdateInfo.h"
#include "common/job/GQXCValidateConfig.h"
#include "common/settings/GQXCSetting.h"
#include "libprocessmgr/GQXLPMCalls.h"
#include "libprocessmgr/GQXLPMProcessManager.h"
#include "processing/messenger/GQXLPStatus.h"
#include "server/GQXCDumpStream.h"

namespace {

std::string Text(const GBuffer& id) { return id.CStr(); }

std::vector<std::string> Texts(const GTable<GBuffer>& ids) {
  std::vector<std::string> out;
  for (const GBuffer& id : ids) out.push_back(Text(id));
  return out;
}

void Ids(const std::vector<std::string>& texts, GTable<GBuffer>& ids) {
  for (const std::string& text : texts) ids.Append(GBuffer(text.c_str()));
}

GQXCJobStatus Status(int jobID, int status) {
  GQXCJobStatus record;
  record.mJobID = jobID;
  record.mStatus = status;
  return record;
}

class RecordingCalls : public GQXLPMCalls {
 public:
  int SendStatusRequest(const GBuffer& id) override {
    statusRequests.push_back(Text(id));
    auto found = answers.find(Text(id));
    return found != answers.end() ? found->second : GQXLCEnums::kNoResponse;
  }
  bool SendProgressInterval(const GBuffer& id, const GQXCProgressUpdateInfo& info) override {
    progress.push_back(Text(id));
    lastFraction = info.GetProgressFraction();
    return progressWorks;
  }
  bool SendSetting(const GBuffer& id, const GQXCSetting& setting) override {
    settings.push_back(Text(id) + "=" + reinterpret_cast<const char*>(setting.mPathName.GetInternalString().ToUTF8().CStr()));
    return true;
  }
  bool SendFreeSlotCount(int count) override {
    freeSlots.push_back(count);
    return engineTakesCount;
  }
  bool SendStatusUpdate(const GQXCJobStatus& status) override {
    statusUpdates.push_back(status);
    return true;
  }
  bool SendRequestSettingUpdate(const GQXCSetting&) override {
    ++settingRequests;
    return schedulerRunning;
  }
  bool SendValidatedConfigurations(const GTable<GQXCValidateConfig>& configs) override {
    if (configs.Count() != 0) validated.push_back(configs.Count());
    return true;
  }
  bool SendValidateConfig(const GQXCValidateConfig& config) override {
    toValidate.push_back(reinterpret_cast<const char*>(config.mJobID.ToUTF8().CStr()));
    return checkerTakes;
  }

  std::map<std::string, int> answers;
  bool progressWorks = true;
  bool schedulerRunning = false;
  std::vector<std::string> statusRequests;
  std::vector<std::string> progress;
  std::vector<std::string> settings;
  std::vector<int> freeSlots;
  std::vector<GQXCJobStatus> statusUpdates;
  std::vector<int> validated;
  std::vector<std::string> toValidate;
  bool checkerTakes = false;
  bool engineTakesCount = true;
  int settingRequests = 0;
  double lastFraction = 0.0;
};

class ProcessManagerTest : public ::testing::Test {
 protected:
  void Run(const std::vector<std::string>& running) {
    GTable<GBuffer> ids;
    Ids(running, ids);
    mManager.UpdateRunningProcesses(ids);
  }

  RecordingCalls mCalls;
  GQXLPMProcessManager mManager{&mCalls};
};

TEST_F(ProcessManagerTest, RefreshCountsProcessorsThatAreIdle) {
  Run({"p1", "p2"});
  mCalls.answers = {{"p1", GQXLCEnums::kIdle}, {"p2", GQXLCEnums::kProcessing}};
  struct Case {
    const char* id;
    int status;
    std::vector<int> sent;
  } cases[] = {
      {"p1", GQXLCEnums::kIdle, {1}},
      {"VC", GQXLCEnums::kIdle, {}},
      {"p1", GQXLCEnums::kProcessing, {}},
      {"p9", GQXLCEnums::kIdle, {}},  // not yet named by a push: "unregistered processor reporting for duty"
      {"p2", GQXLCEnums::kIdle, {1}},  // its own report outdates the answer it gave before
      {"p1", GQXLCEnums::kIdle, {2}},
  };
  for (const Case& c : cases) {
    mCalls.freeSlots.clear();
    mManager.RefreshProcessor(GBuffer(c.id), c.status);
    EXPECT_EQ(mCalls.freeSlots, c.sent) << c.id << " " << c.status;
  }
}

// The statuses the processors report stand in for asking them; a processor is asked only while
// its status is unknown, once its job has ended, or when nothing came from it for the trust bound.
TEST_F(ProcessManagerTest, FreeProcessorsAreAskedOnlyWhenTheirStatusIsNotKnown) {
  mCalls.answers = {{"p1", GQXLCEnums::kIdle}, {"p2", GQXLCEnums::kIdle}, {"p3", GQXLCEnums::kNoResponse}};
  Run({"p1", "p2", "p3"});
  EXPECT_EQ(mCalls.statusRequests, (std::vector<std::string>{"p1", "p2", "p3"}));
  auto Free = [&] {
    mCalls.statusRequests.clear();
    GTable<GBuffer> free;
    mManager.GetFreeProcessors(free);
    return Texts(free);
  };
  // Known idle: nobody but the silent one is asked again.
  EXPECT_EQ(Free(), (std::vector<std::string>{"p1", "p2"}));
  EXPECT_EQ(mCalls.statusRequests, std::vector<std::string>{"p3"});
  // A job taken makes the processor busy without asking it.
  mManager.JobSent(GBuffer("p1"), GQXLCEnums::kReceived);
  EXPECT_EQ(Free(), std::vector<std::string>{"p2"});
  EXPECT_EQ(mCalls.statusRequests, std::vector<std::string>{"p3"});
  // A refused job leaves the processor's status to be asked.
  mCalls.answers["p2"] = GQXLCEnums::kProcessing;
  mManager.JobSent(GBuffer("p2"), GQXLCEnums::kRejected);
  EXPECT_TRUE(Free().empty());
  EXPECT_EQ(mCalls.statusRequests, (std::vector<std::string>{"p2", "p3"}));
  // The final status of p1's job: p1 is asked once its Idle report is late (it was lost).
  mManager.SetJobStatus(GBuffer("p1"), Status(7, GQXCJobStatus::kJobDone));
  mManager.SetReportWait(std::chrono::seconds(0));
  EXPECT_EQ(Free(), std::vector<std::string>{"p1"});
  EXPECT_EQ(mCalls.statusRequests, (std::vector<std::string>{"p1", "p3"}));
  mManager.SetReportWait(GQXLPMProcessManager::kReportWait);
  // An Idle report that came in before the job now running was sent is old news.
  const GQXLPMProcessManager::Clock::time_point before = GQXLPMProcessManager::Clock::now();
  mManager.JobSent(GBuffer("p1"), GQXLCEnums::kReceived);
  mManager.RefreshProcessor(GBuffer("p1"), GQXLCEnums::kIdle, before);
  EXPECT_TRUE(Free().empty());
  // Past the trust bound every processor is asked again: a lost report holds none back for long.
  mManager.SetStatusTrust(std::chrono::seconds(0));
  EXPECT_EQ(Free(), std::vector<std::string>{"p1"});
  EXPECT_EQ(mCalls.statusRequests, (std::vector<std::string>{"p1", "p2", "p3"}));
  // A processor that left is forgotten; one that comes back is asked first.
  mManager.SetStatusTrust(std::chrono::hours(1));
  Run({"p2", "p3"});
  mCalls.answers["p1"] = GQXLCEnums::kProcessing;
  mCalls.statusRequests.clear();
  Run({"p1", "p2", "p3"});
  EXPECT_EQ(mCalls.statusRequests, (std::vector<std::string>{"p3", "p1"}));  // in the table's order
  EXPECT_TRUE(Free().empty());
  EXPECT_EQ(mCalls.statusRequests, std::vector<std::string>{"p3"});
}

// The engine hands out jobs side by side and asks for the free processors while some are on
// their way: a processor a job is going to must not be listed, or the engine's next job for it
// is refused, whatever an Idle report or an old answer says meanwhile.
TEST_F(ProcessManagerTest, AProcessorAJobIsOnItsWayToIsNotListedAsFree) {
  mCalls.answers = {{"p1", GQXLCEnums::kIdle}, {"p2", GQXLCEnums::kIdle}};
  Run({"p1", "p2"});
  auto Free = [&] {
    GTable<GBuffer> free;
    mManager.AnswerFreeProcessors(free);
    return Texts(free);
  };
  EXPECT_EQ(Free(), (std::vector<std::string>{"p1", "p2"}));
  mManager.JobSending(GBuffer("p1"), 1);
  mManager.RefreshProcessor(GBuffer("p1"), GQXLCEnums::kIdle);
  mManager.SetStatusTrust(std::chrono::seconds(0));  // asked again: its Idle answer is older than the job
  EXPECT_EQ(Free(), std::vector<std::string>{"p2"});
  // The answer decides: refused, it is asked again; taken, it is busy.
  mManager.JobSent(GBuffer("p1"), GQXLCEnums::kRejected);
  EXPECT_EQ(Free(), (std::vector<std::string>{"p1", "p2"}));
  mManager.SetStatusTrust(GQXLPMProcessManager::kStatusTrust);
  mManager.JobSending(GBuffer("p2"), 2);
  mManager.JobSent(GBuffer("p2"), GQXLCEnums::kReceived);
  EXPECT_EQ(Free(), std::vector<std::string>{"p1"});
  // A short job ends before its answer is in: the report after its final status stands, also
  // when the two are taken from the queue only after the answer.
  mManager.JobSending(GBuffer("p1"), 3);
  mManager.SetJobStatus(GBuffer("p1"), Status(3, GQXCJobStatus::kJobDone));
  mManager.RefreshProcessor(GBuffer("p1"), GQXLCEnums::kIdle);
  mManager.JobSent(GBuffer("p1"), GQXLCEnums::kReceived);
  EXPECT_EQ(Free(), std::vector<std::string>{"p1"});
  mManager.JobSending(GBuffer("p1"), 4);
  const GQXLPMProcessManager::Clock::time_point reported = GQXLPMProcessManager::Clock::now();
  mManager.JobSent(GBuffer("p1"), GQXLCEnums::kReceived);
  mManager.SetJobStatus(GBuffer("p1"), Status(4, GQXCJobStatus::kJobDone));
  mManager.RefreshProcessor(GBuffer("p1"), GQXLCEnums::kIdle, reported);
  EXPECT_EQ(Free(), std::vector<std::string>{"p1"});
}

// A processor reports its status right after its job's final status: until then it takes no job,
// and its report stands without asking it; only a report that does not come within the wait has
// it asked, by the engine's question or, with nobody asking, by the pass over silent processors.
TEST_F(ProcessManagerTest, AProcessorWhoseJobEndedIsBusyUntilItReportsAndAskedOnlyWhenTheReportIsLate) {
  mCalls.answers = {{"p1", GQXLCEnums::kIdle}, {"p2", GQXLCEnums::kIdle}};
  Run({"p1", "p2"});
  auto Free = [&] {
    mCalls.statusRequests.clear();
    GTable<GBuffer> free;
    mManager.GetFreeProcessors(free);
    return Texts(free);
  };
  auto Give = [&](const char* id, int job) {
    // As the served SendJobToProcess records a job the processor took.
    mManager.JobSent(GBuffer(id), GQXLCEnums::kReceived);
    mManager.SetJobStatus(GBuffer(id), Status(job, GQXCJobStatus::kAccepted));
  };
  Give("p1", 1);
  Give("p2", 2);
  mManager.SetJobStatus(GBuffer("p1"), Status(1, GQXCJobStatus::kJobDone));
  EXPECT_TRUE(Free().empty());
  EXPECT_TRUE(mCalls.statusRequests.empty());
  mCalls.freeSlots.clear();
  // The final status waited for the report: the engine asks after it and finds p1 free, so no
  // count goes for it.
  mManager.RefreshProcessor(GBuffer("p1"), GQXLCEnums::kIdle);
  EXPECT_TRUE(mCalls.freeSlots.empty());
  EXPECT_EQ(Free(), std::vector<std::string>{"p1"});
  EXPECT_TRUE(mCalls.statusRequests.empty());

  // p1 took its next job before the final status of its previous one was taken from the queue:
  // that status tells nothing of the job it runs now, which keeps it busy.
  Give("p1", 3);
  Give("p1", 5);
  mManager.SetJobStatus(GBuffer("p1"), Status(3, GQXCJobStatus::kJobDone));
  mManager.SetReportWait(std::chrono::seconds(0));
  EXPECT_TRUE(Free().empty());
  EXPECT_TRUE(mCalls.statusRequests.empty());

  // p2's report never comes: past the wait the engine's question asks it, and so does the tick
  // when the engine does not ask.
  mManager.SetReportWait(GQXLPMProcessManager::kReportWait);
  mManager.SetJobStatus(GBuffer("p2"), Status(2, GQXCJobStatus::kJobDone));
  mManager.HandlePendingTasks();
  EXPECT_TRUE(Free().empty());
  EXPECT_TRUE(mCalls.statusRequests.empty());
  mManager.SetReportWait(std::chrono::seconds(0));
  EXPECT_EQ(Free(), std::vector<std::string>{"p2"});
  EXPECT_EQ(mCalls.statusRequests, std::vector<std::string>{"p2"});
  Give("p2", 4);
  mManager.SetJobStatus(GBuffer("p2"), Status(4, GQXCJobStatus::kJobDone));
  mCalls.freeSlots.clear();
  mCalls.statusRequests.clear();
  mManager.HandlePendingTasks();
  EXPECT_EQ(mCalls.statusRequests, std::vector<std::string>{"p2"});
  EXPECT_EQ(mCalls.freeSlots, std::vector<int>{1});
}

// The engine asks for the free processors once it has finished a job: the Idle report of the
// job's processor tells it nothing new when its question lists the processor. So the final status
// waits for the report (up to the hold), and the count waits for the engine's question. With the
// status gone before the report, asked before the report, or not at all within the wait, the
// count goes.
TEST_F(ProcessManagerTest, TheCountOfAProcessorWhoseJobEndedWaitsForTheEnginesQuestion) {
  mCalls.answers = {{"p1", GQXLCEnums::kIdle}, {"p2", GQXLCEnums::kIdle}};
  Run({"p1", "p2"});
  auto Finish = [&](const char* id, int job) {
    mManager.JobSent(GBuffer(id), GQXLCEnums::kReceived);
    mManager.SetJobStatus(GBuffer(id), Status(job, GQXCJobStatus::kJobDone));
    mManager.HandlePendingTasks();
  };
  auto Ask = [&] {
    GTable<GBuffer> free;
    mManager.AnswerFreeProcessors(free);
    return Texts(free);
  };
  auto Sent = [&] {
    std::vector<int> jobs;
    for (const GQXCJobStatus& status : mCalls.statusUpdates) jobs.push_back(status.mJobID);
    mCalls.statusUpdates.clear();
    return jobs;
  };
  GQXLPMProcessManager::Clock::time_point due;
  mCalls.freeSlots.clear();
  // The final status waits for the report, and goes with it; the question after it lists p1.
  mManager.SetFinalHold(std::chrono::hours(1));
  Finish("p1", 1);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(mManager.GetWakeDue(due));  // the loop wakes for the held status
  mManager.RefreshProcessor(GBuffer("p1"), GQXLCEnums::kIdle);
  mManager.HandlePendingTasks();
  EXPECT_EQ(Sent(), std::vector<int>{1});
  EXPECT_TRUE(mCalls.freeSlots.empty());
  EXPECT_EQ(Ask(), (std::vector<std::string>{"p1", "p2"}));
  EXPECT_FALSE(mManager.GetWakeDue(due));
  mManager.SetCountWait(std::chrono::seconds(0));
  mManager.HandlePendingTasks();
  EXPECT_TRUE(mCalls.freeSlots.empty());
  // A report that does not come within the hold holds the status no longer.
  mManager.SetCountWait(GQXLPMProcessManager::kCountWait);
  mManager.SetFinalHold(std::chrono::seconds(0));
  Finish("p1", 2);
  EXPECT_EQ(Sent(), std::vector<int>{2});
  // The question before the report: its answer missed the processor, the report's count goes at once.
  EXPECT_EQ(Ask(), std::vector<std::string>{"p2"});
  mManager.RefreshProcessor(GBuffer("p1"), GQXLCEnums::kIdle);
  EXPECT_EQ(mCalls.freeSlots, std::vector<int>{2});
  // No question within the wait: the count goes once the wait is over, and once.
  mCalls.freeSlots.clear();
  mManager.SetCountWait(std::chrono::hours(1));
  Finish("p1", 3);
  mManager.RefreshProcessor(GBuffer("p1"), GQXLCEnums::kIdle);
  mManager.HandlePendingTasks();
  EXPECT_TRUE(mCalls.freeSlots.empty());
  mManager.SetCountWait(std::chrono::seconds(0));
  Finish("p2", 4);
  mManager.RefreshProcessor(GBuffer("p2"), GQXLCEnums::kIdle);
  EXPECT_TRUE(mCalls.freeSlots.empty());
  mManager.HandlePendingTasks();
  mManager.HandlePendingTasks();
  EXPECT_EQ(mCalls.freeSlots, std::vector<int>{2});
  // A processor given a job in the meantime holds no count back.
  mCalls.freeSlots.clear();
  mManager.JobSent(GBuffer("p1"), GQXLCEnums::kReceived);
  EXPECT_FALSE(mManager.GetWakeDue(due));
  mManager.HandlePendingTasks();
  EXPECT_TRUE(mCalls.freeSlots.empty());
}

// Nothing may wait for a report that was lost: past the bound the manager asks a busy processor
// again by itself, and tells the engine once it is free.
TEST_F(ProcessManagerTest, ABusyProcessorSilentPastTheBoundIsAskedWithoutTheEngine) {
  mCalls.answers = {{"p1", GQXLCEnums::kIdle}, {"p2", GQXLCEnums::kIdle}};
  Run({"p1", "p2"});
  mManager.JobSent(GBuffer("p1"), GQXLCEnums::kReceived);
  auto Tick = [&] {
    mCalls.statusRequests.clear();
    mCalls.freeSlots.clear();
    mManager.HandlePendingTasks();
  };
  Tick();
  EXPECT_TRUE(mCalls.statusRequests.empty());  // within the bound
  mManager.SetStatusTrust(std::chrono::seconds(0));
  mCalls.answers["p1"] = GQXLCEnums::kProcessing;
  Tick();
  EXPECT_EQ(mCalls.statusRequests, (std::vector<std::string>{"p1", "p2"}));
  EXPECT_TRUE(mCalls.freeSlots.empty());
  mCalls.answers["p1"] = GQXLCEnums::kIdle;  // its final status and Idle report never came
  Tick();
  EXPECT_EQ(mCalls.freeSlots, std::vector<int>{2});
  Tick();
  EXPECT_TRUE(mCalls.statusRequests.empty());  // every processor idle: an idle manager asks nobody
}

// A processor that stops answering (stopped by a signal, swapped out) holds up no setting: what
// goes out while it is silent is kept for it and sent once the background pass hears it again.
TEST_F(ProcessManagerTest, ASilentProcessorGetsWhatItMissedOnceItAnswersAgain) {
  mManager.SetBackgroundAsking(true);
  mCalls.answers = {{"p1", GQXLCEnums::kIdle}, {"p2", GQXLCEnums::kNoResponse}};
  Run({"p1", "p2"});
  mCalls.settings.clear();
  mCalls.progress.clear();
  mManager.ChangeSetting(GQXCSetting(GQXCSetting::kTempFolder, GPathName(GString("/tmp/m"))));
  GQXCProgressUpdateInfo info;
  mManager.SetProgressInterval(info);
  EXPECT_EQ(mCalls.settings, (std::vector<std::string>{"p1=/tmp/m", "VC=/tmp/m"}));
  EXPECT_EQ(mCalls.progress, std::vector<std::string>{"p1"});
  mManager.SetStatusTrust(std::chrono::seconds(0));
  mCalls.answers["p2"] = GQXLCEnums::kIdle;
  // The background question runs on a thread of its own; its answer is taken at a later pass.
  for (int pass = 0; pass < 200 && mCalls.settings.size() < 3; ++pass) {
    mManager.HandlePendingTasks();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(mCalls.settings, (std::vector<std::string>{"p1=/tmp/m", "VC=/tmp/m", "p2=/tmp/m"}));
  EXPECT_EQ(mCalls.progress, (std::vector<std::string>{"p1", "p2"}));
}

TEST_F(ProcessManagerTest, PushKeepsOrderDropsGoneOnesAndSendsProgressAndTempFolder) {
  Run({"p1", "p3"});
  mManager.ChangeSetting(GQXCSetting(GQXCSetting::kTempFolder, GPathName(GString("/tmp/qx"))));
  mCalls.progress.clear();
  mCalls.settings.clear();
  mCalls.freeSlots.clear();
  mCalls.answers = {{"p1", GQXLCEnums::kIdle}, {"p2", GQXLCEnums::kIdle}};
  Run({"p1", "", "p2", "VC"});
  EXPECT_EQ(Texts(mManager.GetProcessors()), (std::vector<std::string>{"p1", "p2"}));
  EXPECT_EQ(mCalls.progress, (std::vector<std::string>{"p1", "p2"}));
  EXPECT_EQ(mCalls.lastFraction, -2.0);
  EXPECT_EQ(mCalls.settings, (std::vector<std::string>{"p1=/tmp/qx", "p2=/tmp/qx", "VC=/tmp/qx"}));
  EXPECT_EQ(mCalls.freeSlots, std::vector<int>{2});
}

TEST_F(ProcessManagerTest, AllBusyOrNoTempFolderSendsNeitherCountNorSetting) {
  mCalls.answers = {{"p1", GQXLCEnums::kProcessing}};
  Run({"p1"});
  EXPECT_EQ(mCalls.freeSlots, std::vector<int>{0});  // the SOAP sender drops a count below 1
  EXPECT_TRUE(mCalls.settings.empty());
  // "VC" is never a slot, but gets the temporary folder once it is known.
  Run({"VC"});
  EXPECT_TRUE(mManager.GetProcessors().Count() == 0);
  mManager.ChangeSetting(GQXCSetting(GQXCSetting::kTempFolder, GPathName(GString("/tmp/t"))));
  EXPECT_EQ(mCalls.settings, std::vector<std::string>{"VC=/tmp/t"});
}

TEST_F(ProcessManagerTest, ProcessorsWithoutTempFolderHaveItAskedForOnTheirBehalf) {
  Run({"p1"});
  Run({"p1", "p2"});
  ASSERT_EQ(mManager.GetSettingUpdates().Count(), 1);
  EXPECT_EQ(mManager.GetSettingUpdates()[0].mSetting, GQXCSetting::kTempFolder);
  mManager.ChangeSetting(GQXCSetting(GQXCSetting::kTempFolder, GPathName(GString("/tmp/b"))));
  const int before = mCalls.settingRequests;
  Run({"p1", "p2", "p3"});
  mManager.HandlePendingTasks();
  mManager.HandlePendingTasks();
  // The known folder answered the waiting request; nothing more goes to the engine.
  EXPECT_EQ(mManager.GetSettingUpdates().Count(), 0);
  EXPECT_EQ(mCalls.settingRequests, before);
}

TEST_F(ProcessManagerTest, ATempFolderTheEngineNeverSentIsAskedForAgainAfterTheWait) {
  mCalls.schedulerRunning = true;
  Run({"p1"});
  ASSERT_EQ(mCalls.settingRequests, 1);
  // The engine took the request; its answer is on its way for the wait.
  mManager.HandlePendingTasks();
  EXPECT_EQ(mCalls.settingRequests, 1);
  // It did not come: every pass past the wait asks again.
  mManager.SetTempFolderWait(std::chrono::milliseconds(0));
  mManager.HandlePendingTasks();
  mManager.HandlePendingTasks();
  EXPECT_EQ(mCalls.settingRequests, 3);
  mManager.ChangeSetting(GQXCSetting(GQXCSetting::kTempFolder, GPathName(GString("/tmp/c"))));
  mManager.HandlePendingTasks();
  EXPECT_EQ(mCalls.settingRequests, 3);
}

TEST_F(ProcessManagerTest, StoppedProcessorReportsItsUnfinishedJobAsCrashedOnce) {
  Run({"p1", "p2"});
  mManager.SetJobStatus(GBuffer("p1"), Status(17, GQXCJobStatus::kProcessingPage));
  mManager.SetJobStatus(GBuffer("p2"), Status(18, GQXCJobStatus::kJobDone));
  mManager.ProcessorStopped(GBuffer("p1"));
  mManager.ProcessorStopped(GBuffer("p2"));
  ASSERT_EQ(mCalls.statusUpdates.size(), 1u);
  EXPECT_EQ(mCalls.statusUpdates[0].mJobID, 17);
  EXPECT_EQ(mCalls.statusUpdates[0].mStatus, GQXCJobStatus::kCrashed);
  EXPECT_FALSE(mManager.HasStatus(GBuffer("p1")));
  EXPECT_TRUE(mManager.HasStatus(GBuffer("p2")));
  // The pending update of p1 finds no entry and is skipped; p2's finished job goes once.
  Run({});
  mCalls.statusUpdates.clear();
  mManager.HandlePendingTasks();
  ASSERT_EQ(mCalls.statusUpdates.size(), 1u);
  EXPECT_EQ(mCalls.statusUpdates[0].mJobID, 18);
  mManager.HandlePendingTasks();
  EXPECT_EQ(mCalls.statusUpdates.size(), 1u);
}

// A processor that finished a job can be given the next one before the manager forwarded the
// final status: that status still reaches the engine, once and before the next job's statuses,
// and the next job stays the processor's record, so that a crash is reported for it.
TEST_F(ProcessManagerTest, AFinalStatusIsNeverFoldedIntoTheNextJobsStatus) {
  Run({"p1"});
  for (bool finalQueuedFirst : {true, false}) {
    SCOPED_TRACE(finalQueuedFirst ? "final status queued before the next job" : "next job before the final status");
    mCalls.statusUpdates.clear();
    mManager.SetJobStatus(GBuffer("p1"), Status(1, GQXCJobStatus::kProcessingPage));
    if (finalQueuedFirst) mManager.SetJobStatus(GBuffer("p1"), Status(1, GQXCJobStatus::kJobDone));
    mManager.SetJobStatus(GBuffer("p1"), Status(2, GQXCJobStatus::kAccepted));
    if (!finalQueuedFirst) mManager.SetJobStatus(GBuffer("p1"), Status(1, GQXCJobStatus::kJobDone));
    mManager.SetJobStatus(GBuffer("p1"), Status(2, GQXCJobStatus::kProcessingDoc));
    mManager.HandlePendingTasks();
    std::vector<std::string> sent;
    for (const GQXCJobStatus& each : mCalls.statusUpdates)
      sent.push_back(std::to_string(each.mJobID) + ":" + std::to_string(each.mStatus));
    EXPECT_EQ(sent, (std::vector<std::string>{"1:" + std::to_string(GQXCJobStatus::kJobDone),
                                              "2:" + std::to_string(GQXCJobStatus::kProcessingDoc)}));
    mCalls.statusUpdates.clear();
    mManager.ProcessorStopped(GBuffer("p1"));
    ASSERT_EQ(mCalls.statusUpdates.size(), 1u);
    EXPECT_EQ(mCalls.statusUpdates[0].mJobID, 2);
    EXPECT_EQ(mCalls.statusUpdates[0].mStatus, GQXCJobStatus::kCrashed);
    EXPECT_EQ(Text(mCalls.statusUpdates[0].mStatusInfo.mProcessorID), "p1");
  }
}

TEST_F(ProcessManagerTest, OnlyTheLatestStatusOfAProcessorIsForwarded) {
  mManager.SetJobStatus(GBuffer("p1"), Status(5, GQXCJobStatus::kAccepted));
  mManager.SetJobStatus(GBuffer("p1"), Status(5, GQXCJobStatus::kProcessingDoc));
  GQXCValidateConfig config;
  config.mJobID = GString("hf1");
  mManager.AddValidatedConfig(config);
  EXPECT_EQ(mManager.GetStatusUpdates().Count(), 1);
  mManager.HandlePendingTasks();
  ASSERT_EQ(mCalls.statusUpdates.size(), 1u);
  EXPECT_EQ(mCalls.statusUpdates[0].mStatus, GQXCJobStatus::kProcessingDoc);
  EXPECT_EQ(mCalls.validated, std::vector<int>{1});

  GQXCJobStatus found = Status(99, 0);
  EXPECT_TRUE(mManager.GetJobStatus(5, found));
  EXPECT_EQ(found.mStatus, GQXCJobStatus::kProcessingDoc);
  found = Status(99, 0);
  EXPECT_FALSE(mManager.GetJobStatus(6, found));
  EXPECT_EQ(found.mJobID, 99);
}

TEST_F(ProcessManagerTest, SettingRequestsWaitWithoutDuplicatesUntilTheSchedulerTakesThem) {
  const GQXCSetting temp(GQXCSetting::kTempFolder, GPathName());
  mManager.RequestSettingUpdate(temp);
  mManager.RequestSettingUpdate(temp);
  EXPECT_EQ(mManager.GetSettingUpdates().Count(), 1);
  mManager.HandlePendingTasks();
  mManager.HandlePendingTasks();
  EXPECT_EQ(mManager.GetSettingUpdates().Count(), 1);
  EXPECT_EQ(mCalls.settingRequests, 4);
  mCalls.schedulerRunning = true;
  mManager.HandlePendingTasks();
  EXPECT_EQ(mManager.GetSettingUpdates().Count(), 0);
  // Once the folder is known, a processor's request is answered by the manager itself.
  mManager.ChangeSetting(GQXCSetting(GQXCSetting::kTempFolder, GPathName(GString("/tmp/a"))));
  mCalls.settings.clear();
  const int before = mCalls.settingRequests;
  mManager.RequestSettingUpdate(temp);
  EXPECT_EQ(mCalls.settingRequests, before);
  EXPECT_EQ(mCalls.settings, std::vector<std::string>{"VC=/tmp/a"});
}

// The engine waits for the checker's answer to a configuration and asks no more: one the checker
// did not take (not running yet) goes to it again until it takes it, the latest per hot folder.
TEST_F(ProcessManagerTest, AConfigurationTheCheckerDidNotTakeGoesToItAgainUntilItDoes) {
  auto Config = [](const char* leaf, int errors) {
    GQXCValidateConfig config;
    config.mJobID = GString(leaf);
    for (int i = 0; i < errors; ++i) config.mErrors.Append(GQXCDataString(1));
    return config;
  };
  GQXLPMProcessManager::Clock::time_point due;
  mManager.SetValidationRetry(std::chrono::hours(1));
  mManager.ValidationNotTaken(Config("a", 0));
  mManager.ValidationNotTaken(Config("b", 0));
  mManager.ValidationNotTaken(Config("a", 1));  // edited meanwhile: only the latest waits
  EXPECT_TRUE(mManager.GetWakeDue(due));  // the loop wakes for them
  mManager.HandlePendingTasks();
  EXPECT_TRUE(mCalls.toValidate.empty());  // not before the retry wait
  mManager.SetValidationRetry(std::chrono::seconds(0));
  mManager.HandlePendingTasks();
  EXPECT_EQ(mCalls.toValidate, (std::vector<std::string>{"b", "a"}));
  mCalls.checkerTakes = true;
  mManager.HandlePendingTasks();
  EXPECT_EQ(mCalls.toValidate, (std::vector<std::string>{"b", "a", "b", "a"}));
  mManager.HandlePendingTasks();
  EXPECT_EQ(mCalls.toValidate.size(), 4u);
  EXPECT_FALSE(mManager.GetWakeDue(due));
}

// A count the engine did not take goes again from the tick, with the count of that moment, until
// the engine takes one; a count owed while no processor is free any more is dropped.
TEST_F(ProcessManagerTest, AFreeSlotCountTheEngineDidNotTakeGoesAgainUntilItIsTaken) {
  Run({"p1", "p2"});
  mCalls.freeSlots.clear();
  mCalls.engineTakesCount = false;
  mManager.SetCountRetry(std::chrono::hours(1));
  mManager.RefreshProcessor(GBuffer("p1"), GQXLCEnums::kIdle);
  EXPECT_EQ(mCalls.freeSlots, (std::vector<int>{1}));
  GQXLPMProcessManager::Clock::time_point due;
  EXPECT_TRUE(mManager.GetWakeDue(due));  // the loop wakes for it
  mManager.HandlePendingTasks();
  EXPECT_EQ(mCalls.freeSlots, (std::vector<int>{1}));  // not before the retry wait
  mManager.RefreshProcessor(GBuffer("p2"), GQXLCEnums::kIdle);
  mManager.SetCountRetry(std::chrono::seconds(0));
  mManager.HandlePendingTasks();
  EXPECT_EQ(mCalls.freeSlots, (std::vector<int>{1, 2, 2}));
  mCalls.engineTakesCount = true;
  mManager.HandlePendingTasks();
  EXPECT_EQ(mCalls.freeSlots, (std::vector<int>{1, 2, 2, 2}));
  mManager.HandlePendingTasks();
  EXPECT_EQ(mCalls.freeSlots.size(), 4u);
  EXPECT_FALSE(mManager.GetWakeDue(due));

  // Owed while both take jobs: nothing to tell.
  mCalls.engineTakesCount = false;
  mManager.RefreshProcessor(GBuffer("p1"), GQXLCEnums::kIdle);
  EXPECT_EQ(mCalls.freeSlots.size(), 5u);
  mManager.RefreshProcessor(GBuffer("p1"), GQXLCEnums::kProcessing);
  mManager.RefreshProcessor(GBuffer("p2"), GQXLCEnums::kProcessing);
  mManager.HandlePendingTasks();
  EXPECT_EQ(mCalls.freeSlots.size(), 5u);
  EXPECT_FALSE(mManager.GetWakeDue(due));
}

TEST_F(ProcessManagerTest, DumpShowsEveryMember) {
  mCalls.answers = {{"p1", GQXLCEnums::kIdle}};
  Run({"p1"});
  mManager.SetJobStatus(GBuffer("p1"), Status(3, GQXCJobStatus::kAccepted));
  mManager.RequestSettingUpdate(GQXCSetting(GQXCSetting::kTempFolder, GPathName()));
  GQXCDumpStream out;
  mManager.Dump(out);
  const std::string text = reinterpret_cast<const char*>(out.GetText().ToUTF8().CStr());
  for (const char* part : {"GQXLPMProcessManager\n--------------------\nAddress = ", "mStatus = \n\tp1 - ",
                           "mValidatedConfigs = ", "mValidationsWaiting = ", "mCountOwed = 0", "mStatusUpdates = \n\tp1", "mSettingUpdate = \n\tTemp folder: ",
                           "mProgressInterval = ProgressFraction: -2.000000\nTimeInterval: 0\nInstanceID ",
                           "mTempPath = ", "mProcessors = \n\tp1", "mKnown = \n\tp1 - status 1, "}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
}

}  // namespace
