// The library processor program, started from bin against a fake watchdog and a library process
// manager served by the test itself, in a root folder of the test's own.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "GQXCSoapLibProcessMgrService.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCJobStatus.h"
#include "processing/testing/LibraryTestSupport.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/convert/GQXCJobInfoConverters.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCSoapServiceLocator.h"
#include "soap/frame/GQXCServiceLocator.h"
#include "soap/frame/GQXCgSoapServer.h"
#include "soap/frame/GQXLPProxy.h"
#include "soap/frame/testing/GQXCFakeWatchdog.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/ChildProgram.h"
#include "testing/FreePort.h"
#include "testing/TempFolder.h"

namespace {

using GQXCSoap::GQXLCEnums_Status;

// What the processor told the manager; the test waits on it.
struct ManagerRecord {
  // Guards the fields below, which the manager's service calls write while the test reads them.
  std::mutex lock;
  std::condition_variable changed;
  std::vector<int> processorStatuses;
  std::vector<GQXCJobStatus> jobStatuses;
  // Counts RequestSettingUpdate calls; StartProcessor takes a count above 0 as the sign that the
  // program is ready for its folder.
  int settingRequests = 0;
  // While set, the first progress status (not a job's final status) is held until it is cleared:
  // the processor's main thread waits inside its job meanwhile.
  bool holdProgress = false;
  // True while SetJobStatus is blocked, which tells the test that the job is under way and cannot
  // move on.
  bool holding = false;

  // The condition runs with the lock held, so it reads the fields directly and must not take the
  // lock again. It is tested before the first wait, so an event that came earlier still counts.
  // False means that the time ran out.
  template <class Condition>
  bool WaitFor(Condition condition, int seconds = 20) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, std::chrono::seconds(seconds), [&] { return condition(); });
  }
};
// The server template is given the type FakeManager, not an object, so the service reaches the
// running test's record through this pointer. SetUp sets it before the server starts and TearDown
// clears it after the server has stopped.
ManagerRecord* gRecord = nullptr;

// The manager's side of the conversation: it records what the processor sends under the record's
// lock, wakes the waiting test and answers SOAP_OK.
class FakeManager : public GQXCSoap::LibProcessMgrService {
 public:
  int SetJobStatus(const GQXCSoap::GQXCgSoapJobStatus& wire, const std::string&, int&) override {
    GQXCJobStatus status;
    SoapToJobStatus(wire, status);
    std::unique_lock<std::mutex> hold(gRecord->lock);
    gRecord->jobStatuses.push_back(status);
    // The status is already recorded at this point, so a test can see it even while the call is
    // held.
    if (status.mStatus > GQXCJobStatus::kJobDone && gRecord->holdProgress) {
      gRecord->holding = true;
      gRecord->changed.notify_all();
      // Waiting gives up the lock, so the test can still read the record and clear holdProgress.
      // The 20 seconds keep a failed test from blocking the processor for good.
      gRecord->changed.wait_for(hold, std::chrono::seconds(20), [] { return !gRecord->holdProgress; });
      gRecord->holding = false;
    }
    gRecord->changed.notify_all();
    return SOAP_OK;
  }
  int SetProcessorStatus(GQXLCEnums_Status status, const std::string&, int&) override {
    std::lock_guard<std::mutex> hold(gRecord->lock);
    gRecord->processorStatuses.push_back(status);
    gRecord->changed.notify_all();
    return SOAP_OK;
  }
  int RequestSettingUpdate(const GQXCSoap::GQXCgSoapSetting&, int&) override {
    std::lock_guard<std::mutex> hold(gRecord->lock);
    ++gRecord->settingRequests;
    gRecord->changed.notify_all();
    return SOAP_OK;
  }
  int Ping(GQXCSoap::GQXCgSoapControlEnum& pong) override {
    pong = GQXCSoap::eGQXCgSoapControl_Pong;
    return SOAP_OK;
  }
};

// Runs the real program as a child process between a fake watchdog, which tells it where services
// are, and a manager served in this process. A test calls StartProcessor, usually then
// GiveTempFolder, and after that talks to the program through Proxy.
class LibProcessorProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the manager starts, since its calls use gRecord without a null check.
    gRecord = &mRecord;
    ASSERT_GT(mWatchdog.GetPort(), 0);
    mRoot = mFolder.Path();
    // The child gets its environment when it is started, so these variables have to be set before
    // StartProcessor.
    setenv("QX_ROOT", mRoot.c_str(), 1);
    // Inter-process objects of its own, so that tests running side by side never meet there.
    setenv("QX_IPC_DIR", (mRoot + "/ipc").c_str(), 1);
    // Values left in the surrounding environment would otherwise reach the program and change its
    // resources or results.
    unsetenv("QX_PDFLIB_RESOURCES");
    unsetenv("QX_PDFLIB_FORCED_RESULTS");
    // Both names are needed because the validity checker registers as VC, whatever id its command
    // line gives.
    for (const char* instance : {"p1", "VC"}) {
      const int port = FreePort();
      mWatchdog.SetLocation("LibProcessor", instance, "127.0.0.1", port, std::to_string(port));
    }
    const int managerPort = FreePort();
    mWatchdog.SetLocation("LibProcessManager", "", "127.0.0.1", managerPort, std::to_string(managerPort));
    // The locator has to be in place before the manager is announced through it below.
    SetServiceLocator(new GQXCSoapServiceLocator(GBuffer("WatchDog"), GString("127.0.0.1"), mWatchdog.GetPort()));
    mManager.reset(new GQXCgSoapServer<FakeManager>(GBuffer("LibProcessManager"), GBuffer("")));
    mManager->Start();
    GetServiceLocator()->ServiceStarted(GBuffer("LibProcessManager"), GBuffer(""), mManager->GetPort());
  }
  void TearDown() override {
    {
      // A call still held in SetJobStatus would otherwise keep the manager busy for up to 20
      // seconds while it is being stopped.
      std::lock_guard<std::mutex> hold(mRecord.lock);
      mRecord.holdProgress = false;
      mRecord.changed.notify_all();
    }
    // The program goes before the manager it reports to, and gRecord is cleared only after the
    // server that uses it is gone.
    mProcessor.reset();
    mManager->Stop();
    mManager.reset();
    SetServiceLocator(nullptr);
    unsetenv("QX_ROOT");
    unsetenv("QX_IPC_DIR");
    unsetenv("QX_PDFLIB_FORCED_RESULTS");
    gRecord = nullptr;
  }

  // Starts the program and waits until it announced itself and asked for its temporary folder.
  void StartProcessor(std::vector<std::string> extra, const char* instance = "p1") {
    std::vector<std::string> arguments{QX_LIBPROCESSOR_PROGRAM, "-w", std::to_string(mWatchdog.GetPort())};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    mProcessor.reset(new ChildProgram(arguments));
    std::string line;
    // Three signs are awaited in turn: the printed line, the watchdog's report and the setting
    // request. Only after the last can GiveTempFolder answer it.
    ASSERT_TRUE(mProcessor->WaitForLine("listening on", line)) << "the processor did not start";
    GQXCFakeWatchdog::Report report;
    ASSERT_TRUE(mWatchdog.WaitForReport("ServiceStarted", "LibProcessor", instance, report));
    // Proxy connects to this reported port.
    mPort = report.port;
    ASSERT_TRUE(mRecord.WaitFor([&] { return mRecord.settingRequests > 0; }));
  }

  // The engine's answer to the setting request: the library starts and the processor is Idle.
  void GiveTempFolder() {
    GQXCSoap::GQXCgSoapSetting setting;
    setting.mSetting = GQXCSoap::eGQXCSetting_TempFolder;
    setting.mPathName = mRoot + "/tmp";
    int unused = 0;
    ASSERT_EQ(SOAP_OK, Proxy()->ChangeSetting(setting, unused));
    // Looks at the latest status, not at an earlier one, so the library has started and the
    // processor is free when this returns.
    ASSERT_TRUE(mRecord.WaitFor([&] {
      return !mRecord.processorStatuses.empty() && mRecord.processorStatuses.back() == GQXCSoap::eGQXLCEnums_Status_Idle;
    }));
  }

  // Makes a new proxy for each call. StartProcessor must have run, since it fills in mPort.
  std::unique_ptr<GQXLPProxy> Proxy() {
    std::unique_ptr<GQXLPProxy> proxy(new GQXLPProxy);
    proxy->SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mPort));
    return proxy;
  }

  int Process(const GQXCJobInfo& job) {
    GQXCSoap::GQXCgSoapJobInfo wire;
    JobInfoToSoap(job, wire);
    // Starts from a value that no test expects, so a call that brings no answer cannot pass for a
    // real status.
    GQXLCEnums_Status status = GQXCSoap::eGQXLCEnums_Status_BeginOfList;
    EXPECT_EQ(SOAP_OK, Proxy()->Process(wire, status));
    return status;
  }

  int Status() {
    GQXLCEnums_Status status = GQXCSoap::eGQXLCEnums_Status_BeginOfList;
    EXPECT_EQ(SOAP_OK, Proxy()->ProcStatusRequest(status));
    return status;
  }

  // A warning-only hot folder: every folder of the outcomes Warning and NonPDF, both reports.
  GQXCJobInfo Job(int32_t id, const std::string& file) {
    GQXCJobInfo job;
    job.SetJobID(id);
    job.SetHotFolderName(GString("HF"));
    job.SetFileToProcess(lptest::Path(mRoot + "/in/" + file));
    job.SetLanguage(GString("enUS"));
    GQXCDataBasic& data = job.GetProcessData();
    const std::pair<int, const char*> folders[] = {
        {12, "warn/out"}, {13, "warn/log"}, {14, "warn/orig"}, {16, "nonpdf/log"}, {17, "nonpdf/orig"}};
    // Folders of other outcomes stay unset, so a job that ends differently does not deliver into
    // the folders the tests look at.
    for (const auto& folder : folders) data.SetFolderPath(folder.first, lptest::Path(mRoot + "/" + folder.second));
    data.SetReportOutputFormat(3);
    data.SetPdfProfile(lptest::Path(std::string(QX_RESOURCES_DIR) + "/PDF Profiles/Maximum PDF 1.4.qxprofile"));
    return job;
  }

  void WritePdf(const std::string& file, int pages = 1) {
    // Job takes its file from the same "in" folder. The call does nothing when the folder is
    // already there.
    std::filesystem::create_directories(mRoot + "/in");
    lptest::WriteFile(mRoot + "/in/" + file,
                      lptest::MinimalPdf(std::vector<lptest::PageSize>(pages, lptest::kA4), u"", "1.6"));
  }

  // Searches the whole record, so a status that came before the call is found too.
  bool WaitForJobStatus(int32_t id, int status) {
    return mRecord.WaitFor([&] {
      for (const GQXCJobStatus& each : mRecord.jobStatuses)
        if (each.mJobID == id && each.mStatus == status) return true;
      return false;
    });
  }
  // Gives the mark for WaitForIdleSince. Take it before sending the job, or the Idle that follows
  // the job may already lie before the mark.
  size_t ProcessorStatusCount() {
    std::lock_guard<std::mutex> hold(mRecord.lock);
    return mRecord.processorStatuses.size();
  }
  // A processor reports itself free only after its job's final status has gone out: the next job
  // is taken once it says so.
  bool WaitForIdleSince(size_t mark) {
    // With one Idle recorded and a mark of 1, the search starts at index 1: the old Idle at index
    // 0 does not count, and the wait lasts until the job has brought a new one.
    return mRecord.WaitFor([&] {
      for (size_t i = mark; i < mRecord.processorStatuses.size(); ++i)
        if (mRecord.processorStatuses[i] == GQXCSoap::eGQXLCEnums_Status_Idle) return true;
      return false;
    });
  }
  // Returns a copy made under the lock, so it stays valid while more statuses arrive. Without a
  // match the result is a default status, so wait with WaitForJobStatus first.
  GQXCJobStatus JobStatus(int32_t id, int status) {
    std::lock_guard<std::mutex> hold(mRecord.lock);
    for (const GQXCJobStatus& each : mRecord.jobStatuses)
      if (each.mJobID == id && each.mStatus == status) return each;
    return GQXCJobStatus();
  }

  std::vector<std::string> Entries(const std::string& relative) {
    std::vector<std::string> names;
    // With the error code given, a missing folder yields an empty list instead of an exception.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(mRoot + "/" + relative, ignored))
      names.push_back(entry.path().filename().string());
    // The order of a directory listing is unspecified; sorting lets the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }
  bool Exists(const std::string& relative) { return std::filesystem::exists(mRoot + "/" + relative); }

  ManagerRecord mRecord;
  GQXCFakeWatchdog mWatchdog;
  TempFolder mFolder{"qx-libprocessor"};
  std::string mRoot;
  std::unique_ptr<GQXCgSoapServer<FakeManager>> mManager;
  std::unique_ptr<ChildProgram> mProcessor;
  // Stays -1 until StartProcessor has the reported port.
  int mPort = -1;
};

TEST(LibProcessorCommandLineTest, AnInstanceIDIsRequired) {
  TempFolder root("qx-libprocessor");
  setenv("QX_ROOT", root.Path().c_str(), 1);
  // Inter-process objects of its own, so that tests running side by side never meet there.
  setenv("QX_IPC_DIR", (root.Path() + "/ipc").c_str(), 1);
  // The option is given without its value, so the program has to stop before it needs a watchdog,
  // and none is served here.
  ChildProgram program({QX_LIBPROCESSOR_PROGRAM, "-i"});
  std::string line;
  EXPECT_TRUE(program.WaitForLine("GQXLPMain Error: Invalid process ID", line));
  EXPECT_EQ(1, program.WaitForExit());
  unsetenv("QX_ROOT");
  unsetenv("QX_IPC_DIR");
}

// Follows one program through refusal, a PDF with a warning and a file that is no PDF, and checks
// after each job where the files ended up.
TEST_F(LibProcessorProgramTest, AJobThroughTheProgramLandsInItsFoldersAndIsReported) {
  StartProcessor({"-i", "p1", "-s"});
  EXPECT_EQ(GQXCSoap::eGQXLCEnums_Status_NotInitialised, Status());
  WritePdf("a.pdf");
  // Before the temporary folder arrives the library is not started: jobs are refused.
  EXPECT_EQ(GQXCSoap::eGQXLCEnums_Status_Rejected, Process(Job(1, "a.pdf")));
  GiveTempFolder();
  const size_t beforeJob = ProcessorStatusCount();
  ASSERT_EQ(GQXCSoap::eGQXLCEnums_Status_Received, Process(Job(2, "a.pdf")));
  ASSERT_TRUE(WaitForJobStatus(2, GQXCJobStatus::kJobDone));
  const GQXCJobStatus done = JobStatus(2, GQXCJobStatus::kJobDone);
  EXPECT_EQ(GQXCJobStatusInfo::kOn, done.mStatusInfo.mProcessIsSuccess);
  EXPECT_EQ(1, done.mStatusInfo.mNbWarnings);
  EXPECT_EQ(std::vector<std::string>{"a.pdf"}, Entries("warn/out"));
  // The default layout is found beside the program, without the library's environment variable.
  EXPECT_EQ((std::vector<std::string>{"a_log.pdf", "a_log.xml"}), Entries("warn/log"));
  EXPECT_EQ(std::vector<std::string>{"a.pdf"}, Entries("warn/orig"));
  // The original was moved to warn/orig, not copied.
  EXPECT_FALSE(Exists("in/a.pdf"));

  std::filesystem::create_directories(mRoot + "/in");
  lptest::WriteFile(mRoot + "/in/notes.txt", "no PDF at all\n");
  // The final job status goes out before the processor is free, so a job sent straight after it
  // could be refused.
  ASSERT_TRUE(WaitForIdleSince(beforeJob));
  ASSERT_EQ(GQXCSoap::eGQXLCEnums_Status_Received, Process(Job(3, "notes.txt")));
  ASSERT_TRUE(WaitForJobStatus(3, GQXCJobStatus::kJobDone));
  EXPECT_EQ((std::vector<std::string>{"notes_log.pdf", "notes_log.xml"}), Entries("nonpdf/log"));
  EXPECT_EQ(std::vector<std::string>{"notes.txt"}, Entries("nonpdf/orig"));
  // Unchanged since the first job: the text file went to the NonPDF folders and left no output
  // here.
  EXPECT_EQ(std::vector<std::string>{"a.pdf"}, Entries("warn/out"));

  int unused = 0;
  ASSERT_EQ(SOAP_OK, Proxy()->Quit(unused));
  EXPECT_EQ(1, mProcessor->WaitForExit());
}

// A quit that arrives while a job runs aborts the job at once; the process ends once the job step
// is over. Meanwhile a second job is refused and the status says Processing.
TEST_F(LibProcessorProgramTest, QuitDuringAJobAbortsItAndASecondJobIsRefused) {
  StartProcessor({"-i", "p1"});
  GiveTempFolder();
  // Progress is reported once more than a second has passed since the library started.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  GQXCSoap::GQXCgSoapProgressUpdateInfo progress;
  progress.mProgressFraction = 0.01;
  progress.mTimeInterval = 1;
  int unused = 0;
  ASSERT_EQ(SOAP_OK, Proxy()->ProgressUpdate(progress, unused));
  {
    // Set only now, after the library start, so that the hold catches the job's own progress.
    std::lock_guard<std::mutex> hold(mRecord.lock);
    mRecord.holdProgress = true;
  }
  WritePdf("a.pdf", 3);
  WritePdf("b.pdf");
  ASSERT_EQ(GQXCSoap::eGQXLCEnums_Status_Received, Process(Job(5, "a.pdf")));
  // From here the job is stuck inside its status call, so the three calls below surely arrive
  // while it runs.
  ASSERT_TRUE(mRecord.WaitFor([&] { return mRecord.holding; }));
  EXPECT_EQ(GQXCSoap::eGQXLCEnums_Status_Processing, Status());
  EXPECT_EQ(GQXCSoap::eGQXLCEnums_Status_Rejected, Process(Job(6, "b.pdf")));
  ASSERT_EQ(SOAP_OK, Proxy()->Quit(unused));
  {
    // Released only after Quit was answered; released earlier, the job could finish normally
    // before the abort reached it.
    std::lock_guard<std::mutex> hold(mRecord.lock);
    mRecord.holdProgress = false;
    mRecord.changed.notify_all();
  }
  ASSERT_TRUE(WaitForJobStatus(5, GQXCJobStatus::kJobDone));
  EXPECT_EQ(2402, JobStatus(5, GQXCJobStatus::kJobDone).mStatusInfo.mLibraryError);
  EXPECT_EQ(1, mProcessor->WaitForExit());
  // Neither the aborted job nor the refused one may take its input file away.
  EXPECT_TRUE(Exists("in/a.pdf"));
  EXPECT_TRUE(Exists("in/b.pdf"));
}

TEST_F(LibProcessorProgramTest, AFatalLibraryCodeEndsTheProcessAfterTheJobWithoutLosingTheOriginal) {
  // Must precede StartProcessor, because the child inherits the variable when it starts.
  setenv("QX_PDFLIB_FORCED_RESULTS", "CQL_Process=8004", 1);
  StartProcessor({"-i", "p1"});
  GiveTempFolder();
  WritePdf("a.pdf");
  ASSERT_EQ(GQXCSoap::eGQXLCEnums_Status_Received, Process(Job(7, "a.pdf")));
  // The final status here is kCrashed instead of kJobDone, and the process then ends without a
  // Quit call.
  ASSERT_TRUE(WaitForJobStatus(7, GQXCJobStatus::kCrashed));
  EXPECT_EQ(1, mProcessor->WaitForExit());
  EXPECT_TRUE(Exists("in/a.pdf"));
}

// The id p3 from the command line is not used for registration: the reports and the dump's file
// name carry VC.
TEST_F(LibProcessorProgramTest, TheValidityCheckerRunsAsVC) {
  StartProcessor({"-v", "-i", "p3"}, "VC");
  GQXCFakeWatchdog::Report report;
  EXPECT_TRUE(mWatchdog.WaitForReport("SetListenLocation", "LibProcessor", "VC", report));
  TempFolder dumps;
  int unused = 0;
  ASSERT_EQ(SOAP_OK, Proxy()->DumpDebugInfo(dumps.Path(), GQXCSoap::eGQXCTriState_Latent, unused));
  ASSERT_EQ(SOAP_OK, Proxy()->Quit(unused));
  EXPECT_EQ(1, mProcessor->WaitForExit());
  // Read only after the program has ended, so the dump is complete.
  std::ifstream status(dumps.File("QXLibProcessorVCStatusInfo.log"));
  const std::string text((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, text.find("mProcessorID = VC"));
  EXPECT_NE(std::string::npos, text.find("Number of stored jobs = 0"));
}

}  // namespace
