#include "processing/job/GQXLPProccessJobHandler.h"

#include <sstream>
#include <string>

#include "GQXCSoapH.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/time/GDateTime.h"
#include "common/job/GQXCJobStatus.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/messenger/GQXLPMessenger.h"
#include "processing/messenger/GQXLPStatus.h"
#include "soap/convert/GQXCJobInfoConverters.h"
#include "soap/records/GQXCRecordXml.h"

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
  if (lpInterface != nullptr) result = lpInterface->ProcessJob(job, status.mStatusInfo);
  status.mJobID = job.GetJobID();
  status.mStatus = result;
  if (GQXLPMessenger* messenger = GetLPMessenger()) messenger->SendJobStatus(status);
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
