/*
 * Takes the server's SOAP callbacks and turns each into a queued call of a GQXMTSOAPTool method. A
 * handler converts the SOAP types into the program's own, wraps the tool method and its arguments
 * into a request, and passes that to the activation queue. The tool's work is not called directly
 * here, so SOAP_OK tells the server that the callback was taken in, not how the work turned out.
 * Some of the callbacks go through EnqueueTraced, which puts a log line before and after the work.
 */
#include "monitor/tools/GQXMTMonitorService.h"

#include <memory>
#include <new>

#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/job/GQXCJobData.h"
#include "common/job/GQXCJobStatus.h"
#include "common/job/GQXCLogHistory.h"
#include "common/job/GQXCLogMessage.h"
#include "common/settings/GQXCPreferences.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "soap/convert/GQXCDataStringConverters.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/convert/GQXCSettingsConverters.h"
#include "soap/convert/GQXCValueConverters.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCEnumMappers.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLogRequest.h"
#include "soap/frame/GQXCMethodRequestList.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCSoapText.h"

namespace {

// Without an activation queue the request is not queued. Nothing is reported back, so the callers
// answer SOAP_OK in that case too.
void Enqueue(GQXCOwnedPtr request) {
  if (GQXCActivationQueue* queue = GetActivationQueue()) queue->Enqueue(request);
}

// Returns null when memory runs out; the nothrow form keeps an allocation failure of the line
// itself from throwing into the SOAP handler.
GQXCLogRequest* Trace(const char* text) {
  GQXCLogRequest* line = new (std::nothrow) GQXCLogRequest;
  if (line != nullptr) *line << text << "\n";
  return line;
}

// The handler between its "-- call" and "-- stop" lines, queued as one request.
void EnqueueTraced(const char* call, GQXCOwnedPtr work, const char* stop) {
  // A single list fixes the order call, work, stop. Queued as three separate requests, the lines
  // could have another callback's request between them. If the list cannot be allocated, the work
  // is not queued either.
  GQXCMethodRequestList* list = new (std::nothrow) GQXCMethodRequestList;
  if (list == nullptr) return;
  list->Append(Trace(call));
  list->Append(work);
  list->Append(Trace(stop));
  Enqueue(GQXCOwnedPtr(list));
}

}  // namespace

// Replaces what the target held instead of adding to it: a target with "x" and a source of "a",
// "b" ends as "a", "b". An empty source leaves an empty table.
void SoapStringVectorToGStringTable(const std::vector<std::string>& source, GTable<GString>& target) {
  target.RemoveAll();
  for (const std::string& text : source) target.Append(GQXCSoapText::ToString(text));
}

// An empty id list is not filtered out; like the other list callbacks, this one queues its request
// with an empty table.
int GQXMTMonitorService::RemoveHotFolders(std::vector<std::string> inHotFolderIDs, int&) {
  GTable<GString> ids;
  SoapStringVectorToGStringTable(inHotFolderIDs, ids);
  Enqueue(MakeFunctionRequest(&GQXMTSOAPTool::SoapMethodRemoveHotFolderData, ids));
  return SOAP_OK;
}

int GQXMTMonitorService::RemoveJobs(std::vector<unsigned int> inJobIDs, int&) {
  GTable<int> ids;
  // Ids above 2147483647 turn negative in the cast, 4000000000 into -294967296. UpdateJobs casts
  // its keys the same way, so an id sent to both callbacks still names the same job; change the
  // two together.
  for (unsigned int id : inJobIDs) ids.Append(static_cast<int>(id));
  Enqueue(MakeFunctionRequest(&GQXMTSOAPTool::SoapMethodRemoveJobData, ids));
  return SOAP_OK;
}

int GQXMTMonitorService::UpdateJobs(std::vector<GQXCSoap::GQXCgSoapJobDataDictEntry> inJobs, bool inAreOnlyJobs,
                                    int&) {
  GQXMTJobTable jobs;
  jobs.reserve(inJobs.size());
  for (const GQXCSoap::GQXCgSoapJobDataDictEntry& entry : inJobs) {
    // Constructed anew for each entry, so that a field the converter leaves alone cannot carry
    // over from the job before.
    GQXCJobData data;
    SoapToJobData(entry.mValue, data);
    jobs.emplace_back(static_cast<int>(entry.mKey), data);
  }
  // The flag travels in the same request as the jobs it describes, so the tool receives both in
  // one call.
  Enqueue(MakeFunctionRequest(&GQXMTSOAPTool::SoapMethodUpdateJobData, jobs, inAreOnlyJobs));
  return SOAP_OK;
}

int GQXMTMonitorService::UpdateJobStatus(std::vector<GQXCSoap::GQXCgSoapJobStatus> inJobStatusObjects, int&) {
  // Sized up front and filled by index, so each status keeps the position it had in the message.
  std::vector<GQXCJobStatus> statuses(inJobStatusObjects.size());
  for (size_t i = 0; i < inJobStatusObjects.size(); ++i) SoapToJobStatus(inJobStatusObjects[i], statuses[i]);
  Enqueue(MakeFunctionRequest(&GQXMTSOAPTool::SoapMethodUpdateJobStatus, statuses));
  return SOAP_OK;
}

// The result is a list of pairs and not a map: the order of the message is kept, and an id that
// occurs twice reaches the tool twice, the later definition after the earlier.
int GQXMTMonitorService::UpdateHotFolders(std::vector<GQXCSoap::GQXCgSoapDataExtendedDictEntry> inHotFoldersToUpdate,
                                          int&) {
  GQXMTHotFolderTable hotFolders;
  hotFolders.reserve(inHotFoldersToUpdate.size());
  for (const GQXCSoap::GQXCgSoapDataExtendedDictEntry& entry : inHotFoldersToUpdate) {
    GQXCDataExtended definition;
    SoapToDataExtended(entry.mValue, definition);
    hotFolders.emplace_back(GQXCSoapText::ToString(entry.mKey), definition);
  }
  Enqueue(MakeFunctionRequest(&GQXMTSOAPTool::SoapMethodUpdateHotFolders, hotFolders));
  return SOAP_OK;
}

// The text is converted here, while the SOAP string is at hand; the tool method is given a GString
// and needs no knowledge of the wire format.
int GQXMTMonitorService::UpdateProcessControler(const std::string& inName, int&) {
  Enqueue(MakeFunctionRequest(&GQXMTSOAPTool::UpdateProcessControler, GQXCSoapText::ToString(inName)));
  return SOAP_OK;
}

int GQXMTMonitorService::UpdatePendingFiles(const std::string& inPendingFilesFirst, int inPendingFilesSecond, int&) {
  // Text and number go into one request, so the tool cannot see a new text with an old number.
  Enqueue(MakeFunctionRequest(&GQXMTSOAPTool::SoapMethodUpdatePendingFiles,
                              GQXCSoapText::ToString(inPendingFilesFirst), inPendingFilesSecond));
  return SOAP_OK;
}

// Conversion of the whole batch happens before anything is queued, so the entries arrive in one
// call and in the order sent, not as one request per entry.
int GQXMTMonitorService::AddLogs(std::vector<GQXCSoap::GQXCgSoapLogHistory> inLogsToAdd, int&) {
  std::vector<GQXCLogHistory> entries(inLogsToAdd.size());
  for (size_t i = 0; i < inLogsToAdd.size(); ++i) SoapToLogHistory(inLogsToAdd[i], entries[i]);
  Enqueue(MakeFunctionRequest(&GQXMTSOAPTool::SoapMethodAddLogs, entries));
  return SOAP_OK;
}

int GQXMTMonitorService::RemoveLogs(std::vector<LONG64> inIDs, int&) {
  // Log ids keep their full 64 bits, unlike job ids, which are cut to int. The history store
  // orders entries of equal date by both halves of the id, so narrowing them here would break both
  // lookup and order.
  GTable<int64_t> ids;
  for (LONG64 id : inIDs) ids.Append(static_cast<int64_t>(id));
  Enqueue(MakeFunctionRequest(&GQXMTSOAPTool::SoapMethodRemoveLogData, ids));
  return SOAP_OK;
}

// Carries the event messages themselves, whereas NewEventsAvailable carries no data at all. An
// empty list is still passed on, so the tool also gets an answer that holds no events.
int GQXMTMonitorService::UpdateEvents(std::vector<GQXCSoap::GQXCgSoapLogMessage> inEventsToUpdate, int&) {
  std::vector<GQXCLogMessage> events(inEventsToUpdate.size());
  for (size_t i = 0; i < inEventsToUpdate.size(); ++i) SoapToLogMessage(inEventsToUpdate[i], events[i]);
  Enqueue(MakeFunctionRequest(&GQXMTSOAPTool::SoapMethodAddSpecialEvents, events));
  return SOAP_OK;
}

// A bare signal: with no arguments to convert, the request consists of the tool method alone.
int GQXMTMonitorService::NewEventsAvailable(int&) {
  EnqueueTraced("<< GQXMTSOAPTool::SoapMethodNewEventsAvailable -- call >>",
                MakeFunctionRequest(&GQXMTSOAPTool::SoapMethodNewEventsAvailable),
                "<< GQXMTSOAPTool::SoapMethodNewEventsAvailable -- stop >>");
  return SOAP_OK;
}

int GQXMTMonitorService::ReceiveLastSpecialEventsDate(const struct tm& inDateTime, int&) {
  // The broken-down time is converted before queuing, so the request holds a GDateTime and no
  // reference to the caller's struct.
  EnqueueTraced("<< GQXMTSOAPTool::SoapMethodNewEventsAvailable -- call >>",
                MakeFunctionRequest(&GQXMTSOAPTool::SoapMethodReceiveLastSpecialEventsDate, SoapToDateTime(inDateTime)),
                "<< GQXMTSOAPTool::SoapMethodNewEventsAvailable -- stop >>");
  return SOAP_OK;
}

int GQXMTMonitorService::SetPreferences(const GQXCSoap::GQXCgSoapPreferences& inPrefs, int&) {
  // Filled through a non-const pointer first, then handed over as a pointer to const: whoever
  // receives it shares this one object and cannot alter it through that pointer. The explicit
  // conversion in the request gives the argument that const type.
  std::shared_ptr<GQXCPreferences> preferences = std::make_shared<GQXCPreferences>();
  SoapToPreferences(inPrefs, *preferences);
  EnqueueTraced("<< GQXMTSOAPTool::SoapMethodSetPreferences -- call >>",
                MakeFunctionRequest(&GQXMTSOAPTool::SoapMethodSetPreferences, std::shared_ptr<const GQXCPreferences>(preferences)),
                "<< GQXMTSOAPTool::SoapMethodSetPreferences -- stop >>");
  return SOAP_OK;
}

// The trace lines are fixed texts; the password is passed only as the argument of the work between
// them.
int GQXMTMonitorService::SetPassword(const std::string& inPW, int&) {
  EnqueueTraced("<< GQXMTSOAPTool::SoapMethodSetPW -- call >>",
                MakeFunctionRequest(&GQXMTSOAPTool::SoapMethodSetPW, GQXCSoapText::ToString(inPW)),
                "<< GQXMTSOAPTool::SoapMethodSetPW -- stop >>");
  return SOAP_OK;
}

int GQXMTMonitorService::UpdateRunningServices(
    std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> inRunningServices, int&) {
  GQXCRunningServicesMap services;
  // The converter fills the whole map before it is queued, so the tool gets the services of one
  // message together and not one by one.
  GQXCRunningServices::SoapToRunningServices(inRunningServices, services);
  Enqueue(MakeFunctionRequest(&GQXMTSOAPTool::SoapMethodUpdateRunningServices, services));
  return SOAP_OK;
}

// Pausing and resuming are two separate callbacks without a flag, so the order in which their
// requests are queued decides which state comes last.
int GQXMTMonitorService::JobsPaused(int&) {
  EnqueueTraced("<< GQXMTSOAPTool::SoapMethodJobsPaused -- call >>",
                MakeFunctionRequest(&GQXMTSOAPTool::SoapMethodJobsPaused),
                "<< GQXMTSOAPTool::SoapMethodJobsPaused -- stop >>");
  return SOAP_OK;
}

int GQXMTMonitorService::JobsResumed(int&) {
  EnqueueTraced("<< GQXMTSOAPTool::SoapMethodJobsResumed -- call >>",
                MakeFunctionRequest(&GQXMTSOAPTool::SoapMethodJobsResumed),
                "<< GQXMTSOAPTool::SoapMethodJobsResumed -- stop >>");
  return SOAP_OK;
}

int GQXMTMonitorService::UpdateWatchdogStatus(GQXCSoap::GQXCWatchdogEnums_WatchdogStatus inWatchDogStatus,
                                              GQXCSoap::GQXCWatchdogEnums_TypeProcesses inTypeProcesses,
                                              std::vector<int> inProcessNameStringIDs, int&) {
  GTable<int> ids;
  for (int id : inProcessNameStringIDs) ids.Append(id);
  // The status goes through the enum mapper and reaches the tool as a plain int, which keeps the
  // generated SOAP enum out of the tool's interface.
  const int status = SoapToEnumWatchdogStatus(static_cast<int>(inWatchDogStatus));
  // Just the zero enumerator counts as false: 0 gives false, 1 and any other number true. An
  // enumerator added to the SOAP type later would thus read as true.
  const bool waitingFor = static_cast<int>(inTypeProcesses) != 0;
  EnqueueTraced("<< GQXMTSOAPTool::UpdateWatchdogStatus -- call >>",
                MakeFunctionRequest(&GQXMTSOAPTool::UpdateWatchdogStatus, status, waitingFor, ids),
                "<< GQXMTSOAPTool::UpdateWatchdogStatus -- stop >>");
  return SOAP_OK;
}

// The number is passed on as received; zero and negative values are not checked here.
int GQXMTMonitorService::UpdateConcurrentFiles(int inNumberOfConcurrentFiles, int&) {
  Enqueue(MakeFunctionRequest(&GQXMTSOAPTool::UpdateConcurrentFiles, inNumberOfConcurrentFiles));
  return SOAP_OK;
}

// The message stays a GQXCDataString and is not flattened to text here, so the tool receives the
// structured form.
int GQXMTMonitorService::UpdateAppError(const GQXCSoap::GQXCgSoapDataString& inString, int&) {
  GQXCDataString message;
  SoapToDataString(inString, message);
  Enqueue(MakeFunctionRequest(&GQXMTSOAPTool::SoapAddUpdateAppError, message));
  return SOAP_OK;
}
