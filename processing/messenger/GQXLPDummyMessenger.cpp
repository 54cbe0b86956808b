/*
 * Turns each messenger call into text on the debug stream and sends nothing. LogEvent is the
 * exception: with mLogThrough set it hands the message to the central log and returns before it
 * touches the stream. SendJobStatus and LogEvent first ask whether the stream is active, while the
 * shorter methods write to it directly.
 */
#include "processing/messenger/GQXLPDummyMessenger.h"

#include <ostream>

#include "base/debug/GQXCDebugStream.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/job/GQXCJobStatus.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "processing/job/GQXLPJob.h"
#include "processing/messenger/GQXLPLayerHooks.h"
#include "processing/messenger/GQXLPStatus.h"

void GQXLPDummyMessenger::SendJobStatus(const GQXCJobStatus& status) {
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  if (!debug.IsActive()) return;
  debug << "GQXLPDummyMessenger SendJobStatus: " << GDateTime() << std::endl;
  debug << " - JobID  : " << status.mJobID << std::endl;
  debug << " - Status : " << status.mStatus << std::endl;
  // mProgress is a fraction, so 0.25 is written as 25%.
  debug << " - Page   : " << status.mPage << " of " << status.mTotalPages << " ( " << status.mProgress * 100 << "% )"
        << std::endl;
}

void GQXLPDummyMessenger::SendConfigurationStatus(const GQXLPJob& job) {
  GQXCDebugStream::Get() << "GQXLPDummyMessenger: SendConfigurationStatus for job" << job.GetJobIDText() << std::endl;
}

void GQXLPDummyMessenger::SendProcessorStatus() {
  // The status comes through the layer's hook and reads as not initialised while no hook is set.
  GQXCDebugStream::Get() << "GQXLCDummyMessenger: SendProcessorStatus : " << LPStatusText(GetLPProcessorStatus()) << "."
                         << std::endl;
}

void GQXLPDummyMessenger::SendSettingUpdateRequest(const GQXCSetting&) {
  GQXCDebugStream::Get() << "GQXLPDummyMessenger: SendSettingUpdateRequest " << std::endl;
}

void GQXLPDummyMessenger::LogEvent(const GQXCDataString& message) {
  if (mLogThrough) {
    GQXCLogSupport::Log(message);
    return;
  }
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  if (!debug.IsActive()) return;
  // The readable text is built only once the stream is known to be active.
  GString text;
  message.GetReadableString(text);
  debug << "GQXLPDummyMessenger: LogEvent: " << text << std::endl;
}
