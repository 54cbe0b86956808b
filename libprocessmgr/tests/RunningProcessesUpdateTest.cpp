// A running-services push applied on the main thread: the processor that left has its job
// reported as crashed before the new processor list is taken, and "VC" is never a slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "base/string/GBuffer.h"
#include "common/job/GQXCJobStatus.h"
#include "libprocessmgr/GQXLPMApplication.h"
#include "libprocessmgr/GQXLPMCalls.h"
#include "libprocessmgr/GQXLPMMessenger.h"
#include "libprocessmgr/GQXLPMProcessManager.h"
#include "libprocessmgr/GQXLPMServiceUpdateListener.h"
#include "processing/messenger/GQXLPStatus.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCRunningServices.h"

namespace {

// What the manager sent, in order, as one line each.
class TracingCalls : public GQXLPMCalls {
 public:
  int SendStatusRequest(const GBuffer&) override { return GQXLCEnums::kIdle; }
  bool SendProgressInterval(const GBuffer& id, const GQXCProgressUpdateInfo&) override {
    trace.push_back(std::string("progress ") + id.CStr());
    return true;
  }
  // Settings leave no line in the trace, so a test that compares the whole trace neither sees nor
  // depends on them.
  bool SendSetting(const GBuffer&, const GQXCSetting&) override { return true; }
  bool SendFreeSlotCount(int count) override {
    trace.push_back("free " + std::to_string(count));
    return true;
  }
  // The line holds the job number and then the numeric status: job 17 with status 3 becomes
  // "status 17 3".
  bool SendStatusUpdate(const GQXCJobStatus& status) override {
    trace.push_back("status " + std::to_string(status.mJobID) + " " + std::to_string(status.mStatus));
    return true;
  }
  bool SendRequestSettingUpdate(const GQXCSetting&) override { return false; }
  bool SendValidatedConfigurations(const GTable<GQXCValidateConfig>&) override { return true; }
  bool SendValidateConfig(const GQXCValidateConfig&) override { return true; }

  std::vector<std::string> trace;
};

// The port is derived from the process number, so entries with different numbers also differ in
// port: pid 2 gives 50102.
GQXCSoap::GQXCgSoapRunningServicesDictEntry Entry(const char* service, const char* instance, int pid) {
  GQXCSoap::GQXCgSoapRunningServicesDictEntry entry;
  entry.mFirst = service;
  entry.mSecond = instance;
  entry.mRunningService.mProcessID = pid;
  entry.mRunningService.mCurrentPort = 50100 + pid;
  entry.mRunningService.mIPAddress = "127.0.0.1";
  return entry;
}

class RunningProcessesUpdateTest : public ::testing::Test {
 protected:
  // The running services must be set before the last line, which fetches them to add the observer.
  // The manager is in place before the listener can hear of a push.
  void SetUp() override {
    SetRunningServices(new GQXCRunningServices);
    mManager = new GQXLPMProcessManager(&mCalls);
    SetProcessManager(mManager);
    GetRunningServices()->AddObserver(&mListener);
  }
  void TearDown() override {
    // The observer goes first, while GetRunningServices() still has an object to call; after the
    // null below there would be none.
    GetRunningServices()->RemoveObserver(&mListener);
    SetProcessManager(nullptr);
    SetRunningServices(nullptr);
  }

  TracingCalls mCalls;
  GQXLPMProcessManager* mManager = nullptr;
  GQXLPMServiceUpdateListener mListener;
};

TEST_F(RunningProcessesUpdateTest, LeftProcessorCrashesItsJobBeforeTheNewListIsTaken) {
  GQXLPMMessenger::SOAP_UpdateRunningProcesses(
      {Entry("LibProcessor", "VC", 1), Entry("LibProcessor", "p1", 2), Entry("LibProcessor", "p2", 3),
       Entry("Logger", "", 4)});
  std::vector<std::string> ids;
  for (const GBuffer& id : mManager->GetProcessors()) ids.push_back(id.CStr());
  // Of the four entries pushed only two become processors: "VC" is left out although its service
  // is LibProcessor, and so is the Logger entry.
  EXPECT_EQ(ids, (std::vector<std::string>{"p1", "p2"}));

  // Gives p2 a job in progress, so that its absence from the next push has something to report.
  GQXCJobStatus running;
  running.mJobID = 17;
  running.mStatus = GQXCJobStatus::kProcessingPage;
  mManager->SetJobStatus(GBuffer("p2"), running);
  // Drops whatever the first push and the job status recorded, leaving only the lines of the
  // second push to compare.
  mCalls.trace.clear();
  // p2 and the logger left.
  GQXLPMMessenger::SOAP_UpdateRunningProcesses(
      {Entry("LibProcessor", "VC", 1), Entry("LibProcessor", "p1", 2)});
  // The comparison covers order and number of lines: job 17 is reported first, then p1 gets its
  // progress interval, and the free count comes last, 1 because p1 alone remains and holds no job.
  EXPECT_EQ(mCalls.trace, (std::vector<std::string>{"status 17 3", "progress p1", "free 1"}));
  ids.clear();
  for (const GBuffer& id : mManager->GetProcessors()) ids.push_back(id.CStr());
  EXPECT_EQ(ids, std::vector<std::string>{"p1"});
}

}  // namespace
