// The job handlers: one held job per processing instance, a queue at the validity checker, and
// the job log of what each received.
#include <filesystem>

#include "processing/interface/tests/InterfaceTestSupport.h"
#include "processing/job/GQXLPJobHandler.h"

namespace {

using lpitest::InterfaceTest;

class JobHandlerTest : public InterfaceTest {
 protected:
  std::vector<std::string> LogEntries() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Native("joblog")))
      names.push_back(entry.path().filename().string());
    return names;
  }
};

TEST_F(JobHandlerTest, AProcessingInstanceHoldsOneJobAndLogsOnlyWhatItTook) {
  Start("p1");
  MakeFolder("joblog");
  GQXLPJobHandler& handler = *GetLPJobHandler();
  handler.SetJobLogFolder(Path("joblog"));
  ASSERT_TRUE(handler.CanAccept());
  EXPECT_TRUE(handler.AddJob(Job(8, "in/doc.pdf")));
  EXPECT_FALSE(handler.CanAccept());
  EXPECT_FALSE(handler.AddJob(Job(9, "in/other.pdf")));
  const std::vector<std::string> entries = LogEntries();
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ(0u, entries[0].find("doc-p1-8-"));

  handler.AbortJob(9);
  EXPECT_FALSE(handler.MustAbort());
  handler.AbortJob(0);
  EXPECT_TRUE(handler.MustAbort());

  // The job step clears the abort, runs the job and sends its status; the slot is free again, and
  // the processor says so, only after the final status went out.
  mMessenger->mCalls.clear();
  EXPECT_TRUE(handler.HandleJob());
  EXPECT_EQ(mMessenger->mCalls, (std::vector<std::string>{"status", "processor status"}));
  EXPECT_FALSE(handler.HasJobs());
  ASSERT_EQ(1u, mMessenger->mStatuses.size());
  EXPECT_EQ(8, mMessenger->mStatuses[0].mJobID);
  EXPECT_EQ(4, mMessenger->mStatuses[0].mStatus);
  EXPECT_FALSE(handler.HandleJob());
  EXPECT_TRUE(handler.CanAccept());

  GString dump;
  handler.Dump(dump);
  EXPECT_NE(std::string::npos, Utf8(dump).find("mProgressUpdateInfo = <QXElement"));
}

// A job a processor ended before, handed out again after its end was lost on the way, is not run
// again: its kept end goes out once more, as this processor's.
TEST_F(JobHandlerTest, AJobEndedBeforeIsNotRunAgainAndItsKeptEndGoesOutAsThisProcessors) {
  Start("p1");
  GQXCJobStatus kept;
  kept.mJobID = 8;
  kept.mStatus = GQXCJobStatus::kJobDone;
  kept.mStatusInfo.mProcessIsSuccess = GQXCJobStatusInfo::kOn;
  kept.mStatusInfo.mNbPages = 2;
  kept.mStatusInfo.mProcessorID = GBuffer("p2");
  mMessenger->mKept[8] = kept;
  GQXLPJobHandler& handler = *GetLPJobHandler();
  ASSERT_TRUE(handler.AddJob(Job(8, "in/doc.pdf")));
  mMessenger->mCalls.clear();
  EXPECT_TRUE(handler.HandleJob());
  EXPECT_EQ(mMessenger->mCalls, (std::vector<std::string>{"status", "processor status"}));
  ASSERT_EQ(1u, mMessenger->mStatuses.size());
  const GQXCJobStatus& sent = mMessenger->mStatuses[0];
  EXPECT_EQ(sent.mJobID, 8);
  EXPECT_EQ(sent.mStatus, GQXCJobStatus::kJobDone);
  EXPECT_EQ(sent.mStatusInfo.mNbPages, 2);
  EXPECT_EQ(sent.mStatusInfo.mProcessorID, GBuffer("p1"));
  EXPECT_TRUE(handler.CanAccept());
}

TEST_F(JobHandlerTest, AJobLogFolderThatCannotBeWrittenDoesNotRefuseTheJob) {
  Start("p1");
  GetLPJobHandler()->SetJobLogFolder(Path("missing/joblog/file.txt/x"));
  WriteFile("missing/joblog/file.txt", "a file where a folder should be");
  EXPECT_TRUE(GetLPJobHandler()->AddJob(Job(1, "in/a.pdf")));
}

TEST_F(JobHandlerTest, ARejectedJobIsReportedWithItsID) {
  Start("p1", false, false);
  GQXLPJobHandler& handler = *GetLPJobHandler();
  EXPECT_FALSE(handler.CanAccept());
  ASSERT_TRUE(handler.AddJob(Job(17, "in/a.pdf")));
  EXPECT_TRUE(handler.HandleJob());
  ASSERT_EQ(1u, mMessenger->mStatuses.size());
  EXPECT_EQ(17, mMessenger->mStatuses[0].mJobID);
  EXPECT_EQ(2, mMessenger->mStatuses[0].mStatus);
}

TEST_F(JobHandlerTest, TheValidityCheckerValidatesItsQueueInOrderInOneStep) {
  Start("VC", true);
  GQXLPJobHandler& handler = *GetLPJobHandler();
  EXPECT_TRUE(handler.CanAccept());
  for (int id : {31, 32}) {
    GQXLPJob job = Job(id, "in/a.pdf");
    job.GetProcessData().SetPdfProfile(GPathName("/nonexistent/profile.qxprofile"));
    EXPECT_TRUE(handler.AddJob(job));
  }
  EXPECT_TRUE(handler.HandleJob());
  EXPECT_FALSE(handler.HasJobs());
  ASSERT_EQ(2u, mMessenger->mValidated.size());
  EXPECT_EQ(31, mMessenger->mValidated[0].GetJobID());
  EXPECT_EQ(32, mMessenger->mValidated[1].GetJobID());
  EXPECT_EQ(1, mMessenger->mValidated[1].GetErrors().Count());
  EXPECT_FALSE(handler.HandleJob());
}

}  // namespace
