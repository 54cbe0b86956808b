// What a quarantine folder holds for a job with a result, the support report's hour-long cache,
// and the job manager's status dump.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/file/GSpecialFolders.h"
#include "base/support/GSupportInfo.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/job/GQXCJobFiles.h"
#include "engine/tests/JobManagerTestSupport.h"
#include "testing/QXCTestSupport.h"

namespace {

class CountingSupportInfo : public GSupportInfo {
 public:
  explicit CountingSupportInfo(int* made) : mMade(made) {}
  void GetReport(GString& text, bool) override {
    ++*mMade;
    text = GString("support report");
  }

 private:
  int* mMade;
};

class QuarantineTest : public qxetest::JobManagerTest {
 protected:
  void SetUp() override {
    JobManagerTest::SetUp();
    GSupportInfo::SetInstance(new CountingSupportInfo(&reports));
    manager->SetQuarantineFolder(Path("quarantine"));
  }
  void TearDown() override {
    GSupportInfo::SetInstance(nullptr);
    JobManagerTest::TearDown();
  }

  // A failed job whose processed file waits in the mail folder and whose PDF report is in its
  // folder; its XML report names a file outside the job's folders.
  void Fail(int32_t id) {
    manager->ReceiveJob(Job(id, "in" + std::to_string(id) + ".pdf"), false);
    EmitStatus(Status(id, GQXCJobStatus::kAccepted));
    const GPathName mail = GGetSpecialFolderPath(kQXCFolderMailTemp);
    const std::string waiting = Utf8(mail.GetInternalString()) + "/job" + std::to_string(id);
    std::filesystem::create_directories(waiting);
    std::ofstream(waiting + "/result.pdf") << "result";
    WriteFile("out/HF/report" + std::to_string(id) + ".pdf", "report");
    WriteFile("elsewhere/report.xml", "xml");
    GQXCJobStatus status = Status(id, GQXCJobStatus::kJobDone);
    GQXCJobStatusInfo& r = status.mStatusInfo;
    r.mProcessIsSuccess = GQXCJobStatusInfo::kOff;
    r.mResult = Path("out/HF/result.pdf");
    r.mResultTemp = GPathName((waiting + "/result.pdf").c_str());
    r.mReportPDF = Path("out/HF/report" + std::to_string(id) + ".pdf");
    r.mReportXML = Path("elsewhere/report.xml");
    EmitStatus(status);
  }

  int reports = 0;
};

TEST_F(QuarantineTest, AFailedJobWithAResultBringsItsFilesAndTheSupportReport) {
  Fail(1);
  const std::string folder = "quarantine/" + Utf8(GQXJMFileManager::FolderName(clock.Now()));
  EXPECT_TRUE(Exists(folder + "/in1.pdf"));
  // The mail came first (none was due) and put the waiting result in its folder; from there it
  // went into "Result".
  EXPECT_EQ(ReadFile(folder + "/Result/result.pdf"), "result");
  EXPECT_EQ(ReadFile(folder + "/report1.pdf"), "report");
  EXPECT_EQ(ReadFile("elsewhere/report.xml"), "xml");
  EXPECT_EQ(RecordValue(folder + "/Job.qxj", "ExtraStoredPreferences", "ReasonOfQuarantining"),
            "The job gave an unexpected error.");
  EXPECT_TRUE(Exists(folder + "/SupportInfo.txt"));
  EXPECT_EQ(reports, 1);

  clock.Advance(300);
  Fail(2);
  EXPECT_EQ(reports, 1);
  clock.Advance(3601);
  Fail(3);
  EXPECT_EQ(reports, 2);
}

// A processor that dies while it files a job reports nothing; what it noted of the job tells what
// it left: the empty name it had taken goes, the report it had written and the original it had
// moved go into the quarantine folder, which the log then rightly names.
TEST_F(QuarantineTest, WhatADeadProcessorLeftInTheOutcomeFoldersIsGatheredIntoTheQuarantine) {
  struct Case {
    bool originalMoved;
  };
  for (const Case& c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.originalMoved);
    const int32_t id = c.originalMoved ? 11 : 12;
    const std::string leaf = "dead" + std::to_string(id) + ".pdf";
    qxetest::SignalRecorder<GQXCJobInfo> finished(GQXCEnums::eQXM_JobFinished);
    GQXCJobInfo job = Job(id, leaf);
    job.GetProcessData().SetFolderPath(GQXCDataBasic::kSuccessLog, Path("reports/HF"));
    job.GetProcessData().SetFolderPath(GQXCDataBasic::kSuccessOriginal, Path("originals/HF"));
    manager->ReceiveJob(job, false);
    EmitStatus(Status(id, GQXCJobStatus::kAccepted));
    GQXCJobFiles::Begin(id, job.GetFileToProcess());
    WriteFile("out/HF/taken" + std::to_string(id) + ".pdf", "");
    GQXCJobFiles::Note(id, GQXCJobFiles::kProcessed, Path("out/HF/taken" + std::to_string(id) + ".pdf"));
    WriteFile("reports/HF/report" + std::to_string(id) + ".pdf", "report");
    GQXCJobFiles::Note(id, GQXCJobFiles::kReport, Path("reports/HF/report" + std::to_string(id) + ".pdf"));
    // Not the job's to take: outside its folders.
    WriteFile("elsewhere/other.pdf", "other");
    GQXCJobFiles::Note(id, GQXCJobFiles::kReport, Path("elsewhere/other.pdf"));
    if (c.originalMoved) {
      MakeFolder("originals/HF");
      std::filesystem::rename(Native("in/HF/" + leaf), Native("originals/HF/" + leaf));
      GQXCJobFiles::Note(id, GQXCJobFiles::kOriginal, Path("originals/HF/" + leaf));
    }
    clock.Advance(5);
    EmitStatus(Status(id, GQXCJobStatus::kCrashed));

    const std::string folder = "quarantine/" + Utf8(GQXJMFileManager::FolderName(clock.Now()));
    EXPECT_FALSE(Exists("out/HF/taken" + std::to_string(id) + ".pdf"));
    EXPECT_FALSE(Exists(folder + "/Result"));
    EXPECT_EQ(ReadFile(folder + "/report" + std::to_string(id) + ".pdf"), "report");
    EXPECT_EQ(ReadFile("elsewhere/other.pdf"), "other");
    EXPECT_TRUE(Exists(folder + "/" + leaf));
    EXPECT_FALSE(Exists("originals/HF/" + leaf));
    EXPECT_FALSE(Exists("in/HF/" + leaf));
    EXPECT_EQ(finished.messages.size(), 1u);  // the hot folder forgets the file
    EXPECT_FALSE(std::filesystem::exists(Utf8(GQXCJobFiles::PathOf(id).GetInternalString())));
  }
}

// A link on the quarantine folder's path that another user owns (who could turn it anywhere) is
// never followed: nothing is written where it points and the job's file stays in the input folder,
// kept back from being taken again. A link planted in the place of the job's new folder is passed
// by for a folder of a free name.
TEST_F(QuarantineTest, LinksOnTheQuarantinePathAreNeverWrittenThrough) {
  if (geteuid() != 0) GTEST_SKIP() << "a link of another user can only be made as root";
  qxetest::SignalRecorder<GQXCJobInfo> kept(GQXCEnums::eQXM_JobInputKept);
  MakeFolder("elsewhere1");
  MakeLink(Native("elsewhere1"), "theirs");
  ASSERT_EQ(0, lchown(Native("theirs").c_str(), 65534, 65534));
  manager->SetQuarantineFolder(Path("theirs/quarantine"));
  Fail(5);
  EXPECT_TRUE(std::filesystem::is_empty(Native("elsewhere1")));
  EXPECT_TRUE(Exists("in/HF/in5.pdf"));
  ASSERT_EQ(kept.messages.size(), 1u);
  EXPECT_EQ(Utf8(kept.messages[0].GetFileToProcess().GetInternalString()), Native("in/HF/in5.pdf"));

  manager->SetQuarantineFolder(Path("quarantine"));
  MakeFolder("elsewhere2");
  const std::string dated = Utf8(GQXJMFileManager::FolderName(clock.Now()));
  MakeLink(Native("elsewhere2"), "quarantine/" + dated);
  Fail(6);
  EXPECT_TRUE(std::filesystem::is_empty(Native("elsewhere2")));
  EXPECT_FALSE(Exists("in/HF/in6.pdf"));
  bool found = false;
  for (const auto& entry : std::filesystem::directory_iterator(Native("quarantine")))
    found = found || std::filesystem::exists(entry.path() / "in6.pdf");
  EXPECT_TRUE(found);
  EXPECT_EQ(kept.messages.size(), 1u);
}

// The bytes the files below a folder take on the disk (a sparse file only what it holds).
long long DiskBytes(const std::string& folder) {
  long long total = 0;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
    struct stat status {};
    if (::lstat(entry.path().c_str(), &status) == 0) total += static_cast<long long>(status.st_blocks) * 512;
  }
  return total;
}

// A file over the processing size limit (a sparse 100 GiB file that begins like a PDF) fails at
// once and must not fill the disk in the quarantine: it is renamed into the quarantine folder on
// the same file system, and on another one (a 16 MiB file system of its own) it stays where it is
// and the central log says so, in place of "has been quarantined".
TEST_F(QuarantineTest, AFileOverTheSizeLimitIsNeverCopied) {
  const struct {
    const char* quarantine;
    bool otherFileSystem;
  } cases[] = {{"quarantine", false}, {"small/quarantine", true}};
  int32_t id = 20;
  for (const auto& item : cases) {
    SCOPED_TRACE(item.quarantine);
    struct Unmount {
      std::string path;
      ~Unmount() {
        if (!path.empty()) ::umount2(path.c_str(), MNT_DETACH);
      }
    } unmount{item.otherFileSystem ? Native("small") : std::string()};
    if (item.otherFileSystem) {
      MakeFolder("small");
      if (geteuid() != 0 || ::mount("tmpfs", Native("small").c_str(), "tmpfs", 0, "size=16m") != 0) {
        GTEST_SKIP() << "a file system of its own for the quarantine needs root (mount)";
      }
      MakeFolder("small/quarantine");
    }
    qxctest::ScopedTransport log;
    manager->SetQuarantineFolder(Path(item.quarantine));
    ++id;
    const std::string leaf = "huge" + std::to_string(id) + ".pdf";
    manager->ReceiveJob(Job(id, leaf), false);
    {
      const int fd = ::open(Native("in/HF/" + leaf).c_str(), O_WRONLY | O_TRUNC);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(9, ::write(fd, "%PDF-1.4\n", 9));
      ASSERT_EQ(0, ::ftruncate(fd, 100LL * 1024 * 1024 * 1024));
      ::close(fd);
    }
    EmitStatus(Status(id, GQXCJobStatus::kAccepted));
    GQXCJobStatus status = Status(id, GQXCJobStatus::kJobDone);
    status.mStatusInfo.mProcessIsSuccess = GQXCJobStatusInfo::kOff;
    status.mStatusInfo.mLastErrorDescription = GString("The file is larger than the processing size limit");
    EmitStatus(status);

    EXPECT_LT(DiskBytes(Native(item.quarantine)), 1024 * 1024);
    if (item.otherFileSystem) {
      struct statvfs room {};
      ASSERT_EQ(0, ::statvfs(Native("small").c_str(), &room));
      EXPECT_LT(static_cast<long long>(room.f_blocks - room.f_bfree) * static_cast<long long>(room.f_frsize),
                1024 * 1024);
    }
    const std::string folder = std::string(item.quarantine) + "/" + Utf8(GQXJMFileManager::FolderName(clock.Now()));
    EXPECT_TRUE(Exists(folder + "/Job.qxj"));
    EXPECT_EQ(item.otherFileSystem, Exists("in/HF/" + leaf));
    EXPECT_EQ(!item.otherFileSystem, Exists(folder + "/" + leaf));
    std::vector<std::string> lines;
    for (const GQXCDataString& message : log->Messages()) lines.push_back(qxctest::Describe(message));
    const std::string said = ::testing::PrintToString(lines);
    const bool quarantined = said.find("40700025|" + leaf) != std::string::npos;
    const bool kept = said.find("40700058|" + leaf) != std::string::npos;
    EXPECT_EQ(!item.otherFileSystem, quarantined) << said;
    EXPECT_EQ(item.otherFileSystem, kept) << said;
    if (item.otherFileSystem) {
      EXPECT_NE(std::string::npos, said.find(Native("in/HF/" + leaf))) << said;
    }
    clock.Advance(2);
  }
}

TEST_F(QuarantineTest, TwoDumpsAppendTwoBlocks) {
  manager->ReceiveJob(Job(4, "dumped.pdf"), false);
  GQXJMDumpDebugInfo(GString(mRoot.c_str()));
  GQXJMDumpDebugInfo(GString(mRoot.c_str()));
  const std::string text = ReadFile("JobManagerStatusInfo.log");
  size_t blocks = 0;
  for (size_t at = text.find("GQXJMDumpDebugInfo - "); at != std::string::npos;
       at = text.find("GQXJMDumpDebugInfo - ", at + 1))
    ++blocks;
  EXPECT_EQ(blocks, 2u);
  EXPECT_NE(text.find("mPendingJobs = { 4}"), std::string::npos);
  EXPECT_NE(text.find("\t4 - PrivateJobInfo { mJobInProgress = false mJobInfo = <QXElement"), std::string::npos);
}

}  // namespace
