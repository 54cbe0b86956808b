/*
 * Lets a test drive a freshly started job manager while fakes stand in for the services it calls.
 * The fakes turn incoming calls into short strings or counts under their own mutex, so a test can
 * compare a whole exchange with a list of expected text. SignalRecorder does the same for signals
 * inside the process, keeping the messages themselves. The fixture starts the manager before each
 * test body and stops it afterwards; in between, a test feeds it with Job, Status and EmitStatus
 * and reads the recorders or the manager's own tables.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "GQXCSoapLibProcessMgrService.h"
#include "GQXCSoapLoggerService.h"
#include "GQXCSoapMonitorService.h"
#include "base/encoding/GEncoding.h"
#include "base/locale/GBaseStringTables.h"
#include "base/prefs/GPrefsFile.h"
#include "base/signal/GSignal.h"
#include "base/system/GVersionInfo.h"
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCJobStatus.h"
#include "engine/GQXCEnums.h"
#include "engine/GQXEApplication.h"
#include "engine/GQXJMInterface.h"
#include "engine/GQXJMFileManager.h"
#include "engine/tests/EngineTestSupport.h"
#include "soap/wire/testing/SoapLoopback.h"

namespace qxetest {

// The library process manager as the scheduler sees it: a free list and an answer to a job it
// is sent, both chosen by the test; it records what it is asked.
class FakeProcessManager : public GQXCSoap::LibProcessMgrService {
 public:
  // The wait gives up the lock, so a test can take it and change the list while the question is
  // held. The list is copied only after the wait, so the caller gets the changed one, and a
  // question still held is not yet counted in freeQuestions. After ten seconds the answer goes out
  // even if holdAnswers is still set.
  int GetFreeProcessorIDs(std::vector<std::string>& outProcessors) override {
    std::unique_lock<std::mutex> hold(lock);
    // A test that must change the list before a question is answered holds the answers.
    released.wait_for(hold, std::chrono::seconds(10), [this] { return !holdAnswers; });
    outProcessors = free;
    ++freeQuestions;
    return SOAP_OK;
  }
  // The job is recorded whatever the answer is, so a refused job appears in sent too. The refusal
  // travels in outStatus; the call itself still returns SOAP_OK.
  int SendJobToProcess(const GQXCSoap::GQXCgSoapJobInfo& inJobInfo, const std::string& inProcessor,
                       GQXCSoap::GQXLCEnums_Status& outStatus) override {
    std::lock_guard<std::mutex> hold(lock);
    sent.push_back(inProcessor + ":" + std::to_string(inJobInfo.mJobID));
    outStatus = answer;
    return SOAP_OK;
  }
  int AbortJob(const std::string& inProcessor, unsigned int inJobID, int&) override {
    std::lock_guard<std::mutex> hold(lock);
    aborted.push_back(inProcessor + ":" + std::to_string(inJobID));
    return SOAP_OK;
  }
  // std::to_string writes a floating-point fraction with six decimals, so a view m1 with fraction
  // 0.5 and interval 2 is recorded as "m1 0.500000 2".
  int SetProgressInterval(const GQXCSoap::GQXCgSoapProgressUpdateInfo& inInfo, int&) override {
    std::lock_guard<std::mutex> hold(lock);
    intervals.push_back(inInfo.mInstanceID + " " + std::to_string(inInfo.mProgressFraction) + " " +
                        std::to_string(inInfo.mTimeInterval));
    return SOAP_OK;
  }
  int SendValidateConfig(const GQXCSoap::GQXCgSoapValidateConfig&, int&) override {
    std::lock_guard<std::mutex> hold(lock);
    ++validations;
    return SOAP_OK;
  }

  // Guards the fields below. They are public, so a test that touches them while calls can still
  // arrive has to take it itself, or stop the server first.
  std::mutex lock;
  std::vector<std::string> free;
  GQXCSoap::GQXLCEnums_Status answer = GQXCSoap::eGQXLCEnums_Status_Received;
  std::vector<std::string> sent;
  std::vector<std::string> aborted;
  std::vector<std::string> intervals;
  int validations = 0;
  int freeQuestions = 0;
  bool holdAnswers = false;
  // Notify this after clearing holdAnswers, or a held answer may go out only when its wait times
  // out.
  std::condition_variable released;
};

// A monitor's callback service that records the job calls in order.
class FakeJobMonitor : public GQXCSoap::MonitorService {
 public:
  int UpdateJobs(std::vector<GQXCSoap::GQXCgSoapJobDataDictEntry> inJobs, bool inAreOnlyJobs, int&) override {
    std::string call = inAreOnlyJobs ? "jobs-only" : "jobs";
    for (const auto& job : inJobs) call += " " + std::to_string(job.mKey) + "=" + job.mValue.mJobName;
    Record(call);
    return SOAP_OK;
  }
  // Each status reads id:status:step/total, so job 1 with status 6 at step 1 of 3 gives "status
  // 1:6:1/3". Statuses sent in one call stay in one string, which lets a test see how they were
  // grouped.
  int UpdateJobStatus(std::vector<GQXCSoap::GQXCgSoapJobStatus> inJobStatusObjects, int&) override {
    std::string call = "status";
    for (const auto& status : inJobStatusObjects)
      call += " " + std::to_string(status.mJobID) + ":" + std::to_string(static_cast<int>(status.mStatus)) + ":" +
              std::to_string(status.mStep) + "/" + std::to_string(status.mTotalSteps);
    Record(call);
    return SOAP_OK;
  }
  int RemoveJobs(std::vector<unsigned int> inJobIDs, int&) override {
    std::string call = "remove";
    for (unsigned int id : inJobIDs) call += " " + std::to_string(id);
    Record(call);
    return SOAP_OK;
  }
  int JobsPaused(int&) override {
    Record("paused");
    return SOAP_OK;
  }
  int JobsResumed(int&) override {
    Record("resumed");
    return SOAP_OK;
  }
  // Returns a copy made under the lock, so calls arriving later cannot change what the test is
  // comparing.
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> hold(lock);
    return calls;
  }
  void Clear() {
    std::lock_guard<std::mutex> hold(lock);
    calls.clear();
  }

 private:
  // Takes the lock itself, and std::mutex is not recursive, so callers must not already hold it.
  void Record(const std::string& call) {
    std::lock_guard<std::mutex> hold(lock);
    calls.push_back(call);
  }
  std::mutex lock;
  std::vector<std::string> calls;
};

// Keeps one "input -> output" line of file names for each history entry it receives.
class FakeHistoryLogger : public GQXCSoap::LoggerService {
 public:
  int LogHistory(const GQXCSoap::GQXCgSoapLogHistory& inHistory, int&) override {
    std::lock_guard<std::mutex> hold(lock);
    entries.push_back(inHistory.mInputFileName + " -> " + inHistory.mOutputFileName);
    return SOAP_OK;
  }
  std::mutex lock;
  std::vector<std::string> entries;
};

// Records every message of one signal.
template <class M>
class SignalRecorder : public GReceiver<M> {
 public:
  // Recording starts here, so create the recorder before the step whose signals matter.
  explicit SignalRecorder(int number) : mNumber(number) { GReceiver<M>::Subscribe(number); }
  ~SignalRecorder() override { GReceiver<M>::Unsubscribe(mNumber); }
  void Receive(int, M& message) override { messages.push_back(message); }
  std::vector<M> messages;

 private:
  int mNumber;
};

// The engine with its queues, the job manager and its receiver; a hot folder "HF" whose input,
// output and quarantine folders lie in the test's root.
class JobManagerTest : public EngineTest {
 protected:
  // The version and string tables are set before GQXJMStart, and the manager is fetched only after
  // it.
  void SetUp() override {
    EngineTest::SetUp();
    application.reset(new GQXEApplication(false));
    // Month names of the quarantine folders.
    static std::once_flag baseTables;
    // SetUp runs for every test, but the tables are registered once per process.
    std::call_once(baseTables, [] { GRegisterBaseStringTables(); });
    // Record files carry the writing program's version.
    GVersionInfo::Set(new GVersionInfo("Quarrix Server Engine", "Quarrix Server", "QuarrixServerEngine",
                                       "QuarrixServerEngine", "GQXE", "QX", 1, 0, 4, 0, 1, 0, GString()));
    GQXJMFileManager::ResetSupportText();
    GQXJMStart();
    manager = GetJobManager();
    MakeFolder("in/HF");
    MakeFolder("out/HF");
    MakeFolder("quarantine");
  }
  // Undoes SetUp in reverse: the manager stops while the application still exists.
  void TearDown() override {
    GQXJMStop();
    GVersionInfo::Set(nullptr);
    application.reset();
    EngineTest::TearDown();
  }

  // With an output folder and a PDF report, such a job counts three progress steps.
  GQXCJobInfo Job(int32_t id, const std::string& leaf) {
    GQXCJobInfo job;
    job.SetJobID(id);
    job.SetHotFolderID(GString("202401010000_0000000001.cvnhf"));
    job.SetHotFolderName(GString("HF"));
    job.SetFileToProcess(InputFile("HF", leaf));
    GQXCDataBasic& data = job.GetProcessData();
    data.SetFolderPath(GQXCDataBasic::kSuccessOutput, Path("out/HF"));
    data.SetFolderPath(GQXCDataBasic::kFailureOutput, Path("out/HF"));
    data.SetReportOutputFormat(GQXCDataBasic::kReportPDF);
    return job;
  }

  // A value of a record file (which is written in the Unicode encoding).
  std::string RecordValue(const std::string& file, const char* group, const char* key) {
    GPrefsFile prefs(Path(file), GEncoding::GetUnicode());
    return Utf8(prefs.GetValue(GBuffer(group), GBuffer(key)));
  }

  static GQXCJobStatus Status(int32_t id, int32_t code) {
    GQXCJobStatus status;
    status.mJobID = id;
    status.mStatus = code;
    return status;
  }

  // Receivers get a non-const reference; taking the status by value gives them this copy to change
  // and lets callers pass a temporary.
  static void EmitStatus(GQXCJobStatus status) {
    GSignal<GQXCJobStatus>::Get(GQXCEnums::eQXM_JobStatus)->Emit(status);
  }

  std::unique_ptr<GQXEApplication> application;
  GQXJMInterface* manager = nullptr;
};

}  // namespace qxetest
