/*
 * Turns signals into direct calls on the scheduler. The overload of Receive that runs is picked by
 * the message's type alone, so each one first checks the signal number; a message of the right
 * type under another number is logged and dropped. Job statuses are the exception to the direct
 * calls: they go out again as a signal and the scheduler object is not touched.
 */
#include "engine/GQXLPSReceiver.h"

#include "base/signal/GSignal.h"
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCJobStatus.h"
#include "common/job/GQXCProgressUpdateInfo.h"
#include "common/log/GQXCLogSupport.h"
#include "engine/GQXCEnums.h"
#include "engine/GQXLPSMessenger.h"

// The class has six GReceiver bases, so the qualified name picks which one subscribes. The
// scheduler is held by reference and must outlive this object.
GQXLPSReceiver::GQXLPSReceiver(GQXLPSMessenger& scheduler) : mScheduler(scheduler) {
  GReceiver<GQXCProgressUpdateInfo>::Subscribe(GQXCEnums::eQXM_ProgressInterval);
  GReceiver<uint32_t>::Subscribe(GQXCEnums::eQXM_AbortJob);
  GReceiver<GQXCJobInfo>::Subscribe(GQXCEnums::eQXM_ScheduleJob);
  GReceiver<GEmptyMessage>::Subscribe(GQXCEnums::eQXM_RequestFreeSlotCount);
  GReceiver<GQXCJobStatus>::Subscribe(GQXCEnums::eQXM_SchedulerJobStatus);
  GReceiver<GPathName>::Subscribe(GQXCEnums::eQXM_TempFolder);
}

// Mirrors the constructor pair by pair, same type and same number; a signal added there needs its
// line here too.
GQXLPSReceiver::~GQXLPSReceiver() {
  GReceiver<GQXCProgressUpdateInfo>::Unsubscribe(GQXCEnums::eQXM_ProgressInterval);
  GReceiver<uint32_t>::Unsubscribe(GQXCEnums::eQXM_AbortJob);
  GReceiver<GQXCJobInfo>::Unsubscribe(GQXCEnums::eQXM_ScheduleJob);
  GReceiver<GEmptyMessage>::Unsubscribe(GQXCEnums::eQXM_RequestFreeSlotCount);
  GReceiver<GQXCJobStatus>::Unsubscribe(GQXCEnums::eQXM_SchedulerJobStatus);
  GReceiver<GPathName>::Unsubscribe(GQXCEnums::eQXM_TempFolder);
}

void GQXLPSReceiver::Receive(int number, GEmptyMessage&) {
  if (number != GQXCEnums::eQXM_RequestFreeSlotCount) {
    GQXCLogSupport::LogIllegalValue("GQXLPSReceiver::Receive( Int32, GEmptyMessage)", "inSignalID", number);
    return;
  }
  mScheduler.RequestFreeSlotCount();
}

void GQXLPSReceiver::Receive(int number, GQXCJobInfo& job) {
  if (number != GQXCEnums::eQXM_ScheduleJob) {
    GQXCLogSupport::LogIllegalValue("GQXLPSReceiver::Receive( Int32, GQXCJobInfo)", "inSignalID", number);
    return;
  }
  mScheduler.ReceiveJob(job);
}

void GQXLPSReceiver::Receive(int number, GQXCProgressUpdateInfo& info) {
  if (number != GQXCEnums::eQXM_ProgressInterval) {
    GQXCLogSupport::LogIllegalValue("GQXLPSReceiver::Receive( Int32, GQXCProgressUpdateInfo)", "inSignalID", number);
    return;
  }
  mScheduler.SetProgressInterval(info);
}

// The message is a bare integer that says nothing of its meaning, so the number check alone tells
// a job id from some other count.
void GQXLPSReceiver::Receive(int number, uint32_t& jobID) {
  if (number != GQXCEnums::eQXM_AbortJob) {
    GQXCLogSupport::LogIllegalValue("GQXLPSReceiver::Receive( Int32, UInt32)", "inSignalID", number);
    return;
  }
  mScheduler.AbortJob(jobID);
}

void GQXLPSReceiver::Receive(int number, GQXCJobStatus& status) {
  if (number != GQXCEnums::eQXM_SchedulerJobStatus) {
    GQXCLogSupport::LogIllegalValue("GQXLPSReceiver::Receive( Int32, GQXCJobStatus)", "inSignalID", number);
    return;
  }
  // Comes in as eQXM_SchedulerJobStatus and leaves as eQXM_JobStatus, the number under which
  // SetStatusUpdate of the service queues its statuses.
  GSignal<GQXCJobStatus>::Get(GQXCEnums::eQXM_JobStatus)->Emit(status);
}

void GQXLPSReceiver::Receive(int number, GPathName& folder) {
  if (number != GQXCEnums::eQXM_TempFolder) {
    GQXCLogSupport::LogIllegalValue("GQXLPSReceiver::Receive( Int32, GPathName)", "inSignalID", number);
    return;
  }
  mScheduler.SetTempFolder(folder);
}
