#include "engine/GQXLPSSoapCalls.h"

#include <cerrno>
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/holder/GAutoPtr.h"
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCProgressUpdateInfo.h"
#include "common/settings/GQXCSetting.h"
#include "soap/convert/GQXCJobInfoConverters.h"
#include "soap/convert/GQXCProcessorConverters.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXLPMProxy.h"

namespace {

GAutoPtr<GQXLPMProxy> Proxy() {
  GQXCProxyManager* proxies = GetProxyManager();
  return proxies != nullptr ? proxies->GetLibProcessManagerProxy() : GAutoPtr<GQXLPMProxy>();
}

bool Succeeded(GQXLPMProxy* proxy, const char* call, int result) {
  if (result == SOAP_OK) return true;
  GQXCDebugStream::Get() << "GQXLPSSoapCalls::" << call << " failed: " << GQXCSoapText::FaultText(proxy)
                         << std::endl;
  return false;
}

}  // namespace

void GQXLPSSoapCalls::SendGetFreeProcessorIDs(GTable<GBuffer>& outIDs) {
  outIDs.RemoveAll();
  GAutoPtr<GQXLPMProxy> proxy = Proxy();
  if (proxy.Get() == nullptr) return;
  std::vector<std::string> answer;
  if (!Succeeded(proxy.Get(), "SendGetFreeProcessorIDs", proxy->GetFreeProcessorIDs(answer))) return;
  for (const std::string& id : answer) outIDs.Append(GQXCSoapText::ToName(id));
}

GQXLPSSoapCalls::JobSend GQXLPSSoapCalls::SendJobToProcess(const GQXCJobInfo& job, const GBuffer& processorID) {
  GAutoPtr<GQXLPMProxy> proxy = Proxy();
  if (proxy.Get() == nullptr) return JobSend::kRefused;
  GQXCSoap::GQXCgSoapJobInfo wire;
  JobInfoToSoap(job, wire);
  GQXCSoap::GQXLCEnums_Status status = GQXCSoap::eGQXLCEnums_Status_CommunicationsError;
  const int result = proxy->SendJobToProcess(wire, GQXCSoapText::FromName(processorID), status);
  if (!Succeeded(proxy.Get(), "SendJobToProcess", result)) {
    // A manager that could not be reached at all passed nothing on; one that broke off later (it
    // ended while the processor answered it) may have passed the job on.
    return proxy->errnum == ECONNREFUSED ? JobSend::kRefused : JobSend::kUnknown;
  }
  GQXCDebugStream::Get() << "GQXLPSSoapCalls::SendJobToProcess: job " << job.GetJobID() << " to "
                         << processorID << " answered " << static_cast<int>(status)
                         << std::endl;
  // Only a processor that took the job runs it and reports its end. One that refused it (busy after
  // all, between the question for free processors and this send) never will: the job must wait
  // for the next free slot rather than stay in process for good. A manager that lost its call to
  // the processor cannot tell whether the processor took the job.
  if (status == GQXCSoap::eGQXLCEnums_Status_Received) return JobSend::kTaken;
  if (status == GQXCSoap::eGQXLCEnums_Status_NoResponse || status == GQXCSoap::eGQXLCEnums_Status_CommunicationsError)
    return JobSend::kUnknown;
  return JobSend::kRefused;
}

void GQXLPSSoapCalls::SendAbortJob(const GBuffer& processorID, uint32_t jobID) {
  GAutoPtr<GQXLPMProxy> proxy = Proxy();
  if (proxy.Get() == nullptr) return;
  int ignored = 0;
  Succeeded(proxy.Get(), "SendAbortJob", proxy->AbortJob(GQXCSoapText::FromName(processorID), jobID, ignored));
}

bool GQXLPSSoapCalls::SendProgressInterval(const GQXCProgressUpdateInfo& info) {
  GAutoPtr<GQXLPMProxy> proxy = Proxy();
  if (proxy.Get() == nullptr) return false;
  GQXCSoap::GQXCgSoapProgressUpdateInfo wire;
  ProgressUpdateInfoToSoap(info, wire);
  int ignored = 0;
  return Succeeded(proxy.Get(), "SendProgressInterval", proxy->SetProgressInterval(wire, ignored));
}

bool GQXLPSSoapCalls::SendSettingChanged(const GQXCSetting& setting) {
  GAutoPtr<GQXLPMProxy> proxy = Proxy();
  if (proxy.Get() == nullptr) return false;
  GQXCSoap::GQXCgSoapSetting wire;
  SettingToSoap(setting, wire);
  int ignored = 0;
  return Succeeded(proxy.Get(), "SendSettingChanged", proxy->ChangeSetting(wire, ignored));
}
