#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/string/GBuffer.h"

class GQXCJobInfo;
class GQXCProgressUpdateInfo;
class GQXCSetting;

// The scheduler's calls to the library process manager (GQXLPM). Each makes a fresh proxy, one
// attempt and no retry; a failed call writes its fault to the debug stream only.
namespace GQXLPSSoapCalls {
// The free processors in the manager's order; empty when the call fails.
void SendGetFreeProcessorIDs(GTable<GBuffer>& outIDs);
// What became of a job sent to a processor through the manager.
enum class JobSend {
  // The processor took the job.
  kTaken,
  // Nobody took it: no manager to call, or the processor refused it.
  kRefused,
  // Not known: the call broke off, or the manager lost its call to the processor, after the job
  // may have reached the processor; it may run the job or may never have seen it.
  kUnknown,
};
JobSend SendJobToProcess(const GQXCJobInfo& job, const GBuffer& processorID);
void SendAbortJob(const GBuffer& processorID, uint32_t jobID);
bool SendProgressInterval(const GQXCProgressUpdateInfo& info);
bool SendSettingChanged(const GQXCSetting& setting);
}  // namespace GQXLPSSoapCalls
