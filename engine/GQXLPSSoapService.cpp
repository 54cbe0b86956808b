// The served operations of GQXLPS: each converts its arguments and queues the work for the main
// thread, where the messenger and the job manager receive it as signals.
#include "engine/GQXLPSSoapService.h"

#include <exception>
#include <string>

#include "base/error/GException.h"
#include "base/string/GString.h"
#include "common/job/GQXCJobStatus.h"
#include "common/settings/GQXCSetting.h"
#include "engine/GQXCEnums.h"
#include "engine/GQXESignalRequest.h"
#include "engine/GQXLPSMessenger.h"
#include "engine/GQXEServedOperation.h"
#include "soap/convert/GQXCCallerPaths.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/convert/GQXCProcessorConverters.h"
#include "soap/frame/GQXCCallerAccess.h"
#include "soap/frame/GQXCDumpFolder.h"
#include "soap/frame/GQXCEnumMappers.h"
#include "soap/frame/GQXCFunctionRequest.h"

// A count of zero or less is answered with SOAP_OK but queues nothing, so no eQXM_FreeSlotCount
// signal from here carries such a count.
int GQXLPSSoapService::SetFreeSlotCount(int inNbFreeSlots, int&) {
  return GQXCServed(this, "SetFreeSlotCount", [&] {
    if (inNbFreeSlots > 0)
      GQXEEnqueue(new GQXESignalRequest<int32_t>(GQXCEnums::eQXM_FreeSlotCount, inNbFreeSlots,
                                                 "GQXCSoap::LibProcessSchedulerService::SetFreeSlotCount"));
    return SOAP_OK;
  });
}

// The status is converted first because the path check works on the converted mStatusInfo. The
// check must stay ahead of the queueing: a refused status returns its fault to the caller and
// never becomes a signal.
int GQXLPSSoapService::SetStatusUpdate(const GQXCSoap::GQXCgSoapJobStatus& inJobStatus, int&) {
  return GQXCServed(this, "SetStatusUpdate", [&] {
    GQXCJobStatus status;
    SoapToJobStatus(inJobStatus, status);
    std::string path, why;
    if (!GQXCCallerMayUseJobStatus(status.mStatusInfo, path, why))
      return GQXCRefusePath(this, "SetStatusUpdate", path, why);
    GQXEEnqueue(new GQXESignalRequest<GQXCJobStatus>(GQXCEnums::eQXM_JobStatus, status,
                                                     "GQXCSoap::LibProcessSchedulerService::SetStatusUpdate"));
    return SOAP_OK;
  });
}

// Requests for settings other than the temp folder are answered with SOAP_OK and have no further
// effect.
int GQXLPSSoapService::RequestSettingUpdate(const GQXCSoap::GQXCgSoapSetting& inSetting, int&) {
  return GQXCServed(this, "RequestSettingUpdate", [&] {
    GQXCSetting setting;
    SoapToSetting(inSetting, setting);
    // The engine's own temp folder answers; the path of the request is never used.
    if (setting.mSetting == GQXCSetting::kTempFolder)
      GQXEEnqueue(new GQXESignalRequest<GEmptyMessage>(GQXCEnums::eQXM_E_SendTempFolder, false,
                                                       "GQXCSoap::LibProcessSchedulerService::RequestSettingUpdate"));
    return SOAP_OK;
  });
}

int GQXLPSSoapService::DumpDebugInfo(const std::string& inLogFolderPath, GQXCSoap::GQXCTriState inSetFileLoggingEnabled,
                                     int&) {
  // The dump runs later on the main thread, so SOAP_OK means that it was queued, not that its
  // files were written. A refusal of the folder goes back to the caller as it is, with nothing
  // queued.
  return GQXCServed(this, "DumpDebugInfo", [&] {
    GString folder;
    const int refused = GQXCCheckDumpFolder(this, inLogFolderPath, folder);
    if (refused != SOAP_OK) return refused;
    // Passes on the folder that the check filled in, not the caller's text.
    GQXEEnqueue(MakeFunctionRequest(&GQXLPSDumpDebugInfo, folder, SoapToEnumTriState(inSetFileLoggingEnabled)));
    return SOAP_OK;
  });
}

// Answers directly, without the queue, so a pong tells that the service responds and nothing about
// how busy the main thread is.
int GQXLPSSoapService::Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) {
  outPong = GQXCSoap::eGQXCgSoapControl_Pong;
  return SOAP_OK;
}
