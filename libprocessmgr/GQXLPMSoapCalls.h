#pragma once

#include <cstdint>

#include "base/container/GTable.h"

class GBuffer;
class GQXCJobStatus;
class GQXCProgressUpdateInfo;
class GQXCSetting;
class GQXCValidateConfig;
class GQXLPMCalls;
namespace GQXCSoap {
struct GQXCgSoapJobInfo;
}

// Every SOAP call the library process manager makes: to the processors (GQXLP), to the engine's
// library process scheduler (GQXLPS) and to the engine (GQXE). Each builds a fresh proxy, makes
// one call, writes a failure to the debug log and tells its caller; none retries or throws.
namespace GQXLPMSoapCalls {

// The receive and send time-out of the calls made while the engine waits for the answer
// (SendJobToProcess, GetFreeProcessorIDs). A processor answers them from a connection thread at
// once, whatever job it runs; one that does not answer within this (stopped, starved) counts as
// not answering, so that its job goes to another processor soon. A processor that reads the job
// after its caller gave up refuses it, so that it never runs twice. On a loaded machine a
// processor that is only slow can take seconds to answer: a shorter wait left jobs it had taken
// counted as never sent.
constexpr int kProcessorTimeout = 8;
constexpr int kProcessorConnectTimeout = 4;
// The status question of a caller that cannot wait long: an idle processor answers it in
// milliseconds, and one that does not is asked again with the full time-out in the background.
constexpr int kQuickStatusTimeout = 2;
// The validity checker gets longer: a configuration it never received stays unchecked.
constexpr int kValidityCheckerTimeout = 8;

// The processor's answer (Received 5, Rejected 6 ...) or NoResponse (7) when the call failed.
// On success the status gets the job's id, and Accepted for Received, Rejected for Rejected.
int SendProcess(const GBuffer& instanceID, const GQXCSoap::GQXCgSoapJobInfo& job, GQXCJobStatus& status);
// To the validity checker "VC".
int SendValidateConfig(const GQXCValidateConfig& config);
int SendStatusRequest(const GBuffer& instanceID, int timeoutSeconds = kProcessorTimeout);
bool SendProgressInterval(const GBuffer& instanceID, const GQXCProgressUpdateInfo& info);
bool SendAbortJob(const GBuffer& instanceID, uint32_t jobID);
bool SendSetting(const GBuffer& instanceID, const GQXCSetting& setting);
// Below 1: no call, true.
bool SendFreeSlotCount(int count);
bool SendStatusUpdate(const GQXCJobStatus& status);
// Only while the engine's "LibProcessScheduler" runs; false at once otherwise.
bool SendRequestSettingUpdate(const GQXCSetting& setting);
// Empty: no call, true.
bool SendValidatedConfigurations(const GTable<GQXCValidateConfig>& configs);

// The calls above as the process manager's seam.
GQXLPMCalls& Sender();

}  // namespace GQXLPMSoapCalls
