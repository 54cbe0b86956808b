// Jobs through the real library: where the processed file, the reports and the original land,
// and what fatal and rare codes do to the job and the process.
#include <array>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/signal/GReceiver.h"
#include "common/job/GQXCJobFiles.h"
#include "common/job/GQXCJobStatusInfo.h"
#include "common/message/GQXCDataStringPathArg.h"
#include "processing/interface/GQXLPException.h"
#include "processing/interface/tests/InterfaceTestSupport.h"
#include "processing/library/PdfLibDocument.h"
#include "processing/messenger/GQXLPProgress.h"
#include "testing/DurabilityFaults.h"
#include "testing/SmallDisk.h"
#include "testing/TempFolder.h"

namespace {

using lpitest::InterfaceTest;

class QuitCounter : public GReceiver<GEmptyMessage> {
 public:
  QuitCounter() { Subscribe(kGQXLPQuitSignal); }
  void Receive(int, GEmptyMessage&) override { ++mCount; }
  int mCount = 0;
};

class ProcessingTest : public InterfaceTest {
 protected:
  // A hot folder with the default naming conventions ("_log" for the reports), whose every folder of the outcome Warning (12 to 14) and NonPDF (16, 17) is set,
  // with both report formats.
  GQXLPJob HotFolderJob(int32_t id, const std::string& file) {
    GQXLPJob job = Job(id, "in/" + file);
    GQXCDataBasic& data = job.GetProcessData();
    const std::pair<int, const char*> folders[] = {{12, "warn/out"}, {13, "warn/log"}, {14, "warn/orig"},
                                                   {16, "nonpdf/log"}, {17, "nonpdf/orig"}, {0, "ok/out"},
                                                   {1, "ok/log"}, {2, "ok/orig"}};
    for (const auto& folder : folders) {
      MakeFolder(folder.second);
      data.SetFolderPath(folder.first, Path(folder.second));
    }
    data.SetReportOutputFormat(3);
    data.SetPdfProfile(lptest::Path(Profile("Maximum PDF 1.4")));
    return job;
  }
  void WritePdf(const std::string& relative, const char* version = "1.6") {
    WriteFile(relative, lptest::MinimalPdf({lptest::kA4}, u"", version));
  }
  std::vector<std::string> Entries(const std::string& relative) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Native(relative), ignored))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ProcessingTest, AWarningJobLandsInTheWarningFoldersUnderTheNamingConventions) {
  GQXLPInterface& lp = Start();
  WritePdf("in/sub/Job 12.pdf");
  GQXLPJob job = HotFolderJob(12, "sub/Job 12.pdf");
  job.SetBaseInputLocation(GPathName("sub"));
  job.GetProcessData().SetNamingConvention(1, GString("%Current Document Name%_out"));
  job.GetProcessData().SetSubFolderHandling(1);
  GQXCJobStatusInfo info;
  ASSERT_EQ(4, lp.ProcessJob(job, info));
  EXPECT_EQ(GQXCJobStatusInfo::kOn, info.mProcessIsSuccess);
  EXPECT_EQ(1, info.mNbWarnings);
  EXPECT_EQ(std::vector<std::string>{"Job 12_out.pdf"}, Entries("warn/out/sub"));
  EXPECT_EQ((std::vector<std::string>{"Job 12_log.pdf", "Job 12_log.xml"}), Entries("warn/log/sub"));
  EXPECT_EQ(std::vector<std::string>{"Job 12.pdf"}, Entries("warn/orig/sub"));
  EXPECT_FALSE(Exists("in/sub/Job 12.pdf"));
  EXPECT_TRUE(info.mOriginalFileRemoved);
  EXPECT_EQ(Native("warn/out/sub/Job 12_out.pdf"), Utf8(info.mResult.GetInternalString()));
  EXPECT_EQ(Native("warn/orig/sub/Job 12.pdf"), Utf8(info.mOriginal.GetInternalString()));
  EXPECT_EQ(1, info.mNbPages);
  EXPECT_TRUE(Entries("ok/out").empty());
  // Each name was noted before it was taken and again once it was, and the original's place before
  // it moved: what the engine gathers should this process die in the middle.
  GTable<GQXCJobFiles::Entry> noted;
  ASSERT_TRUE(GQXCJobFiles::Read(12, job.GetFileToProcess(), noted));
  std::vector<std::string> files;
  for (const GQXCJobFiles::Entry& entry : noted)
    files.push_back(std::string(1, entry.mKind) + " " + Utf8(entry.mPath.GetInternalString()));
  EXPECT_EQ(files, (std::vector<std::string>{"T " + Native("warn/out/sub/Job 12_out.pdf"),
                                             "P " + Native("warn/out/sub/Job 12_out.pdf"),
                                             "T " + Native("warn/log/sub/Job 12_log.pdf"),
                                             "R " + Native("warn/log/sub/Job 12_log.pdf"),
                                             "T " + Native("warn/log/sub/Job 12_log.xml"),
                                             "R " + Native("warn/log/sub/Job 12_log.xml"),
                                             "O " + Native("warn/orig/sub/Job 12.pdf")}));
}

TEST_F(ProcessingTest, ATextFileLeavesAReportAndItsOriginalButNoOutput) {
  GQXLPInterface& lp = Start();
  WriteFile("in/notes.txt", "not a PDF\n");
  GQXLPJob job = HotFolderJob(7, "notes.txt");
  job.GetProcessData().SetReportOutputFormat(1);
  GQXCJobStatusInfo info;
  ASSERT_EQ(4, lp.ProcessJob(job, info));
  EXPECT_TRUE(info.mNonPDF);
  EXPECT_EQ(std::vector<std::string>{"notes_log.pdf"}, Entries("nonpdf/log"));
  EXPECT_EQ(std::vector<std::string>{"notes.txt"}, Entries("nonpdf/orig"));
  EXPECT_TRUE(Entries("warn/out").empty());
  EXPECT_TRUE(Entries("ok/out").empty());
  EXPECT_FALSE(Exists("in/notes.txt"));
}

// Outcome folders on a disk without room: nothing of the job is filed, neither half-written nor
// empty files, the original stays in the input folder for the next run, and the job ends with the
// library's write error so that the engine knows it.
TEST_F(ProcessingTest, ADiskWithoutRoomFilesNothingAndLeavesTheOriginalInTheInputFolder) {
  SmallDisk disk(Native("warn"), 256 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no small disk for this test: " << disk.Why();
  GQXLPInterface& lp = Start();
  WritePdf("in/full.pdf");
  GQXLPJob job = HotFolderJob(21, "full.pdf");
  disk.Fill("filler");
  GQXCJobStatusInfo info;
  lp.ProcessJob(job, info);
  EXPECT_EQ(GQXCJobStatusInfo::kOff, info.mProcessIsSuccess);
  EXPECT_EQ(3005, info.mLibraryError);
  EXPECT_TRUE(Exists("in/full.pdf"));
  EXPECT_FALSE(info.mOriginalFileRemoved);
  EXPECT_TRUE(info.mResult.IsEmpty() && info.mReportPDF.IsEmpty() && info.mReportXML.IsEmpty() &&
              info.mOriginal.IsEmpty());
  for (const char* folder : {"warn/out", "warn/log", "warn/orig", "ok/out", "ok/log", "ok/orig"})
    EXPECT_TRUE(Entries(folder).empty()) << folder;
  EXPECT_NE(std::find(mMessenger->mEvents.begin(), mMessenger->mEvents.end(), 40700063), mMessenger->mEvents.end());
}

// An original whose name is taken in its folder (the same file dropped again) is filed beside the
// earlier one under a free name: nothing is replaced, and nothing stays in the input folder.
TEST_F(ProcessingTest, AnOriginalIsNeverMovedOverAnExistingFile) {
  GQXLPInterface& lp = Start();
  WritePdf("in/a.pdf");
  WriteFile("warn/orig/a.pdf", "earlier original");
  GQXLPJob job = HotFolderJob(3, "a.pdf");
  GQXCJobStatusInfo info;
  ASSERT_EQ(4, lp.ProcessJob(job, info));
  EXPECT_FALSE(Exists("in/a.pdf"));
  EXPECT_EQ("earlier original", ReadFile("warn/orig/a.pdf"));
  const std::vector<std::string> filed = Entries("warn/orig");
  ASSERT_EQ(filed.size(), 2u);
  EXPECT_EQ(filed[0], "a.pdf");
  EXPECT_EQ(filed[1].rfind("a_", 0), 0u) << filed[1];
  EXPECT_EQ(Utf8(info.mOriginal.GetLeafName()), filed[1]);
  EXPECT_TRUE(info.mOriginalFileRemoved);
  EXPECT_EQ(mMessenger->mEvents.end(), std::find(mMessenger->mEvents.begin(), mMessenger->mEvents.end(), 40700024));
}

// An original folder on another file system whose disk does not take the original's copy (its
// sync or its name's sync fails): the original stays in the input folder, no copy is left in the
// original folder, and the move's failure is the job's event.
TEST_F(ProcessingTest, AnOriginalWhoseCopyDoesNotReachTheDiskStaysInTheInputFolder) {
  const std::string elsewhere = TempFolder::OtherFileSystemThan(Native(""));
  if (elsewhere.empty()) GTEST_SKIP() << "no second file system for the original folder";
  TempFolder otherDisk("qx-originals", elsewhere);
  ASSERT_FALSE(otherDisk.Path().empty());
  GQXLPInterface& lp = Start();
  int32_t id = 40;
  for (const bool folderSync : {false, true}) {
    SCOPED_TRACE(folderSync ? "the folder's sync fails" : "the file's sync fails");
    const std::string leaf = "unsynced" + std::to_string(++id) + ".pdf";
    WritePdf("in/" + leaf);
    GQXLPJob job = HotFolderJob(id, leaf);
    const std::string originals = otherDisk.File("orig");
    std::filesystem::create_directories(originals);
    job.GetProcessData().SetFolderPath(14, GPathName(originals.c_str()));
    mMessenger->mMessages.clear();
    GQXCJobStatusInfo info;
    {
      const DurabilityFaults failing = DurabilityFaults::FailingSyncs(folderSync, EIO, otherDisk.Path());
      ASSERT_EQ(4, lp.ProcessJob(job, info));
    }
    EXPECT_TRUE(Exists("in/" + leaf));
    EXPECT_FALSE(info.mOriginalFileRemoved);
    EXPECT_TRUE(std::filesystem::is_empty(originals));
    // The processed file is filed as its outcome asks.
    EXPECT_TRUE(Exists("warn/out/" + leaf));
    ASSERT_EQ(mMessenger->mMessages.size(), 1u);
    const GQXCDataString& said = mMessenger->mMessages[0];
    EXPECT_EQ(said.GetStringID(), 40700024);
    ASSERT_NE(said.GetPathArgument(0), nullptr);
    EXPECT_EQ(Utf8(said.GetPathArgument(0)->GetValue().GetInternalString()), Native("in/" + leaf));
  }
}

// The job's folder reached through a link of another user (an input folder swapped for one since
// the hot folder was defined): what it leads to is neither read nor moved, and nothing is filed
// from it; the job ends as a file that cannot be read, naming the link.
TEST_F(ProcessingTest, AnInputFolderReachedThroughAnotherUsersLinkIsNeitherReadNorMoved) {
  if (geteuid() != 0) GTEST_SKIP() << "a link of another user can only be made as root";
  GQXLPInterface& lp = Start();
  WritePdf("private/a.pdf", "1.4");
  MakeLink(Native("private"), "theirs");
  ASSERT_EQ(0, lchown(Native("theirs").c_str(), 65534, 65534));
  GQXLPJob job = HotFolderJob(30, "a.pdf");
  job.SetFileToProcess(Path("theirs/a.pdf"));
  GQXCJobStatusInfo info;
  ASSERT_EQ(4, lp.ProcessJob(job, info));
  EXPECT_TRUE(Exists("private/a.pdf"));
  EXPECT_FALSE(info.mOriginalFileRemoved);
  EXPECT_TRUE(info.mOriginal.IsEmpty());
  EXPECT_TRUE(info.mResult.IsEmpty());
  for (const char* folder : {"ok/out", "ok/orig", "warn/out", "warn/orig", "nonpdf/orig"})
    EXPECT_TRUE(Entries(folder).empty()) << folder;
  EXPECT_NE(std::string::npos, Utf8(info.mLastErrorDescription).find(Native("theirs"))) << Utf8(info.mLastErrorDescription);
}

TEST_F(ProcessingTest, WithoutAnOriginalFolderTheInputIsRemoved) {
  GQXLPInterface& lp = Start();
  WritePdf("in/a.pdf", "1.4");
  GQXLPJob job = HotFolderJob(4, "a.pdf");
  job.GetProcessData().SetFolderPath(2, GPathName());
  GQXCJobStatusInfo info;
  ASSERT_EQ(4, lp.ProcessJob(job, info));
  EXPECT_EQ(std::vector<std::string>{"a.pdf"}, Entries("ok/out"));
  EXPECT_FALSE(Exists("in/a.pdf"));
  EXPECT_TRUE(info.mOriginalFileRemoved);
}

TEST_F(ProcessingTest, AReportThatCannotBeMadeIsMadeWithTheDefaultLayout) {
  GQXLPInterface& lp = Start();
  WritePdf("in/a.pdf");
  GQXLPJob job = HotFolderJob(5, "a.pdf");
  job.GetProcessData().SetReportOutputFormat(1);
  CQL_Test_SetForcedResult("CQL_SaveReport", 3402, 1);
  GQXCJobStatusInfo info;
  ASSERT_EQ(4, lp.ProcessJob(job, info));
  EXPECT_EQ(GQXCJobStatusInfo::kOn, info.mProcessIsSuccess);
  EXPECT_EQ(std::vector<std::string>{"a_log.pdf"}, Entries("warn/log"));
  EXPECT_EQ(GQXLPInterface::DefaultReportTemplatePath(), lp.GetCurrentJob().GetPdfReportLayoutPath());
}

TEST_F(ProcessingTest, MailCopiesGoToTheMailFolderAndTheStatusNamesBothPlaces) {
  GQXLPInterface& lp = Start();
  WritePdf("in/a.pdf");
  GQXLPJob job = HotFolderJob(6, "a.pdf");
  GQXCEmailConfig mail;
  mail.SetAttachPdfFile(true);
  job.GetProcessData().SetEmailConfig(mail);
  job.GetProcessData().SetDocumentGeneratedWarning(true);
  GQXCJobStatusInfo info;
  ASSERT_EQ(4, lp.ProcessJob(job, info));
  EXPECT_TRUE(Entries("warn/out").empty());
  EXPECT_EQ(Native("warn/out/a.pdf"), Utf8(info.mResult.GetInternalString()));
  const std::string temp = Utf8(info.mResultTemp.GetInternalString());
  EXPECT_NE(std::string::npos, temp.find("/MailTemp/p2_"));
  EXPECT_TRUE(std::filesystem::exists(temp));
}

struct FatalCase {
  const char* function;
  int32_t code;
  bool suicide;
  int32_t status;
  bool quits;
  bool staysInitialised;
};

TEST_F(ProcessingTest, FatalCodesEndTheJobAndRecoverOrEndTheProcessWithoutLosingTheOriginal) {
  const FatalCase cases[] = {
      {"CQL_Process", 8004, false, 3, true, false},
      {"CQL_Process", 8888, false, 3, false, true},
      {"CQL_Process", 8889, true, 3, true, false},
      {"CQL_Process", 3004, false, 4, false, true},
  };
  GQXLPInterface& lp = Start();
  for (const FatalCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.code));
    if (lp.GetInitialiseError() >= 2000) {
      ASSERT_GT(2000, lp.InitialiseProcessor(Path("temp"), GPathName()));
    }
    lp.SetSuicide(c.suicide);
    WritePdf("in/a.pdf");
    QuitCounter quits;
    CQL_Test_SetForcedResult(c.function, c.code, 1);
    GQXCJobStatusInfo info;
    EXPECT_EQ(c.status, lp.ProcessJob(HotFolderJob(20, "a.pdf"), info));
    EXPECT_EQ(c.code, info.mLibraryError);
    EXPECT_EQ(GQXCJobStatusInfo::kOff, info.mProcessIsSuccess);
    EXPECT_EQ(c.quits ? 1 : 0, quits.mCount);
    EXPECT_EQ(c.staysInitialised, lp.GetInitialiseError() < 2000);
    EXPECT_TRUE(Exists("in/a.pdf"));
    CQL_Test_SetForcedResult(nullptr, 0, 0);
  }
}

TEST_F(ProcessingTest, AFailedReinitialisationLeavesTheJobWithItsException) {
  GQXLPInterface& lp = Start();
  WritePdf("in/a.pdf");
  CQL_Test_SetForcedResult("CQL_Process", 8888, 1);
  CQL_Test_SetForcedResult("CQL_Initialize", 8889, 1);
  GQXCJobStatusInfo info;
  EXPECT_THROW(lp.ProcessJob(HotFolderJob(21, "a.pdf"), info), GQXLPException);
  EXPECT_FALSE(lp.IsBusy());
  EXPECT_TRUE(Exists("in/a.pdf"));
}

TEST_F(ProcessingTest, AnUninitialisedLibraryRejectsTheJobAndTouchesNothing) {
  GQXLPInterface& lp = Start("p2", false, false);
  WritePdf("in/a.pdf");
  GQXCJobStatusInfo info;
  EXPECT_EQ(2, lp.ProcessJob(HotFolderJob(22, "a.pdf"), info));
  EXPECT_TRUE(Exists("in/a.pdf"));
  EXPECT_EQ(GQXCJobStatusInfo::kLatent, info.mProcessIsSuccess);
}

TEST_F(ProcessingTest, TheTemporaryFolderSurvivesAReinitialisation) {
  GQXLPInterface& lp = Start();
  lp.FinaliseProcessor();
  EXPECT_EQ(Path("temp"), lp.GetTempPath());
  EXPECT_EQ(0, lp.InitialiseLibrary());
  EXPECT_TRUE(Exists("temp/p2"));
  EXPECT_EQ(0, lp.InitialiseProcessor(Path("temp"), GPathName()));
}

TEST_F(ProcessingTest, DocumentStatesTranslateAndAnUnknownOneIsReported) {
  GQXLPInterface& lp = Start();
  EXPECT_EQ(5, lp.TranslateDocumentState(3000007));
  EXPECT_EQ(0, lp.TranslateDocumentState(3000001));
  EXPECT_EQ(-1, lp.TranslateDocumentState(3000002));
  EXPECT_EQ(std::vector<int>{40700018}, mMessenger->mEvents);
}

}  // namespace

namespace {

// The outcome of a job from its processing code and the report's counts, over every outcome: the
// worse finding decides, whatever else the report holds.
TEST(OutcomeTest, TheWorstFindingDecidesTheOutcome) {
  struct Row {
    const char* name;
    int32_t code;
    bool nonPDF;
    // errors, warnings, fixes, failures, non-critical failures
    std::array<int32_t, 5> counts;
    int32_t base;
  };
  const Row rows[] = {
      {"Success: a clean report", 0, false, {0, 0, 0, 0, 0}, 0},
      {"Success: a library warning code alone", 1500, false, {0, 0, 0, 0, 0}, 0},
      {"Fix", 0, false, {0, 0, 2, 0, 0}, 9},
      {"Warning over fix", 0, false, {0, 1, 5, 0, 0}, 12},
      {"Non-critical failure over warning and fix", 0, false, {0, 3, 1, 0, 1}, 18},
      {"Error over non-critical failure, warning and fix", 0, false, {1, 1, 1, 0, 4}, 3},
      {"Failure over every other finding", 0, false, {2, 2, 2, 1, 2}, 6},
      {"Failure: a processing code of 2000 or more without counts", 3004, false, {-1, -1, -1, -1, -1}, 6},
      {"Failure: a code of 2000 or more beside a clean report", 2000, false, {0, 0, 0, 0, 0}, 6},
      {"Non-PDF over a failure", 2100, true, {-1, -1, -1, 1, -1}, 15},
  };
  for (const Row& row : rows) {
    PdfLibReportStats stats;
    stats.mErrors = row.counts[0];
    stats.mWarnings = row.counts[1];
    stats.mFixes = row.counts[2];
    stats.mFailures = row.counts[3];
    stats.mNonCriticalFailures = row.counts[4];
    EXPECT_EQ(GQXLPOutcomeBase(row.code, row.nonPDF, stats), row.base) << row.name;
  }
}

}  // namespace

namespace {

// A clock that jumps ten minutes at every look, so any job outlives a limit of a second.
double JumpingClock() {
  static double now = 0.0;
  now += 600.0;
  return now;
}

// A file that starts as a PDF and is mostly hole: reading it through costs time, not disk.
void WriteSparsePdf(const std::string& native, long long size) {
  std::FILE* file = std::fopen(native.c_str(), "wb");
  ASSERT_NE(nullptr, file);
  std::fputs("%PDF-1.4\n", file);
  std::fclose(file);
  std::filesystem::resize_file(native, static_cast<std::uintmax_t>(size));
}

}  // namespace

// A file over the size limit fails at once, before it is copied or read, and stays where it was
// for the engine to file as a failure.
TEST_F(ProcessingTest, AHugeFileFailsAtOnceOverTheSizeLimit) {
  GQXLPInterface& lp = Start();
  MakeFolder("in");
  WriteSparsePdf(Native("in/huge.pdf"), 5LL * 1024 * 1024 * 1024);
  GQXLPJob job = HotFolderJob(21, "huge.pdf");
  GQXCJobStatusInfo info;
  ASSERT_EQ(4, lp.ProcessJob(job, info));
  EXPECT_EQ(GQXCJobStatusInfo::kOff, info.mProcessIsSuccess);
  EXPECT_NE(std::string::npos, Utf8(info.mLastErrorDescription).find("size limit of 4294967296 bytes"))
      << Utf8(info.mLastErrorDescription);
  EXPECT_TRUE(Exists("in/huge.pdf"));
  EXPECT_TRUE(Entries("warn/out").empty());
  EXPECT_TRUE(Entries("ok/out").empty());
}

// A job that runs past the time limit is stopped by the library's progress callback and fails
// with a message naming the limit: a sound file and one read through as damaged alike.
TEST_F(ProcessingTest, AJobPastTheTimeLimitIsStoppedAsAFailure) {
  GQXLPInterface& lp = Start();
  setenv("QX_JOB_TIME_LIMIT", "1", 1);
  SetLPProgressClock(&JumpingClock);
  const struct {
    const char* name;
    long long sparseSize;  // 0: a sound one-page PDF
  } cases[] = {{"sound.pdf", 0}, {"damaged.pdf", 64LL * 1024 * 1024}};
  int32_t id = 30;
  for (const auto& item : cases) {
    if (item.sparseSize == 0) {
      WritePdf(std::string("in/") + item.name);
    } else {
      MakeFolder("in");
      WriteSparsePdf(Native(std::string("in/") + item.name), item.sparseSize);
    }
    GQXLPJob job = HotFolderJob(++id, item.name);
    GQXCJobStatusInfo info;
    EXPECT_EQ(4, lp.ProcessJob(job, info)) << item.name;
    EXPECT_EQ(GQXCJobStatusInfo::kOff, info.mProcessIsSuccess) << item.name;
    EXPECT_EQ(CQL_ERR_USER_ABORT, info.mLibraryError) << item.name;
    EXPECT_NE(std::string::npos, Utf8(info.mLastErrorDescription).find("time limit of 1 seconds"))
        << item.name << ": " << Utf8(info.mLastErrorDescription);
  }
  SetLPProgressClock(nullptr);
  unsetenv("QX_JOB_TIME_LIMIT");
}

// Under a server's private umask the files of a job still take what their hot folder grants: the
// sub-folder made below the output folder gets that folder's mode, each file the read and write
// bits of its folder.
TEST_F(ProcessingTest, OutputsTakeTheModesTheirFoldersGrantWhateverTheUmask) {
  GQXLPInterface& lp = Start();
  WritePdf("in/sub/Job 40.pdf");
  GQXLPJob job = HotFolderJob(40, "sub/Job 40.pdf");
  job.SetBaseInputLocation(GPathName("sub"));
  job.GetProcessData().SetSubFolderHandling(1);
  ASSERT_EQ(0, ::chmod(Native("warn/out").c_str(), 0750));
  ASSERT_EQ(0, ::chmod(Native("warn/log").c_str(), 0755));
  const mode_t previous = ::umask(077);
  GQXCJobStatusInfo info;
  const int32_t result = lp.ProcessJob(job, info);
  ::umask(previous);
  ASSERT_EQ(4, result);
  const auto mode = [&](const std::string& relative) {
    struct stat status {};
    return ::stat(Native(relative).c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
  };
  EXPECT_EQ(0750, mode("warn/out/sub"));
  EXPECT_EQ(0640, mode("warn/out/sub/Job 40.pdf"));
  EXPECT_EQ(0755, mode("warn/log/sub"));
  EXPECT_EQ(0644, mode("warn/log/sub/Job 40_log.pdf"));
  EXPECT_EQ(0644, mode("warn/log/sub/Job 40_log.xml"));
}
