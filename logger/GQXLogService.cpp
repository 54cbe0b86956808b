#include "logger/GQXLogService.h"

#include <string>

#include "base/container/GTable.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/thread/GCriticalSectionLock.h"
#include "base/time/GDateTime.h"
#include "common/job/GQXCLogHistory.h"
#include "common/job/GQXCLogMessage.h"
#include "common/log/GQXCLogBackupFiles.h"
#include "common/settings/GQXCSmtpSettings.h"
#include "logger/GQXLogClock.h"
#include "logger/GQXLogReceiver.h"
#include "logger/GQXLogRunner.h"
#include "logger/GQXLogSignals.h"
#include "server/GQXCMainLoop.h"
#include "server/GQXCSupportInfo.h"
#include "soap/convert/GQXCDataStringConverters.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/convert/GQXCSettingsConverters.h"
#include "soap/convert/GQXCValueConverters.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCBoundRequest.h"
#include "soap/frame/GQXCCallerAccess.h"
#include "soap/frame/GQXCDumpFolder.h"
#include "soap/frame/GQXCEnumMappers.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLogRequest.h"
#include "soap/frame/GQXCMethodRequestList.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCServedOperation.h"
#include "soap/frame/GQXCSoapText.h"

namespace {

void Enqueue(GQXCOwnedPtr request) {
  if (GQXCActivationQueue* queue = GetActivationQueue()) queue->Enqueue(request);
}

// The operation's trace line and its work, queued as one request.
void EnqueueTraced(const GString& trace, GQXCOwnedPtr work) {
  GQXCMethodRequestList* list = new (std::nothrow) GQXCMethodRequestList;
  if (list == nullptr) return;
  GQXCLogRequest* line = new (std::nothrow) GQXCLogRequest;
  if (line != nullptr) {
    *line << trace << "\n";
    list->Append(line);
  }
  list->Append(work);
  Enqueue(GQXCOwnedPtr(list));
}

GBuffer Id(const std::string& text) { return GQXCSoapText::ToName(text); }

// The receiver's operations as the main thread runs them; the receiver may be gone at the end.
void AskEventHistoryOnMain(const GBuffer& id, const GDateTime& since) {
  if (GQXLogReceiver* r = GetLogReceiver()) r->SendEventHistory(id, since);
}
void UnsubscribeOnMain(const GBuffer& id) {
  if (GQXLogReceiver* r = GetLogReceiver()) r->Unsubscribe(id);
}
void RemoveLogsOnMain(const GTable<int64_t>& ids) {
  if (GQXLogReceiver* r = GetLogReceiver()) r->RemoveLogs(ids);
}
void ChangeFolderOnMain(const GPathName& folder) {
  if (GQXLogReceiver* r = GetLogReceiver()) r->ChangeFolder(folder);
}
void ChangeUnitsOnMain(int unit) {
  if (GQXLogReceiver* r = GetLogReceiver()) r->ChangeUnits(unit);
}
void ChangeCleaningOnMain(int events, int history) {
  if (GQXLogReceiver* r = GetLogReceiver()) r->ChangeCleaningParameters(events, history);
}
void ChangeLanguageOnMain(const GString& language) {
  if (GQXLogReceiver* r = GetLogReceiver()) r->ChangeLogLanguage(language);
}
void ChangeEmailOnMain(const GString& address) {
  if (GQXLogReceiver* r = GetLogReceiver()) r->ChangeLogEmail(address);
}
void ChangeUserInformationOnMain(const GString& address) {
  if (GQXLogReceiver* r = GetLogReceiver()) r->ChangeUserInformation(address);
}
void ChangeMailSettingsOnMain(const GQXCSmtpSettings& settings) {
  if (GQXLogReceiver* r = GetLogReceiver()) r->ChangeLogMailSettings(settings);
}
void UpdateRunningServicesOnMain(const GQXCRunningServicesWire& services) {
  if (GQXCRunningServices* table = GetRunningServices()) table->Update(services);
}
void QuitOnMain() {
  if (GQXLogRunner* runner = GetLogRunner()) runner->RequestQuit();
}
void DumpOnMain(const GString& folder, int triState) { GQXLogDumpDebugInfo(folder, triState); }
void PushHistoryOnMain(int64_t id) {
  if (GQXLogReceiver* r = GetLogReceiver()) r->PushHistory(id);
}
void SpreadEventOnMain(const GQXCLogMessage& event) {
  if (GQXLogReceiver* r = GetLogReceiver()) r->SpreadEvent(event);
}

// Under the process lock. Dated on arrival: the order of the logger's clock is the order of the
// event list. False when the event file cannot take the event yet; true without a receiver, as
// nothing could ever keep the event then.
bool StoreOnArrival(const GQXCDataString& message, GQXCLogMessage& event) {
  event = GQXCLogMessage(GQXLogClock::GetNow(), message);
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  if (debug.IsActive()) {
    debug << "GQXLogSoapServer::LogMessage " << event.mDateTime << " " << event.mMessage.ToString() << "\n";
  }
  GQXLogReceiver* r = GetLogReceiver();
  return r == nullptr || r->StoreEvent(event);
}

}  // namespace

void GQXLogSoapServerLogMessage(const GQXCLogMessage& event) {
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  if (debug.IsActive()) {
    debug << "GQXLogSoapServer::LogMessage " << GQXLogClock::GetNow() << " " << event.mMessage.ToString() << "\n";
  }
  GQXCLogMessage copy(event.mDateTime, event.mMessage);
  if (GQXLogReceiver* r = GetLogReceiver()) r->NewEventsAvailable(kGQXLogEventSignal, copy);
}

bool GQXLogSoapServerStoreMessage(const GQXCDataString& message) {
  GQXCLogMessage event;
  {
    GCriticalSectionLock hold(GetProcessCriticalSection());
    if (!StoreOnArrival(message, event)) return false;
  }
  Enqueue(MakeFunctionRequest(&SpreadEventOnMain, event));
  return true;
}

// The answer tells the engine that the entry is in the database: it keeps the entry and sends it
// again until then, so an entry is stored before the answer (under the process lock, between two
// of the main thread's ticks) and only the monitors' copies are left to the main thread. An entry
// that comes again after a logger that stored it died before answering is found identical and
// stored once.
int GQXLogService::LogHistory(const GQXCSoap::GQXCgSoapLogHistory& inHistory, int&) {
  GQXCLogHistory entry;
  SoapToLogHistory(inHistory, entry);
  int64_t id = -1;
  {
    GCriticalSectionLock hold(GetProcessCriticalSection());
    GQXCDebugStream::Get() << "GQXLogSoapServer::LogHistory " << GQXLogClock::GetNow() << " " << entry.mInputFileName
                           << " " << entry.mHotFolderName << "\n";
    if (GQXLogReceiver* r = GetLogReceiver()) id = r->StoreHistory(entry);
  }
  if (id < 0) return GQXCReceiverFault(this, "LogHistory: the history entry could not be stored");
  if (id > 0) Enqueue(MakeFunctionRequest(&PushHistoryOnMain, id));
  return SOAP_OK;
}

// As LogHistory: the event is in the event file before the answer. An event the file cannot take
// yet (the engine has not sent its folder and age) waits in a back-up file, written once they
// arrive; one that cannot be kept even so is refused, and its sender keeps it.
int GQXLogService::LogMessage(const GQXCSoap::GQXCgSoapDataString& inMessage, int&) {
  // The event list keeps every event in memory for as long as the log keeps it, so one event's
  // texts are bounded far beyond what a real message (a few paths and a description) needs.
  constexpr size_t kMaxEventTextBytes = 64 * 1024;
  size_t bytes = 0;
  for (const GQXCSoap::GQXCgSoapDataWrapper& part : inMessage.mData) bytes += part.mString.size();
  if (bytes > kMaxEventTextBytes)
    return soap_senderfault(("LogMessage: an event's texts take at most " + std::to_string(kMaxEventTextBytes) +
                             " bytes; this one takes " + std::to_string(bytes))
                                .c_str(),
                            nullptr);
  GQXCDataString message;
  SoapToDataString(inMessage, message);
  GQXCLogMessage event;
  {
    GCriticalSectionLock hold(GetProcessCriticalSection());
    // Under the lock, so that the file is there before the event file can become ready.
    if (!StoreOnArrival(message, event)) {
      try {
        GQXCLogBackupFiles::Store(message);
      } catch (const GException&) {
        return GQXCReceiverFault(this, "LogMessage: the event log is not ready");
      }
      return SOAP_OK;
    }
  }
  Enqueue(MakeFunctionRequest(&SpreadEventOnMain, event));
  return SOAP_OK;
}

int GQXLogService::AskEventHistory(const std::string& inInstanceID, const struct tm& inSinceData, int&) {
  EnqueueTraced(GString("GQXCSoap::LoggerService::AskEventHistory"),
                MakeFunctionRequest(&AskEventHistoryOnMain, Id(inInstanceID), SoapToDateTime(inSinceData)));
  return SOAP_OK;
}

int GQXLogService::Subscribe(const std::string& inInstanceID, GQXCSoap::GQXLoggSoapSubscribe& outRecord) {
  const GBuffer id = Id(inInstanceID);
  GCriticalSectionLock hold(GetProcessCriticalSection());
  GQXCDebugStream::Get() << " GQXCSoap::LoggerService::Subscribe: " << id << "\n";
  GQXLogReceiver* receiver = GetLogReceiver();
  outRecord.mSuccess = receiver != nullptr ? static_cast<GQXCSoap::GQXCSubscribe>(receiver->Subscribe(id))
                                           : GQXCSoap::eGQXCSubscribe_NoHistoryAvailable;
  outRecord.mTotalNumberOfLogs = receiver != nullptr ? receiver->GetHistoryCount() : 0;
  return SOAP_OK;
}

int GQXLogService::Unsubscribe(const std::string& inInstanceID, int&) {
  const GBuffer id = Id(inInstanceID);
  GString trace("GQXCSoap::LoggerService::Unsubscribe: ");
  trace += GString::FromUTF8(id.Data(), id.Length());
  EnqueueTraced(trace, MakeFunctionRequest(&UnsubscribeOnMain, id));
  return SOAP_OK;
}

int GQXLogService::RemoveLog(std::vector<LONG64> inToRemove, int&) {
  GTable<int64_t> ids;
  for (LONG64 id : inToRemove) ids.Append(static_cast<int64_t>(id));
  GString trace("GQXCSoap::LoggerService::RemoveLog UI wants to remove ");
  trace += GString(ids.Count());
  trace += GString(" messages.");
  EnqueueTraced(trace, MakeFunctionRequest(&RemoveLogsOnMain, ids));
  return SOAP_OK;
}

int GQXLogService::ChangeFolder(const std::string& inLogFolder, int&) {
  // The history database and the error log move into the folder: the caller must be able to
  // write there itself.
  std::string why;
  if (!GQXCCallerMayUse(inLogFolder, kGQXCWrite | kGQXCSearch | kGQXCMayBeMissing, why))
    return GQXCRefusePath(this, "ChangeFolder", inLogFolder, why);
  const GPathName folder = SoapStringToPathName(inLogFolder);
  GString trace("GQXCSoap::LoggerService::ChangeFolder to ");
  trace += folder.GetInternalString();
  EnqueueTraced(trace, MakeFunctionRequest(&ChangeFolderOnMain, folder));
  return SOAP_OK;
}

int GQXLogService::ChangeUnits(GQXCSoap::GUnitSupport_Unit inUnit, int&) {
  const int unit = SoapToEnumUnit(static_cast<int>(inUnit));
  GString trace("GQXCSoap::LoggerService::ChangeUnits: ");
  trace += GString(unit);
  EnqueueTraced(trace, MakeFunctionRequest(&ChangeUnitsOnMain, unit));
  return SOAP_OK;
}

int GQXLogService::ChangeCleaningParameters(int inEventsCleaningParameters, int inHistoryCleaningParameters, int&) {
  GString trace("GQXCSoap::LoggerService::ChangeCleaningParameters  - Events: ");
  trace += GString(inEventsCleaningParameters);
  trace += GString(" - History: ");
  trace += GString(inHistoryCleaningParameters);
  EnqueueTraced(trace,
                MakeFunctionRequest(&ChangeCleaningOnMain, inEventsCleaningParameters, inHistoryCleaningParameters));
  return SOAP_OK;
}

int GQXLogService::ChangeLogLanguage(const std::string& inLogLanguage, int&) {
  const GString language = SoapStringToGString(inLogLanguage);
  GString trace("GQXCSoap::LoggerService::ChangeLogLanguage: ");
  trace += language;
  EnqueueTraced(trace, MakeFunctionRequest(&ChangeLanguageOnMain, language));
  return SOAP_OK;
}

int GQXLogService::ChangeLogEmail(const std::string& inLogEmail, int&) {
  const GString address = SoapStringToGString(inLogEmail);
  GString trace("GQXCSoap::LoggerService::ChangeLogEmail: ");
  trace += address;
  EnqueueTraced(trace, MakeFunctionRequest(&ChangeEmailOnMain, address));
  return SOAP_OK;
}

int GQXLogService::ChangeUserInformation(const GQXCSoap::GQXCgSoapUserInformation& inUserInfo, int&) {
  const GString address = SoapStringToGString(inUserInfo.mUserInfoEmail);
  GString trace("GQXCSoap::LoggerService::ChangeUserInformation: Log Email is changed: ");
  trace += address;
  EnqueueTraced(trace, MakeFunctionRequest(&ChangeUserInformationOnMain, address));
  return SOAP_OK;
}

int GQXLogService::ChangeLogMailSettings(const GQXCSoap::GQXCgSoapSmtpSettings& inSettings, int&) {
  GQXCSmtpSettings settings;
  SoapToSmtpSettings(inSettings, settings);
  // The trace never carries the settings: they hold the SMTP password.
  EnqueueTraced(GString("GQXCSoap::LoggerService::ChangeLogMailSettings: Log SMTP settings changed. "),
                MakeFunctionRequest(&ChangeMailSettingsOnMain, settings));
  return SOAP_OK;
}

int GQXLogService::UpdateRunningServices(std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> inRunningServices,
                                         int&) {
  Enqueue(MakeFunctionRequest(&UpdateRunningServicesOnMain, inRunningServices));
  return SOAP_OK;
}

int GQXLogService::Quit(int&) {
  EnqueueTraced(GString("GQXCSoap::LoggerService::Quit"), MakeFunctionRequest(&QuitOnMain));
  return SOAP_OK;
}

int GQXLogService::GetSupportInfo(std::string& outSupportInfo) {
  GCriticalSectionLock hold(GetProcessCriticalSection());
  outSupportInfo = GQXCSoapText::FromString(GQXCGetVersionText());
  return SOAP_OK;
}

int GQXLogService::Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) {
  outPong = GQXCSoap::eGQXCgSoapControl_Pong;
  return SOAP_OK;
}

int GQXLogService::DumpDebugInfo(const std::string& inLogFolderPath, GQXCSoap::GQXCTriState inSetFileLoggingEnabled,
                                 int&) {
  return GQXCQueueDump(this, inLogFolderPath, inSetFileLoggingEnabled, &DumpOnMain);
}
