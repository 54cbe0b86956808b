// The progress tool's rows and the component status tool's counts and status.
#include <string>
#include <vector>

#include "MonitorTestSupport.h"
#include "base/string/GBuffer.h"
#include "common/job/GQXCJobData.h"
#include "common/job/GQXCJobStatus.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTProgressMgrTool.h"
#include "monitor/tools/GQXMTTools.h"

namespace {

class ProgressAndStatusTest : public MonitorToolsTest {
 protected:
  GQXMTProgressMgrTool& Progress() { return *GetMonitorTools()->mProgressMgrTool; }
  // Collects the texts of one row in column order: job name, hot folder, step, progress, info.
  std::vector<std::string> Row(int row) {
    GTable<GString> texts;
    Progress().GetRowTexts(row, texts);
    std::vector<std::string> out;
    for (const GString& text : texts) out.push_back(Utf8(text));
    return out;
  }
  // The defaults stand for "not reported": page and total -1, step and total 0. A status built
  // with them must not wipe what the row already shows.
  static GQXCJobStatus Status(int id, int status, double fraction, int page = -1, int pages = -1, int step = 0,
                              int steps = 0) {
    GQXCJobStatus record;
    record.mJobID = id;
    record.mJobName = GString("job.pdf");
    record.mStatus = status;
    record.mProgress = fraction;
    record.mPage = page;
    record.mTotalPages = pages;
    record.mStep = step;
    record.mTotalSteps = steps;
    return record;
  }
  std::vector<std::string> mEvents;
};

TEST_F(ProgressAndStatusTest, StatusUpdatesFillAndKeepTheRowTexts) {
  EventRecorder recorder(&mEvents, "progress");
  Progress().Attach(&recorder);
  // Job 4 takes row 0, so job 9, which first appears through a status and not through UpdateJobs,
  // becomes row 1. That status creates the row and still sends only event 13.
  Progress().UpdateJobs({{4, GQXCJobData(GString("other.pdf"), GString("Folder B"), 0, 0, -1, -1, -1, -1)}});
  Progress().UpdateJobStatus({Status(9, GQXCJobStatus::kProcessingPage, 0.456, 3, 10, 2, 5)});
  EXPECT_EQ((std::vector<std::string>{"progress 12", "progress 13"}), mEvents);
  // The percentage is cut, not rounded: 0.456 gives 45 %. The hot folder is empty because a status
  // record does not carry one.
  EXPECT_EQ((std::vector<std::string>{"job.pdf", "", "2 of 5", "45 %", "Processing page 3 of 10"}), Row(1));

  // The job data has an empty name and a folder: the empty name leaves "job.pdf" in place and the
  // folder fills its column.
  Progress().UpdateJobs({{9, GQXCJobData(GString(), GString("Folder A"), 0, 0, -1, -1, -1, -1)}});
  // An unknown status without step or page changes the progress to 50 % and nothing else.
  Progress().UpdateJobStatus({Status(9, GQXCJobStatus::kUnknown, 0.5)});
  EXPECT_EQ((std::vector<std::string>{"job.pdf", "Folder A", "2 of 5", "50 %", "Processing page 3 of 10"}), Row(1));
  Progress().UpdateJobStatus({Status(9, GQXCJobStatus::kJobDone, 1.0)});
  EXPECT_EQ("Processed", Row(1)[4]);
  // A job the engine just handed to a processor.
  Progress().UpdateJobs({{5, GQXCJobData(GString("new.pdf"), GString("Folder C"), 0, 0, -1, -1, -1, -1)}});
  // Job 5 is the third job the tool has seen, so its row is 2.
  Progress().UpdateJobStatus({Status(5, GQXCJobStatus::kAccepted, 0.0)});
  EXPECT_EQ("Started", Row(2)[4]);
  Progress().Detach(&recorder);
}

// Jobs that stay keep their old order, whatever order the new list has. From 1, 2, 3 and the list
// 3, 1, 7, job 2 goes, 1 and 3 keep their places and 7 is appended: 1, 3, 7.
TEST_F(ProgressAndStatusTest, ClearAndUpdateKeepsTheOrderOfTheJobsThatStay) {
  Progress().UpdateJobs({{1, GQXCJobData(GString("a"), 0, 0, -1, -1, -1, -1)},
                         {2, GQXCJobData(GString("b"), 0, 0, -1, -1, -1, -1)},
                         {3, GQXCJobData(GString("c"), 0, 0, -1, -1, -1, -1)}});
  Progress().ClearAndUpdateJobs({{3, GQXCJobData(GString("c"), 0, 0, -1, -1, -1, -1)},
                                 {1, GQXCJobData(GString("a"), 0, 0, -1, -1, -1, -1)},
                                 {7, GQXCJobData(GString("g"), 0, 0, -1, -1, -1, -1)}});
  ASSERT_EQ(3, Progress().GetRowCount());
  EXPECT_EQ(1, Progress().GetJobID(0));
  EXPECT_EQ(3, Progress().GetJobID(1));
  EXPECT_EQ(7, Progress().GetJobID(2));

  EventRecorder recorder(&mEvents, "progress");
  Progress().Attach(&recorder);
  GTable<int> unknown;
  // No row has job 42, so the removal changes nothing and must not notify.
  unknown.Append(42);
  Progress().RemoveJobData(unknown);
  EXPECT_TRUE(mEvents.empty());
  // An empty list is a valid full update: it removes all rows.
  Progress().ClearAndUpdateJobs({});
  EXPECT_EQ(0, Progress().GetRowCount());
  Progress().Detach(&recorder);
}

TEST_F(ProgressAndStatusTest, PausedTwiceNotifiesOnceAndSetsTheCommandTextBoth) {
  EventRecorder recorder(&mEvents, "progress");
  Progress().Attach(&recorder);
  GQXMTCommandStateTool& commands = *GetMonitorTools()->mCommandStateTool;
  Progress().SetPaused(true);
  // The text is spoiled on purpose. The second SetPaused(true) changes no state and sends no
  // event, yet it must write the command text again, which shows as "stale" being replaced.
  commands.SetCommandText(GQXMTCommandStateTool::kPauseResumeCommand, GString("stale"));
  Progress().SetPaused(true);
  EXPECT_EQ((std::vector<std::string>{"progress 11"}), mEvents);
  EXPECT_EQ("&Resume All Jobs", Utf8(commands.GetCommandText(GQXMTCommandStateTool::kPauseResumeCommand)));
  Progress().SetPaused(false);
  EXPECT_EQ("&Pause All Jobs", Utf8(commands.GetCommandText(GQXMTCommandStateTool::kPauseResumeCommand)));
  Progress().Detach(&recorder);
}

TEST_F(ProgressAndStatusTest, ComponentCountsFollowTheRunningServices) {
  GQXMTComponentStatusTool& status = *GetComponentStatusTool();
  EventRecorder recorder(&mEvents, "status");
  status.GSubject::Attach(&recorder);
  // Three different ids count as three processors but give one event, 19; removing all three later
  // gives one event, 29.
  for (const char* id : {"VC", "p1", "p2"}) status.ServiceAdded(GBuffer("LibProcessor"), GBuffer(id));
  status.ServiceAdded(GBuffer("Engine"), GBuffer());
  // The same service with the same empty id counts once, so the second call neither raises the
  // count nor notifies. The unknown service name after it is ignored without an event.
  status.ServiceAdded(GBuffer("Engine"), GBuffer());
  status.ServiceAdded(GBuffer("Unknown"), GBuffer());
  EXPECT_EQ(3, status.GetRunningCount(GQXMTComponentStatusTool::eLibProcessor));
  EXPECT_EQ(1, status.GetRunningCount(GQXMTComponentStatusTool::eEngine));
  for (const char* id : {"VC", "p1", "p2"}) status.ServiceRemoved(GBuffer("LibProcessor"), GBuffer(id));
  EXPECT_EQ((std::vector<std::string>{"status 19", "status 12", "status 29"}), mEvents);

  GTable<int> engine;
  engine.Append(40720401);
  // The flag picks the wording for the same component: true reads as recovering, false as an
  // internal error.
  status.WatchdogStatusChanged(1, true, engine);
  GString text;
  status.GetStatusText(text);
  EXPECT_EQ("Recovering: Quarrix Server Engine is not running", Utf8(text));
  // In error: the watchdog has given up on it, and the line says how it runs again.
  status.WatchdogStatusChanged(1, false, engine);
  status.GetStatusText(text);
  EXPECT_EQ("Internal error: Quarrix Server Engine is not running. The watchdog stopped restarting after too many "
            "restarts; restarting the server starts Quarrix Server Engine again.",
            Utf8(text));
  // Status 4 means the watchdog itself is gone. The engine then no longer counts as running,
  // although no ServiceRemoved came for it, and the names list holds "WatchDog" although the table
  // passed in is empty.
  status.WatchdogStatusChanged(4, false, GTable<int>());
  EXPECT_FALSE(status.IsComponentRunning(GQXMTComponentStatusTool::eEngine));
  GTable<GString> names;
  EXPECT_EQ(GQXMTComponentStatusTool::eWatchdogGone, status.GetWatchdogStatus(names));
  ASSERT_EQ(1, names.Count());
  EXPECT_EQ("WatchDog", Utf8(names[0]));
  // The engine's earlier entry no longer counts, so adding it again notifies with event 12, as its
  // first start did.
  status.ServiceAdded(GBuffer("Engine"), GBuffer());
  EXPECT_EQ("status 12", mEvents.back());
  status.GSubject::Detach(&recorder);
}

}  // namespace
