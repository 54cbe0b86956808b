/*
 * Turns the SOAP calls for the cleaner into requests on the activation queue. An operation
 * typically converts its wire arguments to plain values on the serving thread and binds them to a
 * function, often one of the OnMain functions, which looks up its target object only when it runs.
 * Operations that hand over files or hot folders first check what the caller may do and answer
 * with a refusal instead of queueing. SOAP_OK thus says that the call was taken, not that its work
 * succeeded.
 */
#include "cleaner/GQXCLCleanerService.h"

#include <new>

#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/support/GSupportInfo.h"
#include "base/thread/GCriticalSectionLock.h"
#include "cleaner/GQXCLApplication.h"
#include "cleaner/GQXCLCleaner.h"
#include "cleaner/GQXCLMethodRequest_RunCleaner.h"
#include "cleaner/GQXCLSoapServer.h"
#include "cleaner/GQXCLUpdateNotification.h"
#include "common/hotfolder/GQXCCleanHotFolderData.h"
#include "common/hotfolder/GQXCHotFolderStatus.h"
#include "common/settings/GQXCAppUpdateSettings.h"
#include "common/settings/GQXCCleanUpData.h"
#include "common/settings/GQXCSmtpSettings.h"
#include "server/GQXCDumpPrinters.h"
#include "server/GQXCDumpStream.h"
#include "server/GQXCMainLoop.h"
#include "server/GQXCSupportInfo.h"
#include "soap/convert/GQXCCallerPaths.h"
#include "soap/convert/GQXCFolderConverters.h"
#include "soap/convert/GQXCSettingsConverters.h"
#include "soap/convert/GQXCValueConverters.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCCallerAccess.h"
#include "soap/frame/GQXCDumpFolder.h"
#include "soap/frame/GQXCEnumMappers.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLogRequest.h"
#include "soap/frame/GQXCMethodRequestList.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCSoapText.h"

namespace {

void Enqueue(GQXCOwnedPtr request) {
  // Without a queue the request is not queued, and the calling operation still answers SOAP_OK.
  if (GQXCActivationQueue* queue = GetActivationQueue()) queue->Enqueue(request);
}

GQXCLogRequest* TraceLine(const GString& text) {
  // The nothrow form yields null when memory is short, so the caller gets null instead of an
  // exception in the middle of a SOAP call.
  GQXCLogRequest* line = new (std::nothrow) GQXCLogRequest;
  if (line != nullptr) *line << text << "\n";
  return line;
}

// The operation's trace line and its work, queued as one request.
void EnqueueTraced(const GString& trace, GQXCOwnedPtr work) {
  // The list keeps the trace line ahead of its work. If it cannot be allocated, the work is not
  // queued either.
  GQXCMethodRequestList* list = new (std::nothrow) GQXCMethodRequestList;
  if (list == nullptr) return;
  list->Append(TraceLine(trace));
  list->Append(work);
  Enqueue(GQXCOwnedPtr(list));
}

GString DumpText(GQXCDumpStream& out) { return out.GetText(); }

// The main-thread ends of the operations; the cleaner may be gone at the end of the process.
void SetCleanUpDataOnMain(const GQXCCleanUpData& data) {
  // The pointer is fetched when the request runs, not when it is queued, because SetCleaner may
  // have replaced or deleted the cleaner in between.
  if (GQXCLCleaner* cleaner = GetCleaner()) cleaner->SetCleanUpData(data);
}
void AddCleanHotFolderDataOnMain(const GQXCCleanHotFolderData& data) {
  if (GQXCLCleaner* cleaner = GetCleaner()) cleaner->AddCleanHotFolderData(data);
}
void UpdateHotFolderStatusOnMain(const GQXCHotFolderStatus& status) {
  if (GQXCLCleaner* cleaner = GetCleaner()) cleaner->UpdateHotFolderStatus(status);
}
void QuitOnMain() {
  if (GQXCLApplication* application = GetCleanerApplication()) application->RequestQuit();
}
void UpdateRunningServicesOnMain(const GQXCRunningServicesWire& services) {
  if (GQXCRunningServices* table = GetRunningServices()) table->Update(services);
}
// Gives the dump the plain function form that DumpDebugInfo passes on as a pointer.
void DumpOnMain(const GString& folder, int triState) { GQXCLDumpDebugInfo(folder, triState); }

}  // namespace

int GQXCLCleanerService::NotifyChangedCleanerSettings(const GQXCSoap::GQXCgSoapCleanUpData& inData, int&) {
  GQXCCleanUpData data;
  SoapToCleanUpData(inData, data);
  GQXCDumpStream trace;
  trace << "GQXCSoap::CleanerService::NotifyChangedCleanerSettings";
  GQXCDumpPrinters::WriteCleanUpData(trace, data);
  // The request only stores the new rules; it starts no clean pass. They apply from the next
  // recorded file or full pass on.
  EnqueueTraced(DumpText(trace), MakeFunctionRequest(&SetCleanUpDataOnMain, data));
  return SOAP_OK;
}

int GQXCLCleanerService::AddCleanHotFolderData(const GQXCSoap::GQXCgSoapCleanHotFolderData& inData, int&) {
  GQXCCleanHotFolderData data;
  SoapToCleanHotFolderData(inData, data);
  std::string path, why;
  // The check has to come before queueing, because the queued function makes no check of the
  // caller. On refusal, path and why go into the answer and nothing is recorded.
  if (!GQXCCallerMayCleanData(data, path, why)) return GQXCRefusePath(this, "AddCleanHotFolderData", path, why);
  GQXCDumpStream trace;
  trace << "GQXCSoap::CleanerService::AddCleanHotFolderData";
  GQXCDumpPrinters::WriteCleanHotFolderFolders(trace, data);
  EnqueueTraced(DumpText(trace), MakeFunctionRequest(&AddCleanHotFolderDataOnMain, data));
  return SOAP_OK;
}

int GQXCLCleanerService::UpdateHotFolder(const GQXCSoap::GQXCgSoapHotFolderStatus& inStatus, int&) {
  GQXCHotFolderStatus status;
  SoapToHotFolderStatus(inStatus, status);
  std::string path, why;
  // The check does not look at whether the status is enabled, so a call that would only remove a
  // hot folder has to pass it too.
  if (!GQXCCallerMayCleanFolders(status, path, why)) return GQXCRefusePath(this, "UpdateHotFolder", path, why);
  GString trace("GQXCSoap::CleanerService::UpdateHotFolder ");
  trace += status.GetHotFolderID();
  EnqueueTraced(trace, MakeFunctionRequest(&UpdateHotFolderStatusOnMain, status));
  return SOAP_OK;
}

int GQXCLCleanerService::SetHotFolders(std::vector<GQXCSoap::GQXCgSoapHotFolderStatus> inStatus, int&) {
  // All statuses are checked before any is queued: if the third of three is refused, the first two
  // are not applied either.
  for (const GQXCSoap::GQXCgSoapHotFolderStatus& wire : inStatus) {
    GQXCHotFolderStatus status;
    SoapToHotFolderStatus(wire, status);
    std::string path, why;
    if (!GQXCCallerMayCleanFolders(status, path, why)) return GQXCRefusePath(this, "SetHotFolders", path, why);
  }
  // One list holds the whole call. For two hot folders it gets a trace line and an update for
  // each, then the clean run.
  GQXCMethodRequestList* list = new (std::nothrow) GQXCMethodRequestList;
  if (list == nullptr) return SOAP_OK;
  for (const GQXCSoap::GQXCgSoapHotFolderStatus& wire : inStatus) {
    GQXCHotFolderStatus status;
    SoapToHotFolderStatus(wire, status);
    list->Append(TraceLine(GString("GQXCSoap::CleanerService::SetHotFolders")));
    // Each update adds or removes one status by its id. A hot folder stored earlier but not named
    // in this call keeps its status.
    GQXCOwnedPtr step = MakeFunctionRequest(&UpdateHotFolderStatusOnMain, status);
    list->Append(step);
  }
  // The run must follow the updates, since a full pass empties the records of folders that no
  // known hot folder names. An empty argument still queues a run.
  list->Append(new (std::nothrow) GQXCLMethodRequest_RunCleaner);
  Enqueue(GQXCOwnedPtr(list));
  return SOAP_OK;
}

int GQXCLCleanerService::Quit(int&) {
  // Going through the queue makes the quit request run on the main thread, and the caller gets its
  // answer without waiting for the process to end.
  EnqueueTraced(GString("GQXCSoap::CleanerService::Quit"), MakeFunctionRequest(&QuitOnMain));
  return SOAP_OK;
}

int GQXCLCleanerService::ChangeUpdateSettings(const GQXCSoap::GQXCgSoapAppUpdateSettings& inSettings, int&) {
  GQXCAppUpdateSettings settings;
  SoapToAppUpdateSettings(inSettings, settings);
  GQXCDumpStream trace;
  trace << "GQXCSoap::CleanerService::ChangeUpdateSettings";
  GQXCDumpPrinters::WriteAppUpdateSettings(trace, settings);
  EnqueueTraced(DumpText(trace), MakeFunctionRequest(&GQXCLApplyUpdateSettings, settings));
  return SOAP_OK;
}

int GQXCLCleanerService::UpdateRunningServices(
    std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> inRunningServices, int&) {
  // The wire entries are bound as they came; the running services table takes them in that form.
  Enqueue(MakeFunctionRequest(&UpdateRunningServicesOnMain, inRunningServices));
  return SOAP_OK;
}

int GQXCLCleanerService::ChangeSmtpSettings(const GQXCSoap::GQXCgSoapSmtpSettings& inSettings, int&) {
  GQXCSmtpSettings settings;
  SoapToSmtpSettings(inSettings, settings);
  // Queued without a trace line, so the mail settings are not written to the trace from here. The
  // address and language operations below do the same.
  Enqueue(MakeFunctionRequest(&GQXCLSoapServer::ChangeSmtpSettings, settings));
  return SOAP_OK;
}

int GQXCLCleanerService::ChangeUpdateEmail(const std::string& inAddress, int&) {
  Enqueue(MakeFunctionRequest(&GQXCLSoapServer::ChangeUpdateEmail, SoapStringToGString(inAddress)));
  return SOAP_OK;
}

int GQXCLCleanerService::ChangeFromEmail(const std::string& inAddress, int&) {
  Enqueue(MakeFunctionRequest(&GQXCLSoapServer::ChangeFromEmail, SoapStringToGString(inAddress)));
  return SOAP_OK;
}

int GQXCLCleanerService::ChangeLastCheckDate(const struct tm& inLastCheck, const struct tm& inLastNotification,
                                             const struct tm& inFirstAttempt, int&) {
  // The three times are converted before queueing, as the arguments are references that belong to
  // this call.
  EnqueueTraced(GString("GQXCSoap::CleanerService::ChangeLastCheckDate"),
                MakeFunctionRequest(&GQXCLApplyLastCheckDates, SoapToDateTime(inLastCheck),
                                    SoapToDateTime(inLastNotification), SoapToDateTime(inFirstAttempt)));
  return SOAP_OK;
}

int GQXCLCleanerService::ChangeLanguage(const std::string& inLanguage, int&) {
  Enqueue(MakeFunctionRequest(&GQXCLSoapServer::ChangeLanguage, SoapStringToGString(inLanguage)));
  return SOAP_OK;
}

int GQXCLCleanerService::GetSupportInfo(std::string& outSupportInfo) {
  // Held until the method returns, so fetching the support object and building its report happen
  // under one hold of the lock.
  GCriticalSectionLock hold(GetProcessCriticalSection());
  GString text;
  if (GSupportInfo* info = GSupportInfo::GetInstance()) {
    info->GetReport(text, false);
  } else {
    // With no support object the caller still gets the version text instead of an empty answer.
    text = GQXCGetVersionText();
  }
  outSupportInfo = GQXCSoapText::FromString(text);
  return SOAP_OK;
}

int GQXCLCleanerService::Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) {
  // Needs neither the lock nor the queue, so it answers even while the main thread is busy with a
  // long clean pass.
  outPong = GQXCSoap::eGQXCgSoapControl_Pong;
  return SOAP_OK;
}

int GQXCLCleanerService::DumpDebugInfo(const std::string& inLogFolderPath,
                                       GQXCSoap::GQXCTriState inSetFileLoggingEnabled, int&) {
  // The result is whatever GQXCQueueDump returns. It gets this service object, the folder path as
  // received and the function to run on the main thread.
  return GQXCQueueDump(this, inLogFolderPath, inSetFileLoggingEnabled, &DumpOnMain);
}
