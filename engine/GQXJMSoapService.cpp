// The served operations of GQXJM, which the monitors call: each queues its work for the main
// thread, where the job manager does it, and answers at once.
#include "engine/GQXJMSoapService.h"

#include <string>
#include <vector>

#include "base/string/GBuffer.h"
#include "common/job/GQXCProgressUpdateInfo.h"
#include "engine/GQXCEnums.h"
#include "engine/GQXESignalRequest.h"
#include "engine/GQXEServedOperation.h"
#include "engine/GQXJMInterface.h"
#include "soap/frame/GQXCCallerAccess.h"
#include "soap/frame/GQXCDumpFolder.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCLogRequest.h"
#include "soap/frame/GQXCMethodRequestList.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXCgSoapConnection.h"

namespace {

// The job manager is looked up when the request runs: it is made after the servers start.
void RunRegister(uint32_t fraction, uint32_t interval, const GBuffer& view, long user) {
  // With no job manager at that moment the request does nothing, and the monitor, already answered
  // with SOAP_OK, is not told.
  if (GQXJMInterface* manager = GetJobManager()) manager->RegisterProgressView(fraction, interval, view, user);
}

void RunUnregister(const GBuffer& view) {
  if (GQXJMInterface* manager = GetJobManager()) manager->UnregisterProgressView(view);
}

void RunSetPaused(bool paused) {
  if (GQXJMInterface* manager = GetJobManager()) manager->SetPaused(paused);
}

// Returns a plain pointer that this function does not free; both callers append it first, ahead of
// the requests that do the work.
GQXCMethodRequest* Traced(const char* trace) {
  GQXCLogRequest* line = new GQXCLogRequest;
  *line << trace << "\n";
  return line;
}

}  // namespace

// The unnamed result parameter is never written here, nor in the other queued operations: the
// return code is the only answer, and SOAP_OK means queued, not done.
int GQXJMSoapService::RegisterJobProgressView(unsigned int inUpdateFraction, unsigned int inUpdateTime,
                                              const std::string& inInstanceID, int&) {
  return GQXCServed(this, "RegisterJobProgressView", [&] {
    // The caller's user is read here, while the call is being served, and travels with the
    // request, because RunRegister runs later on the main thread, outside this call.
    GQXEEnqueue(MakeFunctionRequest(&RunRegister, static_cast<uint32_t>(inUpdateFraction),
                                    static_cast<uint32_t>(inUpdateTime), GQXCSoapText::ToName(inInstanceID),
                                    GQXCgSoapConnection::GetCallerUser()));
    return SOAP_OK;
  });
}

int GQXJMSoapService::UnregisterJobProgressView(const std::string& inInstanceID, int&) {
  return GQXCServed(this, "UnregisterJobProgressView", [&] {
    // Converted once, so that the progress signal and RunUnregister name the same view.
    const GBuffer view = GQXCSoapText::ToName(inInstanceID);
    GQXCMethodRequestList* list = new GQXCMethodRequestList;
    list->Append(Traced("GQXCSoap::JobManagerService::UnregisterJobProgressView"));
    // The processors stop reporting progress for the view whether or not it was registered.
    list->Append(new GQXESignalRequest<GQXCProgressUpdateInfo>(GQXCEnums::eQXM_ProgressInterval,
                                                               GQXCProgressUpdateInfo(-1.0, 0, view)));
    GQXCOwnedPtr work = MakeFunctionRequest(&RunUnregister, view);
    list->Append(work);
    GQXEEnqueue(list);
    return SOAP_OK;
  });
}

int GQXJMSoapService::StopJob(std::vector<unsigned int> inIDs, int&) {
  return GQXCServed(this, "StopJob", [&] {
    GQXCMethodRequestList* list = new GQXCMethodRequestList;
    list->Append(Traced("GQXCSoap::JobManagerService::StopJob"));
    // Each id gets its own abort signal, unchecked and with duplicates kept: 4, 4, 9 queues the
    // trace line and three signals. An empty vector queues the trace line alone and still answers
    // SOAP_OK.
    for (unsigned int id : inIDs) list->Append(new GQXESignalRequest<uint32_t>(GQXCEnums::eQXM_AbortJob, id));
    GQXEEnqueue(list);
    return SOAP_OK;
  });
}

int GQXJMSoapService::PauseJobs(int&) {
  return GQXCServed(this, "PauseJobs", [&] {
    GQXEEnqueueTraced("GQXCSoap::JobManagerService::PauseJobs", MakeFunctionRequest(&RunSetPaused, true).Release());
    return SOAP_OK;
  });
}

int GQXJMSoapService::ResumeJobs(int&) {
  return GQXCServed(this, "ResumeJobs", [&] {
    GQXEEnqueueTraced("GQXCSoap::JobManagerService::ResumeJobs", MakeFunctionRequest(&RunSetPaused, false).Release());
    return SOAP_OK;
  });
}

// The tri-state for file logging is accepted but ignored; only the folder reaches the dump.
int GQXJMSoapService::DumpDebugInfo(const std::string& inLogFolderPath, GQXCSoap::GQXCTriState, int&) {
  return GQXCServed(this, "DumpDebugInfo", [&] {
    GString folder;
    // The path is checked before anything is queued: a refusal goes back to the caller as the
    // return code and no dump is made. The request gets the folder filled in by the check, not the
    // caller's raw text.
    const int refused = GQXCCheckDumpFolder(this, inLogFolderPath, folder);
    if (refused != SOAP_OK) return refused;
    GQXEEnqueue(MakeFunctionRequest(&GQXJMDumpDebugInfo, folder));
    return SOAP_OK;
  });
}

// Answers directly, with no request queued, so a pong shows that the service responds but not that
// the main thread is running or that a job manager exists.
int GQXJMSoapService::Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) {
  outPong = GQXCSoap::eGQXCgSoapControl_Pong;
  return SOAP_OK;
}
