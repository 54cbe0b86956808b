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
// False when the call fails or the manager answers NoResponse or CommunicationsError; a processor
// that rejects the job still counts as sent (its rejection comes back as a job status).
bool SendJobToProcess(const GQXCJobInfo& job, const GBuffer& processorID);
void SendAbortJob(const GBuffer& processorID, uint32_t jobID);
bool SendProgressInterval(const GQXCProgressUpdateInfo& info);
bool SendSettingChanged(const GQXCSetting& setting);
}  // namespace GQXLPSSoapCalls
