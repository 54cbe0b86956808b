/*
 * Queues configurations as they are handed over and, in one HandleJob call, validates and reports
 * them until the queue is empty. The shared lock guards the queue only, so AddJob can append while
 * a job is being validated, and the same loop picks that job up.
 */
#include "processing/job/GQXLPValidityJobHandler.h"

#include <sstream>

#include "processing/interface/GQXLPInterface.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/job/GQXLPJobHandlerLock.h"
#include "processing/messenger/GQXLPMessenger.h"

GQXLPValidityJobHandler::GQXLPValidityJobHandler() = default;

GQXLPValidityJobHandler::~GQXLPValidityJobHandler() = default;

bool GQXLPValidityJobHandler::AddJob(const GQXLPJob& job) {
  // Logged before the lock is taken, so writing the log file does not hold up other lock users.
  GQXLPJobHandler::AddJob(job);
  GQXLPJobHandlerLock hold;
  mJobs.Append(job);
  return true;
}

bool GQXLPValidityJobHandler::HandleJob() {
  if (!HasJobs()) return false;
  for (;;) {
    GQXLPJob job;
    {
      // Released at the end of this block, before validation starts. The count is tested again
      // because HasJobs gave up its lock on return.
      GQXLPJobHandlerLock hold;
      if (mJobs.Count() == 0) break;
      job = mJobs[0];
      mJobs.RemoveAt(0);
    }
    if (GQXLPInterface* lpInterface = GetLPInterface()) lpInterface->ValidateConfiguration(job);
    // Without an interface the job is still reported, as it arrived.
    if (GQXLPMessenger* messenger = GetLPMessenger()) messenger->SendConfigurationStatus(job);
  }
  return true;
}

bool GQXLPValidityJobHandler::CanAccept() {
  GQXLPInterface* lpInterface = GetLPInterface();
  return lpInterface != nullptr && lpInterface->IsValidityChecker();
}

bool GQXLPValidityJobHandler::HasJobs() {
  GQXLPJobHandlerLock hold;
  return mJobs.Count() > 0;
}

void GQXLPValidityJobHandler::AbortJob(int32_t) {}

bool GQXLPValidityJobHandler::MustAbort() { return false; }

void GQXLPValidityJobHandler::Dump(GString& out) {
  GQXLPJobHandlerLock hold;
  std::ostringstream text;
  text << "GQXLPValidityJobHandler\n";
  text << "Address = " << static_cast<const void*>(this) << "\n";
  text << "Number of stored jobs = " << mJobs.Count() << "\n";
  out += GString::FromUTF8(text.str().c_str());
  for (int i = 0; i < mJobs.Count(); ++i) {
    out += GString("job ");
    out += GString(static_cast<int>(mJobs[i].GetJobID()));
    out += GString(" ");
    out += mJobs[i].GetFileToProcess().GetInternalString();
    out += GString("\n");
  }
}
