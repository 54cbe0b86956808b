/*
 * Answers the requests that reach the processor over SOAP, converting between wire types and
 * internal types on the way in and out. Process and ValidateConfig put work straight into the job
 * handler and wake the main thread, and the status and abort calls also talk to the handler
 * directly. Reinitialising, the temporary folder, quitting and the running services table go
 * through the activation queue as function requests. Jobs, configurations and settings that carry
 * paths pass a caller check before they are used. The handler, interface, messenger and queue are
 * process-wide globals, looked up at the time of use.
 */
#include "libprocessor/GQXLPLibProcessorService.h"

#include <new>
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/path/GPathName.h"
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCValidateConfig.h"
#include "common/settings/GQXCSetting.h"
#include "libprocessor/GQXLPDumpDebugInfo.h"
#include "libprocessor/GQXLPSoapMessenger.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/job/GQXLPJob.h"
#include "processing/job/GQXLPJobHandler.h"
#include "processing/messenger/GQXLPLayerHooks.h"
#include "processing/messenger/GQXLPProgress.h"
#include "processing/messenger/GQXLPStatus.h"
#include "server/GQXCSupportInfo.h"
#include "soap/convert/GQXCCallerPaths.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/convert/GQXCJobInfoConverters.h"
#include "soap/convert/GQXCProcessorConverters.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCCallerAccess.h"
#include "soap/frame/GQXCDumpFolder.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXCServerSocket.h"
#include "soap/frame/GQXCMethodRequestList.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCSoapText.h"

namespace {

using GQXCSoap::GQXLCEnums_Status;

GQXCDebugStream& Log(bool withTime) { return GQXCDebugStream::Get() << GQXLPSoapMessenger::GetLogPrefix(withTime); }

// Without a queue the request is dropped, and the operation still answers SOAP_OK.
void Enqueue(GQXCOwnedPtr request) {
  if (GQXCActivationQueue* queue = GetActivationQueue()) queue->Enqueue(request);
}

// LPStatusToSoap does the translation; the cast only gives its result the generated enum type.
GQXLCEnums_Status WireStatus(int32_t status) { return static_cast<GQXLCEnums_Status>(LPStatusToSoap(status)); }

// A missing handler counts as unable to accept. Process and ValidateConfig rely on this when they
// use GetLPJobHandler() without a null check after a true answer.
bool CanAccept() {
  GQXLPJobHandler* handler = GetLPJobHandler();
  return handler != nullptr && handler->CanAccept();
}

// Run from the queue, this emits the signal that sets the flag in GQXLPSignalReceiver, which the
// main loop asks for.
void RaiseQuit() { GQXLPEmitQuitSignal(); }

// Finalises the library if it is up and then initialises it again with the temporary folder the
// interface already holds. A finalise that throws a GException is only logged, so the new
// initialisation is still tried.
void ReinitialiseOnMainThread() {
  Log(false) << ": ReinitialiseProcessor" << std::endl;
  GQXLPInterface* lpInterface = GetLPInterface();
  if (lpInterface == nullptr) return;
  if (GetLPProcessorStatus() != GQXLCEnums::kNotInitialised) {
    try {
      lpInterface->FinaliseProcessor();
    } catch (const GException& exception) {
      Log(false) << ": SOAP_ReinitialiseProcessor error: " << exception << std::endl;
    }
  }
  const int32_t code = lpInterface->InitialiseProcessor(lpInterface->GetTempPath(), GPathName());
  // Only codes above 2000 are reported as a failure here: 2001 is logged and passed to the
  // messenger, 2000 is not.
  if (code > 2000) {
    GQXCDebugStream::Get() << "GSOAP_ReinitialiseProcessor Failed to reinitialise library: " << code << std::endl;
    if (GQXLPMessenger* messenger = GetLPMessenger()) messenger->LogLibraryEvent(code);
  }
}

void LogTempFolder(const GPathName& folder) {
  Log(false) << "GQXCSoap::LibProcessorService::ChangeSetting tempfolder to " << folder << std::endl;
}

void InitialiseWithTempFolder(const GPathName& folder) {
  if (GQXLPInterface* lpInterface = GetLPInterface()) lpInterface->InitialiseProcessor(folder, GPathName());
}

void ApplyRunningServices(const GQXCRunningServicesWire& services) {
  if (GQXCRunningServices* table = GetRunningServices()) table->Update(services);
}

}  // namespace

// The path check comes before anything is done with the job, and a refused path leaves through
// GQXCRefusePath without a status. After that the answer starts as rejected and changes only once
// the handler has really taken the job.
int GQXLPLibProcessorService::Process(const GQXCSoap::GQXCgSoapJobInfo& inJobInfo, GQXLCEnums_Status& outResult) {
  GQXCJobInfo job;
  SoapToJobInfo(inJobInfo, job);
  std::string path, why;
  if (!GQXCCallerMayUseJob(job, path, why)) return GQXCRefusePath(this, "Process", path, why);
  int32_t status = GQXLCEnums::kRejected;
  // A manager that gave up waiting (this process was stopped or starved) has sent the job
  // elsewhere: taking it now would run it twice.
  if (GQXCServerSocket::IsPeerGone(this->socket)) {
    Log(false) << ": job " << job.GetJobID() << " came from a caller that no longer waits; not taken" << std::endl;
    outResult = WireStatus(status);
    return SOAP_OK;
  }
  // AddJob has the last word: a job it refuses is answered as rejected even though CanAccept was
  // true a moment before. CanAccept has to stand first, since it also covers a missing handler.
  if (CanAccept() && GetLPJobHandler()->AddJob(GQXLPJob(job))) {
    status = GQXLCEnums::kReceived;
    // The job runs on the main thread, which sleeps until there is work.
    GQXCScheduler::WakeMainThread();
  }
  Log(false) << (status == GQXLCEnums::kReceived ? ": Received job " : ": Rejected job ") << job.GetJobID()
             << std::endl;
  outResult = WireStatus(status);
  return SOAP_OK;
}

// A configuration check travels as a job: it is converted to a GQXLPJob and put into the same
// handler, to be run on the main thread. The answer therefore carries no findings;
// SendConfigurationStatus in the messenger is what sends those back.
int GQXLPLibProcessorService::ValidateConfig(const GQXCSoap::GQXCgSoapValidateConfig& inJobInfo,
                                             GQXLCEnums_Status& outResult) {
  GQXCValidateConfig config;
  ValidateConfigFromSoap(inJobInfo, config);
  // The check reads the profile, action lists, layout and fonts the configuration names.
  std::string path, why;
  if (!GQXCCallerMayUseProcessFolders(config.mJobInfo.GetProcessData(), path, why))
    return GQXCRefusePath(this, "ValidateConfig", path, why);
  if (!CanAccept()) {
    GQXCDebugStream::Get() << "eRejected." << std::endl;
    outResult = WireStatus(GQXLCEnums::kRejected);
    return SOAP_OK;
  }
  const GQXLPJob job = GQXLPJob::FromValidateConfig(config);
  GetLPJobHandler()->AddJob(job);
  GQXCScheduler::WakeMainThread();
  GQXCDebugStream::Get() << "eReceived job " << job.GetJobID() << std::endl;
  outResult = WireStatus(GQXLCEnums::kReceived);
  return SOAP_OK;
}

int GQXLPLibProcessorService::ProcStatusRequest(GQXLCEnums_Status& outStatus) {
  int32_t status = GetLPProcessorStatus();
  GQXLPJobHandler* handler = GetLPJobHandler();
  // Between the acceptance of a job and its start the library is still idle. Reporting received
  // for that gap keeps a caller that asks right after Process from taking the processor for free.
  if (status == GQXLCEnums::kIdle && handler != nullptr && handler->HasJobs()) status = GQXLCEnums::kReceived;
  Log(false) << ": answering " << LPStatusText(status) << "." << std::endl;
  outStatus = WireStatus(status);
  return SOAP_OK;
}

// Only the fraction has an effect; the interval and the instance id just go to the debug stream.
int GQXLPLibProcessorService::ProgressUpdate(const GQXCSoap::GQXCgSoapProgressUpdateInfo& inInfo, int&) {
  GQXCDebugStream::Get() << " interval " << inInfo.mTimeInterval << " fraction " << inInfo.mProgressFraction
                         << " for " << inInfo.mInstanceID << std::endl;
  GQXLPSetProgressFraction(inInfo.mProgressFraction);
  return SOAP_OK;
}

// Goes to the handler directly and not through the queue, because queued requests wait until the
// running job is over and an abort would come too late.
int GQXLPLibProcessorService::AbortJob(unsigned int inID, int&) {
  if (GQXLPJobHandler* handler = GetLPJobHandler()) handler->AbortJob(static_cast<int32_t>(inID));
  return SOAP_OK;
}

// The abort comes first for the same reason: the quit request is not run while a job runs, so a
// long job would otherwise hold it back.
int GQXLPLibProcessorService::Quit(int&) {
  if (GQXLPJobHandler* handler = GetLPJobHandler()) handler->AbortJob(0);
  Enqueue(MakeFunctionRequest(&RaiseQuit));
  return SOAP_OK;
}

// The answer only confirms the request. Whether the library came up again shows in the log and in
// later status answers.
int GQXLPLibProcessorService::ReinitialiseProcessor(int&) {
  Enqueue(MakeFunctionRequest(&ReinitialiseOnMainThread));
  return SOAP_OK;
}

int GQXLPLibProcessorService::ChangeSetting(const GQXCSoap::GQXCgSoapSetting& inSetting, int&) {
  GQXCSetting setting;
  SoapToSetting(inSetting, setting);
  // Other settings are acknowledged and dropped, before the path check and without an error to the
  // caller.
  if (setting.mSetting != GQXCSetting::kTempFolder) return SOAP_OK;
  std::string path, why;
  if (!GQXCCallerMayUseSetting(setting, path, why)) return GQXCRefusePath(this, "ChangeSetting", path, why);
  // The two requests go into the queue as a single entry, log line first, so no request from
  // another connection can be queued between them.
  GQXCMethodRequestList* list = new (std::nothrow) GQXCMethodRequestList;
  if (list == nullptr) return SOAP_OK;
  GQXCOwnedPtr logLine = MakeFunctionRequest(&LogTempFolder, setting.mPathName);
  GQXCOwnedPtr initialise = MakeFunctionRequest(&InitialiseWithTempFolder, setting.mPathName);
  list->Append(logLine);
  list->Append(initialise);
  // Enqueue takes over the list, so it must not be touched afterwards; without a queue it still
  // belongs to this method and is deleted here.
  if (GQXCActivationQueue* queue = GetActivationQueue())
    queue->Enqueue(list);
  else
    delete list;
  return SOAP_OK;
}

int GQXLPLibProcessorService::UpdateRunningServices(
    std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> inRunningServices, int&) {
  // The call returns before ApplyRunningServices has run, so the answer does not mean that the
  // table is already up to date.
  Enqueue(MakeFunctionRequest(&ApplyRunningServices, inRunningServices));
  return SOAP_OK;
}

int GQXLPLibProcessorService::GetSupportInfo(std::string& outSupportInfo) {
  outSupportInfo = GQXCSoapText::FromString(GQXCGetVersionText());
  return SOAP_OK;
}

// Touches neither the handler nor the library, so it answers even before the library is
// initialised and says nothing about its state.
int GQXLPLibProcessorService::Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) {
  outPong = GQXCSoap::eGQXCgSoapControl_Pong;
  return SOAP_OK;
}

// Passes GQXLPDumpDebugInfo as the function to run later; the helper's return code becomes the
// answer of this call.
int GQXLPLibProcessorService::DumpDebugInfo(const std::string& inLogFolderPath,
                                            GQXCSoap::GQXCTriState inSetFileLoggingEnabled, int&) {
  return GQXCQueueDumpIntoExistingFolder(this, inLogFolderPath, inSetFileLoggingEnabled, &GQXLPDumpDebugInfo);
}
