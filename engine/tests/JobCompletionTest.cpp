// Finishing a job: quarantine folders, the failed-job limit of a hot folder, the cleaner's share
// and the history of a success, the files that waited for a mail, and statuses that must not
// move anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/prefs/GMemoryPrefsStore.h"
#include "base/prefs/GPrefs.h"
#include "common/hotfolder/GQXCCleanHotFolderData.h"
#include "common/init/GQXCCommonLayer.h"
#include "engine/GQXLPSMessenger.h"
#include "engine/tests/JobManagerTestSupport.h"
#include "platform/netkit/testing/SmtpSink.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCScheduler.h"
#include "testing/FreePort.h"
#include "testing/SmallDisk.h"

namespace {

using qxetest::FakeHistoryLogger;
using qxetest::FakeProcessManager;
using qxetest::SignalRecorder;

const GString kHotFolder("202401010000_0000000001.cvnhf");

class JobCompletionTest : public qxetest::JobManagerTest {
 protected:
  void SetUp() override {
    JobManagerTest::SetUp();
    manager->SetQuarantineFolder(Path("quarantine"));
  }

  // A job that a processor took; its final status comes next.
  void Start(const GQXCJobInfo& job) {
    manager->ReceiveJob(job, false);
    EmitStatus(Status(job.GetJobID(), GQXCJobStatus::kAccepted));
  }
  std::string Quarantine() { return "quarantine/" + Utf8(GQXJMFileManager::FolderName(clock.Now())); }
  GQXCJobStatus Success(int32_t id) {
    GQXCJobStatus status = Status(id, GQXCJobStatus::kJobDone);
    GQXCJobStatusInfo& r = status.mStatusInfo;
    r.mProcessIsSuccess = GQXCJobStatusInfo::kOn;
    r.mResultParent = Path("out/HF");
    r.mResult = Path("out/HF/sub/done.pdf");
    r.mNbErrors = r.mNbWarnings = r.mNbFixes = r.mNbFailures = r.mNbNonCritFailures = 0;
    return status;
  }

  qxctest::ScopedTransport log;
};

TEST_F(JobCompletionTest, AHotFolderStoppedByAFullDiskSaysSoAndHowToStartItAgain) {
  SmallDisk disk(Native("out"), 256 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no small disk for this test: " << disk.Why();
  MakeFolder("out/HF");
  disk.Fill("filler");
  GPrefs::RegisterLevel(-4, new GMemoryPrefsStore, true);
  GPrefs::SetString(-4, GBuffer("General"), GBuffer("MaxFailedJobs"), GString("1"));
  struct LimitBack {
    ~LimitBack() { GPrefs::RegisterLevel(-4, new GMemoryPrefsStore, true); }
  } limitBack;
  Start(Job(1, "file1.pdf"));
  GQXCJobStatus failed = Status(1, GQXCJobStatus::kJobDone);
  failed.mStatusInfo.mProcessIsSuccess = GQXCJobStatusInfo::kOff;
  failed.mStatusInfo.mLibraryError = 3402;
  EmitStatus(failed);
  std::vector<std::string> why;
  for (const GQXCDataString& message : log->Messages())
    if (message.GetStringID() == 40700060 || message.GetStringID() == 40700061)
      why.push_back(qxctest::Describe(message));
  EXPECT_EQ(why, (std::vector<std::string>{"40700061|HF|" + Native("out/HF")}));
  ASSERT_FALSE(log->Messages().empty());
  const std::string text = qxctest::Text(log->Messages().back());
  EXPECT_NE(text.find("the disk that holds " + Native("out/HF") + " is full."), std::string::npos) << text;
  EXPECT_NE(text.find("enable the hot folder again"), std::string::npos) << text;
}

TEST_F(JobCompletionTest, FiveCrashedFilesStopTheHotFolderOnceEachInAFolderOfItsOwn) {
  SignalRecorder<GString> stopped(GQXCEnums::eQXM_TooManyFailedJobs);
  SignalRecorder<GQXCJobInfo> forgotten(GQXCEnums::eQXM_JobFinished);
  for (int32_t id = 1; id <= 6; ++id) {
    Start(Job(id, "file" + std::to_string(id) + ".pdf"));
    // The processor stopped: the manager's Crashed status names no processor.
    EmitStatus(Status(id, GQXCJobStatus::kCrashed));
    EXPECT_EQ(manager->GetJobs().Find(id), nullptr);
  }
  EXPECT_EQ(stopped.messages.size(), 1u);
  EXPECT_EQ(forgotten.messages.size(), 6u);
  std::vector<std::string> disabled;
  for (const GQXCDataString& message : log->Messages())
    if (message.GetStringID() == 2413) disabled.push_back(qxctest::Describe(message));
  EXPECT_EQ(disabled, (std::vector<std::string>{"2413|(5x)|The Quarrix Server Library Processor crashed.|the Hot "
                                                "Folder has been disabled."}));
  // Why, and how to start it again.
  std::vector<std::string> why;
  for (const GQXCDataString& message : log->Messages())
    if (message.GetStringID() == 40700060) why.push_back(qxctest::Describe(message));
  EXPECT_EQ(why, (std::vector<std::string>{"40700060|HF|5|40100002"}));
  // All in the same second: the first takes the plain name, the others a number each.
  const std::string plain = Utf8(GQXJMFileManager::FolderName(clock.Now()));
  EXPECT_EQ(plain, "2024_January_1-00h00m00s");
  EXPECT_TRUE(Exists(Quarantine() + "/file1.pdf"));
  int numbered = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Native("quarantine"))) {
    const std::string name = entry.path().filename().string();
    if (name == plain) continue;
    ASSERT_EQ(name.size(), plain.size() + 5) << name;
    EXPECT_EQ(name.substr(0, plain.size() + 1), plain + "_");
    EXPECT_EQ(name.find_first_not_of("0123456789", plain.size() + 1), std::string::npos) << name;
    if (std::filesystem::exists(entry.path() / "file2.pdf")) {
      EXPECT_EQ(RecordValue("quarantine/" + name + "/Job.qxj", "ExtraStoredPreferences", "ReasonOfQuarantining"),
                "The Quarrix Server Library Processor crashed.");
    }
    ++numbered;
  }
  EXPECT_EQ(numbered, 5);
  // No result was reported: no "Result" folder and no support report.
  EXPECT_FALSE(Exists(Quarantine() + "/Result"));
  EXPECT_FALSE(Exists(Quarantine() + "/SupportInfo.txt"));
}

TEST_F(JobCompletionTest, TheLimitCountsDifferentFilesInARowForOneReason) {
  GMemoryPrefsStore* prefs = new GMemoryPrefsStore;
  GPrefs::RegisterLevel(-4, prefs, true);
  const struct {
    const char* value;
    int32_t limit;
  } rows[] = {{"0", 5}, {"-3", 5}, {"1", 1}, {"7", 7}};
  for (const auto& row : rows) {
    GPrefs::SetString(-4, GBuffer("General"), GBuffer("MaxFailedJobs"), GString(row.value));
    EXPECT_EQ(GQXJMInterface::GetMaxFailedJobs(), row.limit) << row.value;
  }
  GPrefs::SetString(-4, GBuffer("General"), GBuffer("MaxFailedJobs"), GString("3"));

  SignalRecorder<GString> stopped(GQXCEnums::eQXM_TooManyFailedJobs);
  // The same file twice counts once; another reason starts again; a success clears the count.
  manager->SetQuarantineFolder(GPathName());
  const struct {
    const char* file;
    int32_t library;
    bool success;
    int32_t count;
  } steps[] = {{"a.pdf", 0, false, 1}, {"a.pdf", 0, false, 1}, {"b.pdf", 0, false, 2},
               {"c.pdf", 12, false, 1}, {"d.pdf", 0, true, 0}, {"e.pdf", 0, false, 1}};
  int32_t id = 0;
  for (const auto& step : steps) {
    Start(Job(++id, step.file));
    GQXCJobStatus status = step.success ? Success(id) : Status(id, GQXCJobStatus::kCrashed);
    status.mStatusInfo.mLibraryError = step.library;
    EmitStatus(status);
    const FailedJobCounter* counter = manager->GetFailedJobs().Find(kHotFolder);
    EXPECT_EQ(counter != nullptr ? counter->GetFailedFiles() : 0, step.count) << step.file;
  }
  EXPECT_TRUE(stopped.messages.empty());
  // Without a quarantine folder the files stay, and the limit still holds.
  Start(Job(++id, "f.pdf"));
  EmitStatus(Status(id, GQXCJobStatus::kCrashed));
  Start(Job(++id, "g.pdf"));
  EmitStatus(Status(id, GQXCJobStatus::kCrashed));
  EXPECT_EQ(stopped.messages.size(), 1u);
  EXPECT_TRUE(Exists("in/HF/g.pdf"));
  GPrefs::RegisterLevel(-4, new GMemoryPrefsStore, true);
}

TEST_F(JobCompletionTest, ASuccessGoesToTheCleanerAndTheHistoryAndItsWaitingResultToItsFolder) {
  FakeHistoryLogger logger;
  SoapLoopbackServer<FakeHistoryLogger> loggerServer(logger);
  Register("Logger", "", loggerServer.Port());
  SignalRecorder<GQXCCleanHotFolderData> cleaned(GQXCEnums::eQXM_ProcessedFile);

  GQXCJobInfo job = Job(1, "in.pdf");
  job.GetProcessData().SetHistoryLogging(2);
  Start(job);
  GQXCJobStatus status = Success(1);
  const std::string waiting = Utf8(GGetSpecialFolderPath(kQXCFolderMailTemp).GetInternalString()) + "/job1";
  WriteFile("out/HF/sub/.keep", "");
  std::filesystem::create_directories(waiting);
  std::ofstream(waiting + "/done.pdf") << "result";
  status.mStatusInfo.mResultTemp = GPathName(waiting.c_str()) ;
  status.mStatusInfo.mResultTemp.AppendString(GString("done.pdf"));
  EmitStatus(status);

  EXPECT_EQ(ReadFile("out/HF/sub/done.pdf"), "result");
  EXPECT_FALSE(std::filesystem::exists(waiting));
  ASSERT_EQ(cleaned.messages.size(), 1u);
  EXPECT_EQ(Utf8(cleaned.messages[0].mProcessedPdfFileRelative.GetInternalString()), "sub/done.pdf");
  EXPECT_EQ(logger.entries, (std::vector<std::string>{"in.pdf -> done.pdf"}));

  // History logging off: nothing goes to the logger.
  Start(Job(2, "quiet.pdf"));
  EmitStatus(Success(2));
  loggerServer.Stop();
  EXPECT_EQ(logger.entries.size(), 1u);
}

TEST_F(JobCompletionTest, AStatusFromAnotherProcessorOrAWaitingFileOutsideTheMailFolderMovesNothing) {
  FakeProcessManager processes;
  processes.free = {"p1"};
  SoapLoopbackServer<FakeProcessManager> processServer(processes);
  Register("LibProcessManager", "", processServer.Port());
  GQXLPSMessenger scheduler;

  manager->ReceiveJob(Job(1, "kept.pdf"), false);
  GQXCJobStatus foreign = Status(1, GQXCJobStatus::kCrashed);
  foreign.mStatusInfo.mProcessorID = GBuffer("p9");
  EmitStatus(foreign);
  EXPECT_NE(manager->GetJobs().Find(1), nullptr);
  EXPECT_TRUE(Exists("in/HF/kept.pdf"));
  EXPECT_FALSE(Exists(Quarantine()));

  // The processor that has the job may finish it.
  GQXCJobStatus own = Success(1);
  own.mStatusInfo.mProcessorID = GBuffer("p1");
  WriteFile("elsewhere/done.pdf", "not ours");
  own.mStatusInfo.mResultTemp = Path("elsewhere/done.pdf");
  EmitStatus(own);
  EXPECT_EQ(manager->GetJobs().Find(1), nullptr);
  EXPECT_EQ(ReadFile("elsewhere/done.pdf"), "not ours");
  EXPECT_FALSE(Exists("out/HF/sub/done.pdf"));
  EXPECT_TRUE(Exists("elsewhere"));
}

// The end of a job tells the hot folder what became of its file: taken away (the file is
// finished), still in the input folder though the processor meant to take it away (kept back from
// being taken again), or gone some other way (neither).
TEST_F(JobCompletionTest, AJobWhoseFileStayedInTheInputFolderIsKeptBackNotFinished) {
  struct Case {
    const char* what;
    bool removedFlag;
    bool fileLeft;
    size_t finished;
    size_t kept;
  };
  const Case cases[] = {
      {"taken away", true, false, 1, 0},
      {"left in the input folder", false, true, 0, 1},
      {"gone otherwise", false, false, 0, 0},
  };
  int id = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SignalRecorder<GQXCJobInfo> finished(GQXCEnums::eQXM_JobFinished);
    SignalRecorder<GQXCJobInfo> kept(GQXCEnums::eQXM_JobInputKept);
    const std::string leaf = "k" + std::to_string(++id) + ".pdf";
    manager->ReceiveJob(Job(id, leaf), false);
    if (!c.fileLeft) std::filesystem::remove(Native("in/HF/" + leaf));
    GQXCJobStatus done = Success(id);
    done.mStatusInfo.mOriginalFileRemoved = c.removedFlag;
    EmitStatus(done);
    EXPECT_EQ(manager->GetJobs().Find(id), nullptr);
    EXPECT_EQ(finished.messages.size(), c.finished);
    EXPECT_EQ(kept.messages.size(), c.kept);
  }
}

// Two processors and three jobs: the first processor finishes its job and is given the third
// before the first job's final status arrives. Whatever order the three final statuses come in,
// each is accepted from the processor its job was sent to: every job is finished once.
TEST_F(JobCompletionTest, EveryJobIsFinishedByItsOwnProcessorsStatusInEveryOrder) {
  FakeProcessManager processes;
  SoapLoopbackServer<FakeProcessManager> processServer(processes);
  Register("LibProcessManager", "", processServer.Port());
  GQXLPSMessenger scheduler;
  SignalRecorder<GQXCCleanHotFolderData> cleaned(GQXCEnums::eQXM_ProcessedFile);
  std::vector<int32_t> order = {1, 2, 3};
  int32_t next = 0;
  do {
    std::string orderText;
    for (int32_t id : order) orderText += std::to_string(id);
    SCOPED_TRACE("final statuses in the order " + orderText);
    cleaned.messages.clear();
    const char* processorOf[] = {"p1", "p2", "p1"};
    for (int i = 0; i < 3; ++i) {
      processes.free = {processorOf[i]};
      manager->ReceiveJob(Job(next + i + 1, "f" + std::to_string(next + i + 1) + ".pdf"), false);
      ASSERT_EQ(manager->GetJobs().Find(next + i + 1)->mJobStatus.mStatus, GQXCJobStatus::kAccepted);
    }
    processes.free.clear();
    for (int32_t id : order) {
      GQXCJobStatus done = Success(next + id);
      done.mStatusInfo.mProcessorID = GBuffer(processorOf[id - 1]);
      EmitStatus(done);
      EXPECT_EQ(manager->GetJobs().Find(next + id), nullptr) << "job " << id;
      // A late status of the finished job (a send's answer or a progress report that the final
      // status overtook) brings nothing back into process.
      EmitStatus(Status(next + id, GQXCJobStatus::kAccepted));
      EXPECT_EQ(manager->GetJobs().Find(next + id), nullptr) << "job " << id << " after a late status";
    }
    EXPECT_EQ(cleaned.messages.size(), 3u);
    next += 3;
  } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace

namespace {

// A final status that arrives for a job this engine never sent (one from before the engine
// restarted): the files its processor left in the mail folder for the engine to move go, the
// mail folder's other jobs and every file outside it stay, and no job is made up for it.
TEST_F(JobCompletionTest, AFinalStatusOfAnUnknownJobRemovesOnlyItsFilesInTheMailFolder) {
  SignalRecorder<GQXCJobInfo> finished(GQXCEnums::eQXM_JobFinished);
  SignalRecorder<GEmptyMessage> askedForSlots(GQXCEnums::eQXM_RequestFreeSlotCount);
  const std::string mail = Utf8(GGetSpecialFolderPath(kQXCFolderMailTemp).GetInternalString());
  std::filesystem::create_directories(mail + "/p1_ABCDE/Result");
  std::filesystem::create_directories(mail + "/p2_FGHIJ");
  std::ofstream(mail + "/p1_ABCDE/Result/late.pdf") << "late";
  std::ofstream(mail + "/p1_ABCDE/late_log.pdf") << "late report";
  std::ofstream(mail + "/p2_FGHIJ/other.pdf") << "another job's";
  WriteFile("out/HF/late.pdf", "saved in its place");

  // Its progress statuses list it, as the job manager lists any job a processor reports on.
  GQXCJobStatus progress = Status(77, GQXCJobStatus::kAccepted);
  progress.mStatusInfo.mProcessorID = GBuffer("p1");
  EmitStatus(progress);
  EXPECT_NE(manager->GetJobs().Find(77), nullptr);

  GQXCJobStatus late = Success(77);
  late.mStatusInfo.mProcessorID = GBuffer("p1");
  late.mStatusInfo.mResultTemp = GPathName(GString::FromUTF8((mail + "/p1_ABCDE/Result/late.pdf").c_str()));
  late.mStatusInfo.mReportPDFTemp = GPathName(GString::FromUTF8((mail + "/p1_ABCDE/late_log.pdf").c_str()));
  EmitStatus(late);
  EXPECT_FALSE(std::filesystem::exists(mail + "/p1_ABCDE"));
  EXPECT_TRUE(std::filesystem::exists(mail + "/p2_FGHIJ/other.pdf"));
  EXPECT_TRUE(std::filesystem::exists(mail));
  EXPECT_EQ(ReadFile("out/HF/late.pdf"), "saved in its place");
  EXPECT_EQ(manager->GetJobs().Find(77), nullptr);
  EXPECT_TRUE(finished.messages.empty());
  // Its processor is free again: the engine asks for the free slots.
  EXPECT_EQ(askedForSlots.messages.size(), 1u);

  // Temporary paths outside the mail folder, or the mail folder itself, are never removed.
  WriteFile("elsewhere/x.pdf", "not ours");
  late.mStatusInfo.mResultTemp = Path("elsewhere/x.pdf");
  late.mStatusInfo.mReportPDFTemp = GPathName(GString::FromUTF8((mail + "/../mail.pdf").c_str()));
  EmitStatus(late);
  EXPECT_EQ(ReadFile("elsewhere/x.pdf"), "not ours");
  EXPECT_TRUE(std::filesystem::exists(mail + "/p2_FGHIJ/other.pdf"));

  // A link in the mail folder goes as the link; the folder it names is not entered.
  std::filesystem::create_directory_symlink(Utf8(Path("elsewhere").GetInternalString()), mail + "/p3_KLMNO");
  late.mStatusInfo.mResultTemp = GPathName(GString::FromUTF8((mail + "/p3_KLMNO/x.pdf").c_str()));
  late.mStatusInfo.mReportPDFTemp = GPathName();
  EmitStatus(late);
  EXPECT_FALSE(std::filesystem::is_symlink(mail + "/p3_KLMNO"));
  EXPECT_EQ(ReadFile("elsewhere/x.pdf"), "not ours");
}

}  // namespace

namespace {

// The notification mail of a finished job: whether it is due, what its variables become, which
// waiting files it carries, and that the files that waited for it reach their folders whether or
// not it goes out.
class NotificationMailTest : public JobCompletionTest {
 protected:
  // The mail's message file goes to the test's root.
  void SetUp() override {
    JobCompletionTest::SetUp();
    setenv("TMPDIR", mRoot.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    JobCompletionTest::TearDown();
  }
  // The mails go out on the job manager's own thread; a job finishes on the main thread, from the
  // queued request, once its mail went out or failed.
  void AwaitMails() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (manager->GetMailingJobCount() > 0 && std::chrono::steady_clock::now() < end) {
      if (GetActivationQueue()->Count() > 0) {
        GQXCScheduler::HandlePendingRequest();
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    ASSERT_EQ(manager->GetMailingJobCount(), 0u);
  }
  GQXCJobInfo MailJob(int32_t id, const std::string& leaf) {
    GQXCJobInfo job = Job(id, leaf);
    job.GetUserInformation().SetUserInfoName(GString("Ann Smith"));
    job.GetUserInformation().SetUserInfoEmail(GString("ann@example.test"));
    GQXCDataBasic& data = job.GetProcessData();
    data.SetNotificationEmailAddress(GString("prepress@example.test"));
    data.SetNotificationEmailName(GString("Prepress"));
    GQXCEmailConfig config;
    config.SetSubject(GString("%Hot Folder Name%: %Number of Warnings% warnings"));
    config.SetMessage(GString("%User Name%, %Output File Name% has %Number of Errors% errors and "
                              "%Number of Fixes% fixes (%Output Subfolder Mac%)."));
    config.SetAttachPdfFile(true);
    config.SetAttachPreflightReport(true);
    config.SetDoNotAttachIfSize(true);
    config.SetMaxAttachSizeKB(500);
    data.SetEmailConfig(config);
    return job;
  }
  // A warning result whose processed file (600 KB) and report (1 KB) wait in the mail folder.
  GQXCJobStatus WarningWithWaitingFiles(int32_t id) {
    GQXCJobStatus status = Success(id);
    GQXCJobStatusInfo& r = status.mStatusInfo;
    r.mNbWarnings = 2;
    r.mNbFixes = 1;
    const std::string waiting =
        Utf8(GGetSpecialFolderPath(kQXCFolderMailTemp).GetInternalString()) + "/p1_job" + std::to_string(id);
    std::filesystem::create_directories(waiting);
    std::ofstream(waiting + "/done.pdf") << std::string(600 * 1024, 'r');
    std::ofstream(waiting + "/done_log.pdf") << std::string(1024, 'l');
    MakeFolder("out/HF/sub");
    MakeFolder("out/HF/log");
    r.mResultTemp = GPathName(GString::FromUTF8((waiting + "/done.pdf").c_str()));
    r.mReportPDFTemp = GPathName(GString::FromUTF8((waiting + "/done_log.pdf").c_str()));
    r.mReportPDF = Path("out/HF/log/done_log.pdf");
    r.mReportParent = Path("out/HF");
    return status;
  }
  void UseMailServer(int port) {
    GQXCSmtpSettings smtp;
    smtp.SetSmtpServerName(GString("127.0.0.1"));
    smtp.SetSmtpServerPort(port);
    manager->SetSmtpSettings(smtp);
  }
  void ExpectWaitingFilesInPlace() {
    EXPECT_EQ(std::filesystem::file_size(Native("out/HF/sub/done.pdf")), 600u * 1024);
    EXPECT_EQ(std::filesystem::file_size(Native("out/HF/log/done_log.pdf")), 1024u);
  }
};

TEST_F(NotificationMailTest, ADueMailCarriesItsVariablesAndOnlyTheAttachmentsWithinTheLimit) {
  SmtpSink sink;
  UseMailServer(sink.Port());
  GQXCJobInfo job = MailJob(1, "in.pdf");
  job.GetProcessData().SetDocumentGeneratedWarning(true);
  Start(job);
  EmitStatus(WarningWithWaitingFiles(1));
  AwaitMails();

  std::string loggedText;
  for (const GQXCDataString& message : log->Messages()) loggedText += qxctest::Describe(message) + "\n";
  ASSERT_EQ(sink.Sessions().size(), 1u) << loggedText;
  const SmtpSink::Session session = sink.Sessions()[0];
  EXPECT_TRUE(session.delivered);
  EXPECT_EQ(session.recipients, std::vector<std::string>{"prepress@example.test"});
  const SmtpMailContent mail = ReadSmtpMail(session.data);
  EXPECT_EQ(mail.subject, "HF: 2 warnings");
  EXPECT_EQ(mail.text, "Ann Smith, done.pdf has 0 errors and 1 fixes (sub).");
  // The 600 KB file is above the 500 KB limit; the report goes.
  EXPECT_EQ(mail.attachments, std::vector<std::string>{"done_log.pdf"});
  ExpectWaitingFilesInPlace();
  EXPECT_EQ(manager->GetJobs().Find(1), nullptr);
  const std::vector<int> logged = log->Ids();
  EXPECT_EQ(std::count(logged.begin(), logged.end(), 40700012), 0);
}

TEST_F(NotificationMailTest, AMailIsSentOnlyForWhatTheHotFolderAsksFor) {
  SmtpSink sink;
  UseMailServer(sink.Port());
  struct Row {
    const char* name;
    void (GQXCDataBasic::*flag)(bool);
    bool clean;  // a result without findings, else 2 warnings and 1 fix
    bool due;
  };
  const Row rows[] = {
      {"warnings, asked for warnings", &GQXCDataBasic::SetDocumentGeneratedWarning, false, true},
      {"fixes, asked for fixes", &GQXCDataBasic::SetDocumentGeneratedFixes, false, true},
      {"warnings and fixes, asked for errors", &GQXCDataBasic::SetDocumentGeneratedError, false, false},
      {"warnings and fixes, asked for failures", &GQXCDataBasic::SetDocumentGeneratedCritFail, false, false},
      {"warnings and fixes, asked for success", &GQXCDataBasic::SetDocumentIsSuccessfullyProcessed, false, false},
      {"clean, asked for success", &GQXCDataBasic::SetDocumentIsSuccessfullyProcessed, true, true},
      {"clean, asked for non-PDF files", &GQXCDataBasic::SetDocumentWasNonPDF, true, false},
  };
  int32_t id = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const size_t before = sink.Sessions().size();
    GQXCJobInfo job = MailJob(++id, "in.pdf");
    (job.GetProcessData().*row.flag)(true);
    Start(job);
    GQXCJobStatus status = WarningWithWaitingFiles(id);
    if (row.clean) status.mStatusInfo.mNbWarnings = status.mStatusInfo.mNbFixes = 0;
    std::filesystem::remove_all(Native("out/HF/sub"));
    std::filesystem::remove_all(Native("out/HF/log"));
    MakeFolder("out/HF/sub");
    MakeFolder("out/HF/log");
    EmitStatus(status);
    AwaitMails();
    EXPECT_EQ(sink.Sessions().size(), before + (row.due ? 1u : 0u));
    // Due or not, the waiting files reach the folders the processor meant for them.
    ExpectWaitingFilesInPlace();
    EXPECT_EQ(manager->GetJobs().Find(id), nullptr);
  }
  // A result without counts (no report) sends nothing, even when success is asked for.
  const size_t before = sink.Sessions().size();
  GQXCJobInfo job = MailJob(++id, "in.pdf");
  job.GetProcessData().SetDocumentIsSuccessfullyProcessed(true);
  Start(job);
  GQXCJobStatus none = Status(id, GQXCJobStatus::kJobDone);
  none.mStatusInfo.mProcessIsSuccess = GQXCJobStatusInfo::kOn;
  EmitStatus(none);
  AwaitMails();
  EXPECT_EQ(sink.Sessions().size(), before);
}

TEST_F(NotificationMailTest, AMailServerThatCannotBeReachedIsLoggedAndTheJobStillFinishes) {
  // A port nothing listens on.
  UseMailServer(FreePort());
  FakeHistoryLogger logger;
  SoapLoopbackServer<FakeHistoryLogger> loggerServer(logger);
  Register("Logger", "", loggerServer.Port());
  GQXCJobInfo job = MailJob(1, "in.pdf");
  job.GetProcessData().SetDocumentGeneratedWarning(true);
  job.GetProcessData().SetHistoryLogging(2);
  Start(job);
  EmitStatus(WarningWithWaitingFiles(1));
  AwaitMails();

  const std::vector<GQXCDataString> messages = log->Messages();
  ASSERT_EQ(messages.size(), 1u);
  const std::string failure = qxctest::Describe(messages[0]);
  EXPECT_EQ(failure.rfind("40700012|%Hot Folder Name%: %Number of Warnings% warnings|prepress@example.test|", 0), 0u)
      << failure;
  EXPECT_NE(failure.find("40720405"), std::string::npos) << failure;
  // The job is finished all the same: its files are in place and its history is logged.
  ExpectWaitingFilesInPlace();
  EXPECT_EQ(manager->GetJobs().Find(1), nullptr);
  loggerServer.Stop();
  EXPECT_EQ(logger.entries, (std::vector<std::string>{"in.pdf -> done.pdf"}));
}

TEST_F(NotificationMailTest, ASilentMailServerHoldsUpOnlyItsJobAndAFullQueueFailsAtOnce) {
  auto silent = std::make_unique<SmtpSink>(SmtpSink::Options{"", false, "", "", true});
  UseMailServer(silent->Port());
  GQXCJobInfo waiting = MailJob(1, "in.pdf");
  waiting.GetProcessData().SetDocumentGeneratedWarning(true);
  Start(waiting);
  EmitStatus(WarningWithWaitingFiles(1));
  // The job waits for its mail: its files stay in the mail folder, it stays listed.
  EXPECT_NE(manager->GetJobs().Find(1), nullptr);
  EXPECT_FALSE(std::filesystem::exists(Native("out/HF/sub/done.pdf")));
  // A job that asks for no mail is not held up by the one that waits.
  Start(Job(2, "other.pdf"));
  EmitStatus(Success(2));
  EXPECT_EQ(manager->GetJobs().Find(2), nullptr);

  // One mail at the server, the queue full behind it: the next mail fails at once.
  for (int i = 0; i < 12000 && silent->Sessions().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(silent->Sessions().size(), 1u);
  const int32_t full = 3 + static_cast<int32_t>(GQXJMInterface::kMailQueueCapacity);
  for (int32_t id = 3; id <= full; ++id) {
    GQXCJobInfo job = MailJob(id, "in" + std::to_string(id) + ".pdf");
    job.GetProcessData().SetDocumentGeneratedWarning(true);
    Start(job);
    GQXCJobStatus status = Success(id);
    status.mStatusInfo.mNbWarnings = 1;
    EmitStatus(status);
  }
  EXPECT_EQ(manager->GetJobs().Find(full), nullptr);
  EXPECT_NE(manager->GetJobs().Find(full - 1), nullptr);
  std::vector<std::string> failures;
  for (const GQXCDataString& message : log->Messages()) failures.push_back(qxctest::Describe(message));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("the mail queue is full"), std::string::npos) << failures[0];

  // The server goes away: every waiting mail fails, each job finishes with its files in place.
  silent.reset();
  AwaitMails();
  ExpectWaitingFilesInPlace();
  EXPECT_EQ(manager->GetJobs().Count(), 0);
  const std::vector<int> logged = log->Ids();
  EXPECT_EQ(std::count(logged.begin(), logged.end(), 40700012), full - 1);
}

}  // namespace
