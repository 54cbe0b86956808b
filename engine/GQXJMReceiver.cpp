/*
 * Passes the engine's signals on to the job manager. The payload type picks the Receive overload,
 * which accepts one signal number, logs any other as an illegal value and drops it. The manager is
 * looked up again for every signal and no pointer to it is kept, so a signal that arrives while
 * there is none is ignored. Job statuses take a longer path: the scheduler may hold one back
 * before it is sorted into finished or still under way.
 */
#include "engine/GQXJMReceiver.h"

#include "base/signal/GSignal.h"
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCJobStatus.h"
#include "common/log/GQXCLogSupport.h"
#include "common/settings/GQXCSmtpSettings.h"
#include "engine/GQXCEnums.h"
#include "engine/GQXJMInterface.h"
#include "engine/GQXLPSMessenger.h"

// Each number is paired with the payload type whose Receive overload tests for it; under another
// type, its signals would only be logged and dropped.
GQXJMReceiver::GQXJMReceiver() {
  GReceiver<int32_t>::Subscribe(GQXCEnums::eQXM_FreeSlotCount);
  GReceiver<GQXCJobInfo>::Subscribe(GQXCEnums::eQXM_PutNextJob);
  GReceiver<GQXCJobStatus>::Subscribe(GQXCEnums::eQXM_JobStatus);
  GReceiver<GQXCSmtpSettings>::Subscribe(GQXCEnums::eQXM_SmtpSettings);
  GReceiver<GPathName>::Subscribe(GQXCEnums::eQXM_QuarantineFolder);
}

// Mirrors the constructor: a subscription added there needs its counterpart here, with the same
// type and number.
GQXJMReceiver::~GQXJMReceiver() {
  GReceiver<int32_t>::Unsubscribe(GQXCEnums::eQXM_FreeSlotCount);
  GReceiver<GQXCJobInfo>::Unsubscribe(GQXCEnums::eQXM_PutNextJob);
  GReceiver<GQXCJobStatus>::Unsubscribe(GQXCEnums::eQXM_JobStatus);
  GReceiver<GQXCSmtpSettings>::Unsubscribe(GQXCEnums::eQXM_SmtpSettings);
  GReceiver<GPathName>::Unsubscribe(GQXCEnums::eQXM_QuarantineFolder);
}

void GQXJMReceiver::Receive(int number, int32_t& count) {
  if (number != GQXCEnums::eQXM_FreeSlotCount) {
    GQXCLogSupport::LogIllegalValue("GQXJMReceiver::Receive( Int32, Int32)", "inSignalID", number);
    return;
  }
  if (GQXJMInterface* manager = GetJobManager()) manager->FreeSlotCount(count);
}

void GQXJMReceiver::Receive(int number, GQXCJobInfo& job) {
  if (number != GQXCEnums::eQXM_PutNextJob) {
    GQXCLogSupport::LogIllegalValue("GQXJMReceiver::Receive(Int32, GQXCJobInfo", "inSignalID", number);
    return;
  }
  if (GQXJMInterface* manager = GetJobManager()) manager->ReceiveJob(job, true);
}

void GQXJMReceiver::Receive(int number, GQXCJobStatus& status) {
  if (number != GQXCEnums::eQXM_JobStatus) {
    GQXCLogSupport::LogIllegalValue("GQXJMReceiver::Receive(Int32, GQXCJobStatus", "inSignalID", number);
    return;
  }
  GQXJMInterface* manager = GetJobManager();
  // Leaves before the scheduler is asked, so no status is offered for holding when there is no
  // manager.
  if (manager == nullptr) return;
  // Nothing of a job's run reaches the job manager before the outcome of its send.
  if (GQXLPSMessenger* scheduler = GetLibProcessScheduler(); scheduler != nullptr && scheduler->HoldWhileSending(status))
    return;
  // A crash ends a job just as kJobDone does. Any other code counts as an update, so a new final
  // status must be added to this test.
  if (status.mStatus == GQXCJobStatus::kCrashed || status.mStatus == GQXCJobStatus::kJobDone)
    manager->JobFinished(status);
  else
    manager->StatusUpdate(status);
}

void GQXJMReceiver::Receive(int number, GQXCSmtpSettings& settings) {
  if (number != GQXCEnums::eQXM_SmtpSettings) {
    GQXCLogSupport::LogIllegalValue("GQXJMReceiver::Receive(Int32, GQXCSmtpSettings", "inSignalID", number);
    return;
  }
  if (GQXJMInterface* manager = GetJobManager()) manager->SetSmtpSettings(settings);
}

void GQXJMReceiver::Receive(int number, GPathName& folder) {
  if (number != GQXCEnums::eQXM_QuarantineFolder) {
    GQXCLogSupport::LogIllegalValue("GQXJMReceiver::Receive(Int32, GPathName", "inSignalID", number);
    return;
  }
  // The manager assigns the path to its own member without checking it, so an empty folder
  // replaces the previous one too.
  if (GQXJMInterface* manager = GetJobManager()) manager->SetQuarantineFolder(folder);
}
