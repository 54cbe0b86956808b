/*
 * Turns calls that arrive on a connection thread into work for the main thread. An operation
 * converts its arguments, binds them to one of the Run functions with MakeFunctionRequest and
 * hands the result to Enqueue, which puts it on the activation queue or drops it when there is
 * none. SOAP_OK therefore means that the request was taken, not that it was carried out. The
 * monitor, the main loop and the services table are looked up when the work runs, and work that
 * finds its object gone does nothing.
 */
#include "folderinputmonitor/GQXFIMSoapService.h"

#include <exception>

#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/thread/GCriticalSectionLock.h"
#include "common/hotfolder/JobFolderData.h"
#include "folderinputmonitor/GQXFIMDumpDebugInfo.h"
#include "folderinputmonitor/GQXFIMMainLoop.h"
#include "folderinputmonitor/GQXFIMMonitorImp.h"
#include "folderinputmonitor/GQXFIMWatchedFolderImp.h"
#include "server/GQXCMainLoop.h"
#include "server/GQXCSupportInfo.h"
#include "soap/convert/GQXCFolderConverters.h"
#include "soap/frame/GQXCCallerAccess.h"
#include "soap/frame/GQXCDumpFolder.h"
#include "soap/frame/GQXCEnumMappers.h"
#include "soap/frame/GQXCServedOperation.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLogRequest.h"
#include "soap/frame/GQXCMethodRequestList.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCSoapText.h"

namespace {

using GQXCSoapText::FromString;
using GQXCSoapText::ToString;

// Takes over the request: without a queue nobody else would free it, so it is deleted here.
void Enqueue(GQXCMethodRequest* request) {
  if (GQXCActivationQueue* queue = GetActivationQueue())
    queue->Enqueue(request);
  else
    delete request;
}

void Enqueue(GQXCOwnedPtr request) {
  if (GQXCActivationQueue* queue = GetActivationQueue()) queue->Enqueue(request);
}

// The queued work with the trace line that opens it.
void EnqueueTraced(const char* trace, GQXCOwnedPtr work) {
  // Line and work travel in one list and so enter the queue in a single step; queued one by one,
  // another connection's request could come between them.
  GQXCMethodRequestList* list = new GQXCMethodRequestList;
  GQXCLogRequest* line = new GQXCLogRequest;
  *line << trace << "\n";
  list->Append(line);
  list->Append(work);
  Enqueue(list);
}


void RunUpdateJobFolders(const GTable<JobFolderData>& folders, bool force) {
  if (GQXFIMMonitorImp* monitor = GetMonitorImp()) monitor->UpdateJobFolders(folders, force);
}

void RunRemoveJobFolders(const GTable<GString>& uids) {
  // Queued work may also run outside the loop's pass (a test's own scheduler), so it holds the
  // process lock itself.
  GCriticalSectionLock hold(GetProcessCriticalSection());
  if (GQXFIMMonitorImp* monitor = GetMonitorImp()) monitor->RemoveJobFolders(uids);
}

// The number is process-wide and needs no monitor. With 10, a polled folder is consulted again
// once more than 10 seconds have passed; a negative number makes every check consult.
void RunFoldersTimeCheck(int seconds) { GQXFIMWatchedFolderImp::SetFoldersTimeCheck(seconds); }

void RunQuit() {
  if (GQXFIMMainLoop* loop = GetFolderInputMonitorLoop()) loop->RequestQuit();
}

void RunUpdateRunningServices(const GQXCRunningServicesWire& services) {
  if (GQXCRunningServices* table = GetRunningServices()) table->Update(services);
}

void RunDumpDebugInfo(const GString& folder, int triState) { DumpFolderInputMonitor(folder, triState); }

}  // namespace

int GQXFIMSoapService::RemoveJobFolders(std::vector<std::string> inJobIDs, int&) {
  return GQXCServed(this, "RemoveJobFolders", [&] {
    GTable<GString> uids;
    for (const std::string& id : inJobIDs) uids.Append(ToString(id));
    Enqueue(MakeFunctionRequest(&RunRemoveJobFolders, uids));
    return SOAP_OK;
  });
}

int GQXFIMSoapService::UpdateJobFolders(std::vector<GQXCSoap::GQXCgSoapJobFolderData> inData, bool inForceChange,
                                        int&) {
  return GQXCServed(this, "UpdateJobFolders", [&] {
    GTable<JobFolderData> folders;
    // All or nothing: the records are converted and checked first and queued as one table, so if
    // the second of three paths is refused, the caller gets the refusal and the first folder is
    // not updated either.
    for (const GQXCSoap::GQXCgSoapJobFolderData& record : inData) {
      JobFolderData data;
      SoapToJobFolderData(record, data);
      // The monitor lists the folder and removes emptied sub-folders from it.
      std::string why;
      if (!data.mPath.IsEmpty() &&
          !GQXCCallerMayUse(data.mPath, kGQXCRead | kGQXCWrite | kGQXCSearch | kGQXCTake, why))
        return GQXCRefusePath(this, "UpdateJobFolders", record.mPath, why);
      folders.Append(data);
    }
    Enqueue(MakeFunctionRequest(&RunUpdateJobFolders, folders, inForceChange));
    return SOAP_OK;
  });
}

int GQXFIMSoapService::FoldersTimeCheck(int inFoldersTimeCheck, int&) {
  return GQXCServed(this, "FoldersTimeCheck", [&] {
    GString trace("GQXCSoap::FolderInputMonitorService::FoldersTimeCheck ");
    trace += GString(inFoldersTimeCheck);
    // The list is built by hand because this trace is a GString made from the number, while
    // EnqueueTraced takes plain characters.
    GQXCMethodRequestList* list = new GQXCMethodRequestList;
    GQXCLogRequest* line = new GQXCLogRequest;
    *line << trace << "\n";
    list->Append(line);
    GQXCOwnedPtr work = MakeFunctionRequest(&RunFoldersTimeCheck, inFoldersTimeCheck);
    list->Append(work);
    Enqueue(list);
    return SOAP_OK;
  });
}

int GQXFIMSoapService::Quit(int&) {
  return GQXCServed(this, "Quit", [&] {
    EnqueueTraced("GQXCSoap::FolderInputMonitorService::Quit", MakeFunctionRequest(&RunQuit));
    return SOAP_OK;
  });
}

int GQXFIMSoapService::UpdateRunningServices(
    std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> inRunningServices, int&) {
  return GQXCServed(this, "UpdateRunningServices", [&] {
    Enqueue(MakeFunctionRequest(&RunUpdateRunningServices, inRunningServices));
    return SOAP_OK;
  });
}

int GQXFIMSoapService::GetSupportInfo(std::string& outSupportInfo) {
  return GQXCServed(this, "GetSupportInfo", [&] {
    // This runs on the connection thread and not through the queue, so the lock is what keeps it
    // apart from other work.
    GCriticalSectionLock hold(GetProcessCriticalSection());
    outSupportInfo = FromString(GQXCGetVersionText());
    return SOAP_OK;
  });
}

// Goes without GQXCServed, lock and queue: setting an enum cannot throw, and the answer does not
// wait for a busy main thread.
int GQXFIMSoapService::Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) {
  outPong = GQXCSoap::eGQXCgSoapControl_Pong;
  return SOAP_OK;
}

int GQXFIMSoapService::DumpDebugInfo(const std::string& inLogFolderPath,
                                     GQXCSoap::GQXCTriState inSetFileLoggingEnabled, int&) {
  return GQXCServed(this, "DumpDebugInfo", [&] {
    // The dump writes into the folder the caller names: it must be a real folder given in full.
    GString folder;
    const int refused = GQXCCheckDumpFolder(this, inLogFolderPath, folder);
    // A refused folder ends the call with the check's own code before anything is queued.
    if (refused != SOAP_OK) return refused;
    Enqueue(MakeFunctionRequest(&RunDumpDebugInfo, folder, SoapToEnumTriState(inSetFileLoggingEnabled)));
    return SOAP_OK;
  });
}
