// A finished job's history row is kept until the logger has taken it, and a job whose final status
// was lost on its way is finished from its processor's record: it gets its row once, whatever
// ended in between.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapH.h"
#include "base/file/GSpecialFolders.h"
#include "base/file/PPosixDurability.h"
#include "base/time/GDateTime.h"
#include "common/hotfolder/GQXCCleanHotFolderData.h"
#include "engine/GQXJMHistoryJournal.h"
#include "engine/tests/JobManagerTestSupport.h"
#include "soap/records/GQXCFinishedJobs.h"
#include "testing/DurabilityFaults.h"
#include "testing/SmallDisk.h"

namespace {

using qxetest::SignalRecorder;

// A logger that refuses every entry while told to, as one that cannot store it does.
class RefusingLogger : public GQXCSoap::LoggerService {
 public:
  int LogHistory(const GQXCSoap::GQXCgSoapLogHistory& inHistory, int&) override {
    std::lock_guard<std::mutex> hold(lock);
    if (refuse) return soap_receiver_fault(this, "not stored", nullptr);
    entries.push_back(inHistory.mInputFileName);
    return SOAP_OK;
  }
  std::vector<std::string> Entries() {
    std::lock_guard<std::mutex> hold(lock);
    return entries;
  }
  void Refuse(bool value) {
    std::lock_guard<std::mutex> hold(lock);
    refuse = value;
  }

 private:
  std::mutex lock;
  bool refuse = false;
  std::vector<std::string> entries;
};

class HistoryJournalTest : public qxetest::JobManagerTest {
 protected:
  void SetUp() override {
    JobManagerTest::SetUp();
    manager->SetQuarantineFolder(Path("quarantine"));
    Register("Logger", "", loggerServer.Port());
  }
  void TearDown() override {
    GQXJMHistoryJournal::SetSendsInBackground(false);
    loggerServer.Stop();
    JobManagerTest::TearDown();
  }

  // Waits, with a generous bound, until the logger has as many entries and no row is kept.
  bool AllSent(size_t entries) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
      if (logger.Entries().size() >= entries && GQXJMHistoryJournal::CountKept() == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Its file is made in the input folder.
  GQXCJobInfo LoggedJob(int32_t id, const std::string& leaf) {
    GQXCJobInfo job = Job(id, leaf);
    job.GetProcessData().SetHistoryLogging(2);
    return job;
  }
  // A success whose processor moved the original out of the input folder.
  GQXCJobStatus Success(int32_t id) {
    GQXCJobStatus status = Status(id, GQXCJobStatus::kJobDone);
    GQXCJobStatusInfo& r = status.mStatusInfo;
    r.mProcessIsSuccess = GQXCJobStatusInfo::kOn;
    r.mOriginalFileRemoved = true;
    r.mResultParent = Path("out/HF");
    r.mResult = Path("out/HF/done.pdf");
    r.mNbErrors = r.mNbWarnings = r.mNbFixes = r.mNbFailures = r.mNbNonCritFailures = 0;
    return status;
  }
  void Start(const GQXCJobInfo& job) {
    manager->ReceiveJob(job, false);
    EmitStatus(Status(job.GetJobID(), GQXCJobStatus::kAccepted));
  }
  // The engine starts again (after GQXJMStop) with a logger that takes every row, and looks at
  // the finished jobs' records twice: once to see them, once past their grace.
  void StartAgainWithTheLoggerTaking() {
    GQXJMStart();
    manager = GetJobManager();
    manager->SetFinishedRecordGrace(std::chrono::milliseconds(0));
    logger.Refuse(false);
    manager->CheckFinishedJobs();
    manager->CheckFinishedJobs();
  }

  static std::filesystem::path RowsFolder() {
    return Utf8(GGetSpecialFolderPath(kQXCFolderServer).GetInternalString()) + "/History In Progress";
  }
  // The kept row files of the job.
  static std::vector<std::filesystem::path> RowFilesOf(int32_t id) {
    std::vector<std::filesystem::path> rows;
    const std::string tail = "_Job_" + std::to_string(id) + ".qxh";
    for (const auto& entry : std::filesystem::directory_iterator(RowsFolder())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("Row_", 0) == 0 && name.size() > tail.size() &&
          name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
        rows.push_back(entry.path());
    }
    return rows;
  }
  int TimesLogged(const std::string& leaf) {
    int times = 0;
    for (const std::string& entry : logger.Entries()) times += entry == leaf ? 1 : 0;
    return times;
  }

  RefusingLogger logger;
  SoapLoopbackServer<RefusingLogger> loggerServer{logger};
};

TEST_F(HistoryJournalTest, RowsTheLoggerDidNotTakeAreKeptAcrossARestartAndSentOldestFirstOnce) {
  logger.Refuse(true);
  for (int id = 1; id <= 3; ++id) {
    Start(LoggedJob(id, "job" + std::to_string(id) + ".pdf"));
    EmitStatus(Success(id));
  }
  EXPECT_TRUE(logger.Entries().empty());
  EXPECT_EQ(GQXJMHistoryJournal::CountKept(), 3);
  EXPECT_TRUE(GQXJMHistoryJournal::HasRowOf(2));

  // The engine ends and starts again: the rows are still there and go out in the order kept.
  GQXJMStop();
  GQXJMStart();
  manager = GetJobManager();
  manager->CheckFinishedJobs();
  EXPECT_TRUE(logger.Entries().empty());
  logger.Refuse(false);
  manager->CheckFinishedJobs();
  EXPECT_EQ(logger.Entries(), (std::vector<std::string>{"job1.pdf", "job2.pdf", "job3.pdf"}));
  EXPECT_EQ(GQXJMHistoryJournal::CountKept(), 0);
  manager->CheckFinishedJobs();
  EXPECT_EQ(logger.Entries().size(), 3u);

  // A taken row goes at once with its job's end.
  Start(LoggedJob(4, "job4.pdf"));
  EmitStatus(Success(4));
  EXPECT_EQ(logger.Entries().back(), "job4.pdf");
  EXPECT_EQ(GQXJMHistoryJournal::CountKept(), 0);
}

TEST_F(HistoryJournalTest, AJobWhoseFinalStatusWasLostIsFinishedFromItsProcessorsRecordOnce) {
  SignalRecorder<GQXCCleanHotFolderData> cleaned(GQXCEnums::eQXM_ProcessedFile);
  manager->SetFinishedRecordGrace(std::chrono::milliseconds(0));

  // The status of a running job never came (its manager ended with it).
  const GQXCJobInfo running = LoggedJob(5, "running.pdf");
  Start(running);
  GQXCFinishedJobs::Write(running, Success(5), GDateTime());
  manager->CheckFinishedJobs();  // first seen
  manager->CheckFinishedJobs();
  EXPECT_EQ(logger.Entries(), (std::vector<std::string>{"running.pdf"}));
  EXPECT_EQ(manager->GetJobs().Find(5), nullptr);
  EXPECT_FALSE(GQXCFinishedJobs::Exists(5));
  EXPECT_EQ(cleaned.messages.size(), 1u);
  // Its status that comes after all finishes nothing twice.
  EmitStatus(Success(5));
  EXPECT_EQ(logger.Entries().size(), 1u);
  EXPECT_EQ(cleaned.messages.size(), 1u);

  // A job of an engine that ended: its status reaches the new engine, or only its record stays.
  const GQXCJobInfo earlier = LoggedJob(6, "earlier.pdf");
  const GQXCJobInfo recordOnly = LoggedJob(7, "record-only.pdf");
  // Their processors took the files out of the input folder.
  std::filesystem::remove(Utf8(earlier.GetFileToProcess().GetInternalString()));
  std::filesystem::remove(Utf8(recordOnly.GetFileToProcess().GetInternalString()));
  GQXCFinishedJobs::Write(earlier, Success(6), GDateTime());
  EmitStatus(Success(6));
  GQXCFinishedJobs::Write(recordOnly, Success(7), GDateTime());
  manager->CheckFinishedJobs();
  manager->CheckFinishedJobs();
  EXPECT_EQ(logger.Entries(), (std::vector<std::string>{"running.pdf", "earlier.pdf", "record-only.pdf"}));
  EXPECT_EQ(cleaned.messages.size(), 3u);

  // Its file still in the input folder: it is a job again, and this run of it is dropped.
  const GQXCJobInfo again = LoggedJob(8, "again.pdf");
  GQXCFinishedJobs::Write(again, Success(8), GDateTime());
  manager->CheckFinishedJobs();
  manager->CheckFinishedJobs();
  EXPECT_EQ(logger.Entries().size(), 3u);
  EXPECT_FALSE(GQXCFinishedJobs::Exists(8));
  EXPECT_TRUE(std::filesystem::exists(Utf8(Path("in/HF/again.pdf").GetInternalString())));

  // Finished by an engine that ended before it removed the record: the kept row stands for it.
  logger.Refuse(true);
  const GQXCJobInfo kept = LoggedJob(9, "kept.pdf");
  Start(kept);
  EmitStatus(Success(9));
  GQXCFinishedJobs::Write(kept, Success(9), GDateTime());
  GQXJMStop();
  StartAgainWithTheLoggerTaking();
  EXPECT_EQ(logger.Entries(), (std::vector<std::string>{"running.pdf", "earlier.pdf", "record-only.pdf", "kept.pdf"}));
  EXPECT_FALSE(GQXCFinishedJobs::Exists(9));
  EXPECT_EQ(cleaned.messages.size(), 4u);
}

TEST_F(HistoryJournalTest, TheSenderSendsRowsKeptWhileTheLoggerRefusedInOrderOnceItTakesThem) {
  GQXJMHistoryJournal::SetSendsInBackground(true);
  logger.Refuse(true);
  for (int id = 1; id <= 3; ++id) {
    const GQXCJobInfo job = LoggedJob(id, "job" + std::to_string(id) + ".pdf");
    Start(job);
    // As its processor records the job's end before it reports it.
    GQXCFinishedJobs::Write(job, Success(id), GDateTime());
    EmitStatus(Success(id));
  }
  // The jobs are finished without waiting for the logger; their rows stay kept, and so do the
  // records of their ends, which stand in for the rows on the disk until the logger took them.
  EXPECT_EQ(manager->GetJobs().Find(3), nullptr);
  EXPECT_EQ(GQXJMHistoryJournal::CountKept(), 3);
  for (int id = 1; id <= 3; ++id) EXPECT_TRUE(GQXCFinishedJobs::Exists(id)) << id;

  logger.Refuse(false);
  // The engine's regular look at finished jobs wakes the sender.
  manager->CheckFinishedJobs();
  ASSERT_TRUE(AllSent(3));
  for (int id = 1; id <= 3; ++id) EXPECT_FALSE(GQXCFinishedJobs::Exists(id)) << id;
  // A job ending now goes after them.
  Start(LoggedJob(4, "job4.pdf"));
  EmitStatus(Success(4));
  ASSERT_TRUE(AllSent(4));
  EXPECT_EQ(logger.Entries(), (std::vector<std::string>{"job1.pdf", "job2.pdf", "job3.pdf", "job4.pdf"}));
}

TEST_F(HistoryJournalTest, RecordsLeftBesideKeptRowsFinishNoJobTwiceWhileTheSenderSends) {
  // An engine ended after it kept the rows and before it removed its processors' records.
  constexpr int kJobs = 60;
  logger.Refuse(true);
  std::vector<GQXCJobInfo> jobs;
  for (int id = 1; id <= kJobs; ++id) {
    jobs.push_back(LoggedJob(id, "job" + std::to_string(id) + ".pdf"));
    Start(jobs.back());
    EmitStatus(Success(id));
  }
  GQXJMStop();
  for (const GQXCJobInfo& job : jobs) {
    std::filesystem::remove(Utf8(job.GetFileToProcess().GetInternalString()));
    GQXCFinishedJobs::Write(job, Success(job.GetJobID()), GDateTime());
  }
  GQXJMStart();
  manager = GetJobManager();
  manager->SetFinishedRecordGrace(std::chrono::milliseconds(0));
  GQXJMHistoryJournal::SetSendsInBackground(true);
  logger.Refuse(false);

  // The main thread looks at the records while the sender sends the rows that stand for them.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool recordsLeft = true;
  while (std::chrono::steady_clock::now() < until) {
    manager->CheckFinishedJobs();
    recordsLeft = false;
    for (int id = 1; id <= kJobs; ++id) recordsLeft = recordsLeft || GQXCFinishedJobs::Exists(id);
    if (!recordsLeft && GQXJMHistoryJournal::CountKept() == 0) break;
  }
  EXPECT_FALSE(recordsLeft);
  ASSERT_TRUE(AllSent(kJobs));
  std::map<std::string, int> times;
  for (const std::string& entry : logger.Entries()) ++times[entry];
  EXPECT_EQ(times.size(), static_cast<size_t>(kJobs));
  for (const auto& each : times) EXPECT_EQ(each.second, 1) << each.first;
}

// A power loss can tear a row its engine kept without a sync: the record of the job's end stands in
// for it, so the row is set aside and the job finished again from the record; a row that does not
// read and has no record is left in place for the operator.
TEST_F(HistoryJournalTest, ARowTornByAPowerLossIsSetAsideAndItsJobFinishedAgainFromItsRecord) {
  logger.Refuse(true);
  const GQXCJobInfo job = LoggedJob(9, "torn.pdf");
  Start(job);
  GQXCFinishedJobs::Write(job, Success(9), GDateTime());
  EmitStatus(Success(9));
  ASSERT_EQ(GQXJMHistoryJournal::CountKept(), 1);
  GQXJMStop();
  // Its processor took the file out of the input folder.
  std::filesystem::remove(Utf8(job.GetFileToProcess().GetInternalString()));
  const std::filesystem::path folder =
      Utf8(GGetSpecialFolderPath(kQXCFolderServer).GetInternalString()) + "/History In Progress";
  std::vector<std::filesystem::path> rows;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind("Row_", 0) == 0) rows.push_back(entry.path());
  ASSERT_EQ(rows.size(), 1u);
  std::filesystem::resize_file(rows[0], std::filesystem::file_size(rows[0]) / 2);
  const std::filesystem::path orphan = folder / "Row_000000000077_Job_77.qxh";
  { std::ofstream(orphan) << "<not a row"; }

  StartAgainWithTheLoggerTaking();
  EXPECT_EQ(logger.Entries(), (std::vector<std::string>{"torn.pdf"}));
  EXPECT_FALSE(GQXCFinishedJobs::Exists(9));
  EXPECT_FALSE(std::filesystem::exists(rows[0]));
  EXPECT_TRUE(std::filesystem::exists(orphan));
  EXPECT_TRUE(GQXJMHistoryJournal::HasRowOf(77));
}

// A full data disk: rows that find no room in the journal wait in memory, and go from there to a
// logger that takes them; rows the logger refuses with its own folder's disk full stay kept. Every
// row reaches the logger once, in order, at the latest once there is room; meanwhile the jobs' hot
// folder is stopped in words that name the full disk.
TEST_F(HistoryJournalTest, RowsWithoutRoomWaitStopTheHotFolderNamingTheDiskAndAreSentOnceThereIsRoom) {
  const std::string server = Utf8(GGetSpecialFolderPath(kQXCFolderServer).GetInternalString());
  GetPreferences()->SetLogFolder(GPathName(GString::FromUTF8((server + "/LogFolder").c_str())));
  const struct {
    const char* full;
    // A logger whose database's disk is full refuses what it cannot store.
    bool loggerRefuses;
  } rows[] = {{"/History In Progress", false}, {"/History In Progress", true}, {"/LogFolder", true}};
  int32_t id = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.full) + (row.loggerRefuses ? ", the logger refusing" : ""));
    const std::string folder = server + row.full;
    SmallDisk disk(folder, 256 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "no small disk for this test: " << disk.Why();
    disk.Fill("filler");
    qxctest::ScopedTransport log;
    SignalRecorder<GString> stopped(GQXCEnums::eQXM_TooManyFailedJobs);
    logger.Refuse(row.loggerRefuses);
    const size_t before = logger.Entries().size();
    auto sent = [&] {
      const std::vector<std::string> entries = logger.Entries();
      return std::vector<std::string>(entries.begin() + static_cast<long>(before), entries.end());
    };
    std::vector<std::string> leaves;
    for (int job = 0; job < 2; ++job) {
      leaves.push_back("job" + std::to_string(++id) + ".pdf");
      const GQXCJobInfo finished = LoggedJob(id, leaves.back());
      Start(finished);
      GQXCFinishedJobs::Write(finished, Success(id), GDateTime());
      EmitStatus(Success(id));
      manager->CheckFinishedJobs();
      // A row that waits has its job's record on the disk in its stead.
      EXPECT_EQ(GQXJMHistoryJournal::HasRowOf(id), row.loggerRefuses);
      EXPECT_EQ(GQXCFinishedJobs::Exists(id), row.loggerRefuses);
    }
    EXPECT_EQ(sent(), row.loggerRefuses ? std::vector<std::string>{} : leaves);
    std::vector<std::string> why;
    for (const GQXCDataString& message : log->Messages())
      if (message.GetStringID() == 40700061) why.push_back(qxctest::Describe(message));
    ASSERT_FALSE(why.empty());
    EXPECT_EQ(why.front(), "40700061|HF|" + folder);
    EXPECT_EQ(stopped.messages.size(), why.size());

    std::filesystem::remove(folder + "/filler");
    logger.Refuse(false);
    manager->CheckFinishedJobs();
    manager->CheckFinishedJobs();
    EXPECT_EQ(sent(), leaves);
    EXPECT_EQ(GQXJMHistoryJournal::CountKept(), 0);
    EXPECT_FALSE(GQXCFinishedJobs::Exists(id));
  }
}

}  // namespace

namespace {

// A row kept without a sync carries its job and its place in the journal, checked when it is read:
// after a power loss that gave its name to bytes that are not the row (what the reused file held
// before, part of the row, nothing), the row is set aside and its job finished again from its
// processor's record. Rows an engine before the check kept are read as they stand.
TEST_F(HistoryJournalTest, ARowAPowerLossSwappedOrTornIsFoundAndItsJobFinishedAgainFromItsRecord) {
  struct Case {
    const char* what;
    bool throughSpare;  // else into a new file
    PPosixLostBytes lost;
  } cases[] = {
      {"the reused file shows the row it held before", true, PPosixLostBytes::kAll},
      {"the reused file shows half of each row", true, PPosixLostBytes::kHalf},
      {"a new file shows nothing", false, PPosixLostBytes::kAll},
      {"a new file shows half of the row", false, PPosixLostBytes::kHalf},
  };
  int32_t id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The row of a first job goes to the logger at once and leaves its file as a spare.
    ++id;
    const GQXCJobInfo first = LoggedJob(id, "first" + std::to_string(id) + ".pdf");
    logger.Refuse(false);
    Start(first);
    GQXCFinishedJobs::Write(first, Success(id), GDateTime());
    EmitStatus(Success(id));
    ASSERT_EQ(TimesLogged(first.GetFileToProcess().GetLeafName().ToUTF8().CStr()), 1);
    if (!c.throughSpare)
      for (const auto& entry : std::filesystem::directory_iterator(RowsFolder()))
        if (entry.path().filename().string().rfind(".Spare_", 0) == 0) std::filesystem::remove(entry.path());

    // The second job's row is kept, without a sync since its processor's record stands in for it.
    ++id;
    const GQXCJobInfo second = LoggedJob(id, "secnd" + std::to_string(id) + ".pdf");
    const std::string secondLeaf = second.GetFileToProcess().GetLeafName().ToUTF8().CStr();
    logger.Refuse(true);
    Start(second);
    GQXCFinishedJobs::Write(second, Success(id), GDateTime());
    {
      PPosixDurabilityFaults faults;
      const std::string secondRow = "_Job_" + std::to_string(id) + ".qxh";
      faults.lostBytes = [&](const std::string& name) {
        return name.find(secondRow) != std::string::npos ? c.lost : PPosixLostBytes::kNone;
      };
      const DurabilityFaults powerLoss(std::move(faults));
      EmitStatus(Success(id));
    }
    ASSERT_EQ(RowFilesOf(id).size(), 1u);
    GQXJMStop();
    std::filesystem::remove(Utf8(second.GetFileToProcess().GetInternalString()));

    StartAgainWithTheLoggerTaking();
    EXPECT_EQ(TimesLogged(secondLeaf), 1);
    EXPECT_EQ(TimesLogged(first.GetFileToProcess().GetLeafName().ToUTF8().CStr()), 1);
    EXPECT_FALSE(GQXCFinishedJobs::Exists(id));
    EXPECT_EQ(GQXJMHistoryJournal::CountKept(), 0);
  }

  // A row kept by an engine before the check, beside one of its spares.
  const GQXCJobInfo earlier = LoggedJob(++id, "earlier.pdf");
  logger.Refuse(true);
  Start(earlier);
  GQXCFinishedJobs::Write(earlier, Success(id), GDateTime());
  EmitStatus(Success(id));
  GQXJMStop();
  std::filesystem::remove(Utf8(earlier.GetFileToProcess().GetInternalString()));
  ASSERT_EQ(RowFilesOf(id).size(), 1u);
  const std::filesystem::path row = RowFilesOf(id)[0];
  std::string text;
  {
    std::ifstream in(row);
    std::getline(in, text, '\0');
  }
  const size_t check = text.rfind("<!-- QXRow ");
  ASSERT_NE(check, std::string::npos);
  { std::ofstream(row, std::ios::trunc) << text.substr(0, check); }
  const std::filesystem::path oldSpare = RowsFolder() / ".Spare_0.qxh";
  { std::ofstream(oldSpare) << text; }

  StartAgainWithTheLoggerTaking();
  EXPECT_EQ(TimesLogged("earlier.pdf"), 1);
  EXPECT_FALSE(GQXCFinishedJobs::Exists(id));
  EXPECT_FALSE(std::filesystem::exists(oldSpare));
}

// The row of a job without its processor's record (one the engine ended itself) is synced: its
// bytes as it is kept, its name before it goes. While the folder cannot be synced the row stays
// kept and is not sent; it goes once the folder syncs again.
TEST_F(HistoryJournalTest, ARowOrARecordWhoseNameCannotReachTheDiskIsNotReliedOn) {
  Start(LoggedJob(30, "unsynced.pdf"));
  {
    const DurabilityFaults failing = DurabilityFaults::FailingSyncs(true, EIO, RowsFolder().string());
    EmitStatus(Success(30));
    manager->CheckFinishedJobs();
    EXPECT_EQ(TimesLogged("unsynced.pdf"), 0);
    EXPECT_EQ(GQXJMHistoryJournal::CountKept(), 1);
    EXPECT_EQ(RowFilesOf(30).size(), 1u);
  }
  manager->CheckFinishedJobs();
  EXPECT_EQ(TimesLogged("unsynced.pdf"), 1);
  EXPECT_EQ(GQXJMHistoryJournal::CountKept(), 0);

  // Nor is a processor's record of a job's end whose name cannot reach the disk left standing: the
  // row of its job would be kept without a sync, the record standing in for it.
  const GQXCJobInfo job = LoggedJob(31, "unrecorded.pdf");
  {
    const DurabilityFaults failing =
        DurabilityFaults::FailingSyncs(true, EIO, Utf8(GQXCFinishedJobs::GetFolder().GetInternalString()));
    EXPECT_THROW(GQXCFinishedJobs::Write(job, Success(31), GDateTime()), GException);
  }
  EXPECT_FALSE(GQXCFinishedJobs::Exists(31));
}

}  // namespace
