/*
 * Carries the processor's messages to the library process manager and keeps the final status of
 * jobs on disk. The Send methods convert their data to wire types and pass a lambda to
 * CallManager, which finds the proxy, makes the call and logs a failure. The instance id that goes
 * with a status comes from the global interface. KeepFinishedJob and FindFinishedJob are a pair:
 * one writes the record of a finished job, the other looks it up by job id.
 */
#include "libprocessor/GQXLPSoapMessenger.h"

#include "GQXCSoapH.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/holder/GAutoPtr.h"
#include "base/time/GDateTime.h"
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCJobStatus.h"
#include "common/job/GQXCValidateConfig.h"
#include "common/log/GQXCLogSupport.h"
#include "common/settings/GQXCSetting.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/job/GQXLPJob.h"
#include "processing/messenger/GQXLPLayerHooks.h"
#include "processing/messenger/GQXLPStatus.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/convert/GQXCProcessorConverters.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXLPMProxy.h"
#include "soap/records/GQXCFinishedJobs.h"

namespace {

using GQXCSoap::GQXLCEnums_Status;

// Gives an empty id while there is no interface, so log prefixes can be built at any time, as
// "GQXLPSoapMessenger () ".
GString InstanceID() {
  GQXLPInterface* lpInterface = GetLPInterface();
  return lpInterface != nullptr ? lpInterface->GetProcessorID() : GString();
}

GQXCDebugStream& Log(bool withTime) { return GQXCDebugStream::Get() << GQXLPSoapMessenger::GetLogPrefix(withTime); }

GQXLCEnums_Status WireStatus(int32_t status) { return static_cast<GQXLCEnums_Status>(LPStatusToSoap(status)); }

// The callable gets the proxy and returns its SOAP code. Without a manager or proxy the message is
// dropped silently; a failed call is logged and neither repeated nor reported to the sender.
template <class Call>
void CallManager(const char* failure, Call call) {
  GQXCProxyManager* manager = GetProxyManager();
  if (manager == nullptr) return;
  GAutoPtr<GQXLPMProxy> proxy = manager->GetLibProcessManagerProxy();
  if (proxy.Get() == nullptr) return;
  // The fault text is read from the same proxy that made the call, so it has to be fetched before
  // the proxy goes out of scope.
  if (call(*proxy) != SOAP_OK)
    GQXCDebugStream::Get() << failure << GQXCSoapText::FaultText(proxy.Get()) << std::endl;
}

}  // namespace

GQXLPSoapMessenger::GQXLPSoapMessenger() = default;

GQXLPSoapMessenger::~GQXLPSoapMessenger() = default;

GString GQXLPSoapMessenger::GetLogPrefix(bool withTime) {
  GString prefix("GQXLPSoapMessenger (");
  prefix += InstanceID();
  prefix += GString(") ");
  // The numbers are appended without leading zeros: five past nine and three seconds reads "9:5:3
  // ".
  if (withTime) {
    const GDateTime now;
    prefix += GString(now.GetHour());
    prefix += GString(":");
    prefix += GString(now.GetMinute());
    prefix += GString(":");
    prefix += GString(now.GetSecond());
    prefix += GString(" ");
  }
  return prefix;
}

void GQXLPSoapMessenger::SendJobStatus(const GQXCJobStatus& status) {
  Log(true) << "SendJobStatus" << std::endl;
  GQXCSoap::GQXCgSoapJobStatus wire;
  JobStatusToSoap(status, wire);
  const std::string id = GQXCSoapText::FromString(InstanceID());
  // Capturing by reference is fine here because CallManager runs the lambda before it returns,
  // while wire and id still exist.
  CallManager("GQXLPSoapMessenger::SendJobStatus ", [&](GQXLPMProxy& proxy) {
    int unused = 0;
    return proxy.SetJobStatus(wire, id, unused);
  });
}

// A GException stops here and the caller goes on as if the record had been written; the log line
// is the only sign of it.
void GQXLPSoapMessenger::KeepFinishedJob(const GQXLPJob& job, const GQXCJobStatus& status, const GDateTime& started) {
  try {
    GQXCFinishedJobs::Write(job, status, started);
  } catch (const GException& exception) {
    // The status still goes out; only its copy for a lost delivery is missing.
    Log(true) << "KeepFinishedJob: the final status of job " << status.mJobID << " could not be kept: " << exception
              << std::endl;
  }
}

// True means that a usable record of this job exists and that status holds it. The status object
// is handed straight to Read, so its content counts only after a true result.
bool GQXLPSoapMessenger::FindFinishedJob(int32_t jobID, GQXCJobStatus& status) {
  try {
    if (!GQXCFinishedJobs::Exists(jobID)) return false;
    GQXCJobInfo job;
    GDateTime started;
    // Both the job and the status in the record must carry the id asked for: a record found under
    // 12 that holds job 13 is not accepted.
    return GQXCFinishedJobs::Read(GQXCFinishedJobs::PathOf(jobID), job, status, started) && job.GetJobID() == jobID &&
           status.mJobID == jobID;
  } catch (const GException& exception) {
    // Unreadable, it tells nothing: the job runs.
    Log(true) << "FindFinishedJob: the kept end of job " << jobID << " could not be read: " << exception << std::endl;
    return false;
  }
}

// The results are copied into a fresh configuration, so what goes out is what CopyResultsTo fills
// in and not the request as it was received.
void GQXLPSoapMessenger::SendConfigurationStatus(const GQXLPJob& job) {
  Log(true) << "SendConfigurationStatus" << std::endl;
  GQXCValidateConfig config;
  job.CopyResultsTo(config);
  GQXCSoap::GQXCgSoapValidateConfig wire;
  ValidateConfigToSoap(config, wire);
  CallManager("GQXLPSoapMessenger::SendConfigurationStatus", [&](GQXLPMProxy& proxy) {
    int unused = 0;
    return proxy.SetConfigurationStatus(wire, unused);
  });
}

// Takes no status from the caller: it reads the current one when called, so a change must be in
// effect before this is called.
void GQXLPSoapMessenger::SendProcessorStatus() {
  Log(true) << "SendProcessorStatus" << std::endl;
  const GQXLCEnums_Status status = WireStatus(GetLPProcessorStatus());
  const std::string id = GQXCSoapText::FromString(InstanceID());
  CallManager("GQXLPSoapMessenger::SendProcessorStatus ", [&](GQXLPMProxy& proxy) {
    int unused = 0;
    return proxy.SetProcessorStatus(status, id, unused);
  });
}

// Only asks for a value. The answer does not come back through this call but later as a
// ChangeSetting request to the processor's own server.
void GQXLPSoapMessenger::SendSettingUpdateRequest(const GQXCSetting& setting) {
  GQXCSoap::GQXCgSoapSetting wire;
  SettingToSoap(setting, wire);
  CallManager("GQXLPSoapMessenger::SendSettingUpdateRequest ", [&](GQXLPMProxy& proxy) {
    int unused = 0;
    return proxy.RequestSettingUpdate(wire, unused);
  });
}

// Does not go through CallManager, so it needs no proxy to the manager.
void GQXLPSoapMessenger::LogEvent(const GQXCDataString& message) { GQXCLogSupport::Log(message); }
