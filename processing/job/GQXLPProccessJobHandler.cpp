#include "processing/job/GQXLPProccessJobHandler.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "GQXCSoapH.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/time/GDateTime.h"
#include "common/job/GQXCJobStatus.h"
#include "common/message/GQXCDataString.h"
#include "platform/pdflib/CQLibrary.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/job/GQXLPJobHandlerLock.h"
#include "processing/messenger/GQXLPMessenger.h"
#include "processing/messenger/GQXLPStatus.h"
#include "soap/convert/GQXCJobInfoConverters.h"
#include "soap/records/GQXCRecordXml.h"

namespace {

constexpr int32_t kMsgNotProcessed = 40700048;
// The exit status of a processor that ended a job the library would not give back.
constexpr int kExitJobTimeLimit = 3;

// The time the library is given past a job's limit to give the job back once its progress call
// asked it to stop: a tenth of the limit, at least 2 and at most 60 seconds.
double GraceSeconds(double limit) {
  const double tenth = limit / 10.0;
  return tenth < 2.0 ? 2.0 : tenth > 60.0 ? 60.0 : tenth;
}

// Holds a job to its time limit also when the library never calls back (a loop without progress
// calls, a read that does not end): once the limit and the grace have passed and the job is still
// running, its final status goes out as a failure that names the limit, and the process ends, so
// that the watchdog starts a fresh processor in its place and the engine quarantines the file as
// any failed job's. A job ends either here or through its handler, never through both.
class JobWatch {
 public:
  enum { kRunning = 0, kEndedByHandler = 1, kEndedByWatch = 2 };

  JobWatch(const GQXLPJob& job, const GString& processorID, const GDateTime& started)
      : mJobID(job.GetJobID()), mFile(job.GetFileToProcess()), mProcessorID(processorID),
        mLimit(static_cast<double>(GQXLPJobTimeLimit())), mJob(job), mStarted(started) {
    mThread = std::thread([this] { Run(); });
  }
  ~JobWatch() {
    {
      std::lock_guard<std::mutex> hold(mMutex);
      mDone = true;
    }
    mWake.notify_all();
    mThread.join();
  }
  JobWatch(const JobWatch&) = delete;
  JobWatch& operator=(const JobWatch&) = delete;

  // Called by the handler when the job came back: true when the handler ends it. False when the
  // watch ended it already: the process is ending then, and the caller must not report the job.
  bool TakeEnd() {
    int expected = kRunning;
    return mEnd.compare_exchange_strong(expected, kEndedByHandler);
  }

 private:
  void Run() {
    {
      std::unique_lock<std::mutex> hold(mMutex);
      const auto wait = std::chrono::duration<double>(mLimit + GraceSeconds(mLimit));
      if (mWake.wait_for(hold, wait, [this] { return mDone; })) return;
    }
    int expected = kRunning;
    if (!mEnd.compare_exchange_strong(expected, kEndedByWatch)) return;
    const std::string limit = std::to_string(static_cast<long long>(mLimit));
    GQXCDebugStream::Get() << "GQXLPProccessJobHandler: " << GDateTime() << ": job " << mJobID
                           << " is still in the library " << limit
                           << " seconds after its time limit began; the processor ends" << std::endl;
    GQXCJobStatus status;
    status.mJobID = mJobID;
    status.mStatus = GQXCJobStatus::kJobDone;
    GQXCJobStatusInfo& info = status.mStatusInfo;
    info.mProcessorID = mProcessorID.ToUTF8();
    info.mProcessIsSuccess = GQXCJobStatusInfo::kOff;
    info.mLibraryError = CQL_ERR_USER_ABORT;
    info.mLastErrorDescription =
        GString::FromUTF8(("The job took longer than the processing time limit of " + limit + " seconds").c_str());
    if (GQXLPMessenger* messenger = GetLPMessenger()) {
      GQXCDataString message(kMsgNotProcessed);
      message.AddPathName(mFile);
      message.AddString(info.mLastErrorDescription);
      messenger->LogEvent(message);
      messenger->KeepFinishedJob(mJob, status, mStarted);
      messenger->SendJobStatus(status);
    }
    std::_Exit(kExitJobTimeLimit);
  }

  const int32_t mJobID;
  const GPathName mFile;
  const GString mProcessorID;
  const double mLimit;
  const GQXLPJob mJob;
  const GDateTime mStarted;
  std::atomic<int> mEnd{kRunning};
  std::mutex mMutex;
  std::condition_variable mWake;
  bool mDone = false;
  std::thread mThread;
};

}  // namespace

GQXLPProccessJobHandler::GQXLPProccessJobHandler() : mHasReceivedJob(false), mMustAbort(false) {}

GQXLPProccessJobHandler::~GQXLPProccessJobHandler() = default;

bool GQXLPProccessJobHandler::AddJob(const GQXLPJob& job) {
  GQXLPJobHandlerLock hold;
  if (mHasReceivedJob) return false;
  GQXLPJobHandler::AddJob(job);
  mCurrentJobInfo = job;
  mHasReceivedJob = true;
  return true;
}

bool GQXLPProccessJobHandler::HandleJob() {
  if (!mHasReceivedJob) return false;
  GQXLPJob job;
  {
    GQXLPJobHandlerLock hold;
    job = mCurrentJobInfo;
    mMustAbort = false;
  }
  GQXCDebugStream::Get() << "GQXLPProccessJobHandler: " << GDateTime() << ": starting with handling job "
                         << job.GetJobID() << "." << std::endl;
  GQXCJobStatus status;
  int32_t result = GQXCJobStatus::kRejected;
  const GDateTime started;
  GQXLPInterface* lpInterface = GetLPInterface();
  // The held job is given up on every way out, so that a job that threw cannot block the slot;
  // but only after its final status is on its way: a processor that looked free before that
  // could be given the next job, whose statuses would then overtake the final one of this job.
  struct Release {
    GQXLPProccessJobHandler& owner;
    ~Release() {
      {
        GQXLPJobHandlerLock hold;
        owner.mHasReceivedJob = false;
      }
      // Tells the manager that this processor takes jobs again.
      if (GQXLPMessenger* messenger = GetLPMessenger()) messenger->SendProcessorStatus();
    }
  } release{*this};
  // A job handed out again after a processor ended it (its end was lost on the way, and the
  // engine sent it once more) has its file filed already: it is not run again, and its kept end
  // goes out once more, as this processor's, which the engine now takes it from.
  GQXCJobStatus kept;
  GQXLPMessenger* keeper = GetLPMessenger();
  if (keeper != nullptr && keeper->FindFinishedJob(job.GetJobID(), kept)) {
    GQXCDebugStream::Get() << "GQXLPProccessJobHandler: " << GDateTime() << ": job " << job.GetJobID()
                           << " ended before; its kept end is sent again" << std::endl;
    if (lpInterface != nullptr) kept.mStatusInfo.mProcessorID = lpInterface->GetProcessorID().ToUTF8();
    keeper->SendJobStatus(kept);
    return true;
  }
  if (lpInterface != nullptr) {
    JobWatch watch(job, lpInterface->GetProcessorID(), started);
    result = lpInterface->ProcessJob(job, status.mStatusInfo);
    // Ended by the watch: the process ends on its thread, which the watch's end waits for.
    if (!watch.TakeEnd()) return true;
  }
  status.mJobID = job.GetJobID();
  status.mStatus = result;
  if (GQXLPMessenger* messenger = GetLPMessenger()) {
    if (result == GQXCJobStatus::kJobDone || result == GQXCJobStatus::kCrashed)
      messenger->KeepFinishedJob(job, status, started);
    messenger->SendJobStatus(status);
  }
  GQXCDebugStream::Get() << "GQXLPProccessJobHandler: " << GDateTime() << " Job done " << job.GetJobID()
                         << std::endl;
  return true;
}

bool GQXLPProccessJobHandler::CanAccept() {
  GQXLPInterface* lpInterface = GetLPInterface();
  if (mHasReceivedJob || lpInterface == nullptr || lpInterface->IsValidityChecker()) return false;
  return lpInterface->GetProcessorStatus() == GQXLCEnums::kIdle;
}

bool GQXLPProccessJobHandler::HasJobs() { return mHasReceivedJob; }

void GQXLPProccessJobHandler::AbortJob(int32_t jobID) {
  GQXLPJobHandlerLock hold;
  if (jobID == 0 || (mHasReceivedJob && jobID == mCurrentJobInfo.GetJobID())) mMustAbort = true;
}

bool GQXLPProccessJobHandler::MustAbort() { return mMustAbort; }

void GQXLPProccessJobHandler::Dump(GString& out) {
  GQXLPJobHandlerLock hold;
  std::ostringstream text;
  text << "GQXLPProccessJobHandler\n";
  text << "Address = " << static_cast<const void*>(this) << "\n";
  text << "mHasReceivedJob = " << (mHasReceivedJob ? "true" : "false") << "\n";
  text << "mMustAbort = " << (mMustAbort ? "true" : "false") << "\n";
  out += GString::FromUTF8(text.str().c_str());
  out += GString("mCurrentJobInfo = job ");
  out += GString(static_cast<int>(mCurrentJobInfo.GetJobID()));
  out += GString(" ");
  out += mCurrentJobInfo.GetFileToProcess().GetInternalString();
  out += GString("\nmProgressUpdateInfo = ");
  GQXCSoap::GQXCgSoapProgressUpdateInfo record;
  ProgressUpdateInfoToSoap(mProgressUpdateInfo, record);
  std::ostringstream xml;
  GQXCWriteRecordXml(record, xml, true);
  const std::string written = xml.str();
  out += GString::FromUTF8(written.c_str(), static_cast<int>(written.size()));
  out += GString("\n");
}
