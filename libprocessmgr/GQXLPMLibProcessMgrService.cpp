#include "libprocessmgr/GQXLPMLibProcessMgrService.h"

#include <new>
#include <utility>

#include "GQXCSoapH.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/file/GFileSystem.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCJobStatus.h"
#include "common/job/GQXCProgressUpdateInfo.h"
#include "common/job/GQXCValidateConfig.h"
#include "common/settings/GQXCSetting.h"
#include "libprocessmgr/GQXLPMApplication.h"
#include "libprocessmgr/GQXLPMMessenger.h"
#include "libprocessmgr/GQXLPMProcessLock.h"
#include "libprocessmgr/GQXLPMProcessManager.h"
#include "libprocessmgr/GQXLPMSoapCalls.h"
#include "processing/messenger/GQXLPStatus.h"
#include "server/GQXCDebugDump.h"
#include "server/GQXCMainLoop.h"
#include "server/GQXCSupportInfo.h"
#include "soap/convert/GQXCCallerPaths.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/convert/GQXCJobInfoConverters.h"
#include "soap/convert/GQXCProcessorConverters.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCCallerAccess.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCDumpFolder.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXCLogRequest.h"
#include "soap/frame/GQXCMethodRequestList.h"
#include "soap/frame/GQXCSoapText.h"

namespace {

void Enqueue(GQXCOwnedPtr request) {
  if (GQXCActivationQueue* queue = GetActivationQueue()) queue->Enqueue(request);
}

// A log line that runs on the main thread just before the call it describes. The line is made
// only when the debug output writes it: most of these calls come once or twice per job.
template <class MakeText>
void EnqueueWithLog(MakeText makeText, GQXCOwnedPtr call) {
  if (!GQXCDebugOutput::IsEnabled()) {
    Enqueue(std::move(call));
    return;
  }
  const GString text = makeText();
  GQXCMethodRequestList* list = new (std::nothrow) GQXCMethodRequestList;
  GQXCLogRequest* log = new (std::nothrow) GQXCLogRequest(-1);
  if (list == nullptr || log == nullptr) {
    delete list;
    delete log;
    return;
  }
  *log << text << "\n";
  list->Append(log);
  list->Append(call);
  Enqueue(GQXCOwnedPtr(list));
}

void EntryLine(const char* operation) {
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  if (!debug.IsActive()) return;
  debug << "GQXCSoap::LibProcessMgrService " << GQXCDumpTimeText() << ": " << operation << std::endl;
}

void RequestQuit() {
  if (GQXLPMApplication* application = GetLibProcessMgrApplication()) application->RequestQuit();
}
void SetJobStatusLater(const GBuffer& id, const GQXCJobStatus& status) {
  if (GQXLPMProcessManager* manager = GetProcessManager()) manager->SetJobStatus(id, status);
}
void RefreshLater(const GBuffer& id, int status, GQXLPMProcessManager::Clock::time_point reportedAt) {
  if (GQXLPMProcessManager* manager = GetProcessManager()) manager->RefreshProcessor(id, status, reportedAt);
}
void AddConfigLater(const GQXCValidateConfig& config) {
  if (GQXLPMProcessManager* manager = GetProcessManager()) manager->AddValidatedConfig(config);
}
void RequestSettingLater(const GQXCSetting& setting) {
  if (GQXLPMProcessManager* manager = GetProcessManager()) manager->RequestSettingUpdate(setting);
}
void ChangeSettingLater(const GQXCSetting& setting) {
  if (GQXLPMProcessManager* manager = GetProcessManager()) manager->ChangeSetting(setting);
}
void ProgressLater(const GQXCProgressUpdateInfo& info) {
  if (GQXLPMProcessManager* manager = GetProcessManager()) manager->SetProgressInterval(info);
}
void AbortLater(const GBuffer& id, int jobID) { GQXLPMSoapCalls::SendAbortJob(id, static_cast<uint32_t>(jobID)); }

}  // namespace

int GQXLPMLibProcessMgrService::Quit(int&) {
  EnqueueWithLog([] { return GString("GQXCSoap::LibProcessMgrService::Quit"); }, MakeFunctionRequest(&RequestQuit));
  return SOAP_OK;
}

int GQXLPMLibProcessMgrService::UpdateRunningServices(
    std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> inRunningServices, int&) {
  Enqueue(MakeFunctionRequest(&GQXLPMMessenger::QueueRunningProcessesUpdate, inRunningServices));
  return SOAP_OK;
}

int GQXLPMLibProcessMgrService::SetJobStatus(const GQXCSoap::GQXCgSoapJobStatus& inJobStatus,
                                             const std::string& inID, int&) {
  const GBuffer id = GQXCSoapText::ToName(inID);
  GQXCDebugStream::Get() << "GQXCSoap::LibProcessMgrService::SetJobStatus start " << id << std::endl;
  GQXCJobStatus status;
  SoapToJobStatus(inJobStatus, status);
  std::string path, why;
  if (!GQXCCallerMayUseJobStatus(status.mStatusInfo, path, why)) return GQXCRefusePath(this, "SetJobStatus", path, why);
  EnqueueWithLog(
      [&] {
        GString text("GQXCSoap::LibProcessMgrService::SetJobStatus for job ");
        text += GString(static_cast<int>(status.mJobID));
        text += GString(".");
        return text;
      },
      MakeFunctionRequest(&SetJobStatusLater, id, status));
  GQXCDebugStream::Get() << "GQXCSoap::LibProcessMgrService::SetJobStatus end" << std::endl;
  return SOAP_OK;
}

int GQXLPMLibProcessMgrService::SetProcessorStatus(GQXCSoap::GQXLCEnums_Status inStatus, const std::string& inID,
                                                   int&) {
  const GBuffer id = GQXCSoapText::ToName(inID);
  const int status = LPStatusToSoap(inStatus);
  // Stamped as it comes in: a job sent to the processor after this moment makes the report old.
  const GQXLPMProcessManager::Clock::time_point reportedAt = GQXLPMProcessManager::Clock::now();
  EnqueueWithLog(
      [&] {
        GString text("GQXCSoap::LibProcessMgrService::RefreshProcessor for processor ");
        text += GQXCSoapText::ToString(inID);
        text += GString(":");
        text += GString(LPStatusText(status));
        text += GString(".");
        return text;
      },
      MakeFunctionRequest(&RefreshLater, id, status, reportedAt));
  return SOAP_OK;
}

int GQXLPMLibProcessMgrService::SetConfigurationStatus(const GQXCSoap::GQXCgSoapValidateConfig& inConfig, int&) {
  GQXCValidateConfig config;
  ValidateConfigFromSoap(inConfig, config);
  EnqueueWithLog([] { return GString("GQXLPMMessenger: RegisterValidatedConfig."); }, MakeFunctionRequest(&AddConfigLater, config));
  return SOAP_OK;
}

int GQXLPMLibProcessMgrService::RequestSettingUpdate(const GQXCSoap::GQXCgSoapSetting& inSetting, int&) {
  GQXCSetting setting;
  SoapToSetting(inSetting, setting);
  Enqueue(MakeFunctionRequest(&RequestSettingLater, setting));
  return SOAP_OK;
}

int GQXLPMLibProcessMgrService::SendValidateConfig(const GQXCSoap::GQXCgSoapValidateConfig& inConfig, int&) {
  EntryLine("SendValidateConfig");
  GQXCValidateConfig config;
  ValidateConfigFromSoap(inConfig, config);
  // A processor reads what the configuration names, at the manager's word.
  std::string path, why;
  if (!GQXCCallerMayUseProcessFolders(config.mJobInfo.GetProcessData(), path, why))
    return GQXCRefusePath(this, "SendValidateConfig", path, why);
  // The engine takes this answer as "in hand" and waits for the checker's: a configuration the
  // checker did not take is sent to it again until it does (the hot folder would wait forever).
  if (GQXLPMSoapCalls::SendValidateConfig(config) != GQXLCEnums::kReceived) {
    const GQXLPMProcessLock hold;
    if (GQXLPMProcessManager* manager = GetProcessManager()) manager->ValidationNotTaken(config);
  }
  return SOAP_OK;
}

int GQXLPMLibProcessMgrService::GetFreeProcessorIDs(std::vector<std::string>& outProcessors) {
  EntryLine("GetFreeProcessorIDs");
  GTable<GBuffer> free;
  {
    const GQXLPMProcessLock hold;
    if (GQXLPMProcessManager* manager = GetProcessManager()) manager->AnswerFreeProcessors(free);
  }
  outProcessors.clear();
  for (const GBuffer& id : free) outProcessors.push_back(GQXCSoapText::FromName(id));
  return SOAP_OK;
}

int GQXLPMLibProcessMgrService::SendJobToProcess(const GQXCSoap::GQXCgSoapJobInfo& inJobInfo,
                                                 const std::string& inProcessor,
                                                 GQXCSoap::GQXLCEnums_Status& outStatus) {
  EntryLine("SendJobToProcess");
  // The job goes on as it came; it is read only to judge a caller whose rights count (the
  // server's own engine passes every check, and reading a job costs more than sending it on).
  if (GQXCCallerIsRestricted()) {
    GQXCJobInfo job;
    SoapToJobInfo(inJobInfo, job);
    std::string path, why;
    if (!GQXCCallerMayUseJob(job, path, why)) return GQXCRefusePath(this, "SendJobToProcess", path, why);
  }
  const GBuffer id = GQXCSoapText::ToName(inProcessor);
  // Busy from here until its answer is recorded, also when the call ends by an exception.
  struct Sending {
    const GBuffer& id;
    bool answered = false;
    Sending(const GBuffer& processor, int32_t job) : id(processor) {
      const GQXLPMProcessLock hold;
      if (GQXLPMProcessManager* manager = GetProcessManager()) manager->JobSending(id, job);
    }
    ~Sending() {
      if (answered) return;
      const GQXLPMProcessLock hold;
      if (GQXLPMProcessManager* manager = GetProcessManager()) manager->JobSent(id, GQXLCEnums::kNoResponse);
    }
  } sending(id, static_cast<int32_t>(inJobInfo.mJobID));
  GQXCJobStatus status;
  // The call waits without the process lock (GQXLPMSoapCalls): jobs go to other processors meanwhile.
  const int answer = GQXLPMSoapCalls::SendProcess(id, inJobInfo, status);
  const GQXLPMProcessLock hold;
  outStatus = static_cast<GQXCSoap::GQXLCEnums_Status>(LPStatusToSoap(answer));
  if (GQXLPMProcessManager* manager = GetProcessManager()) manager->JobSent(id, answer);
  sending.answered = true;
  // A processor that could not be reached took nothing: its recorded status stays as it was and
  // the engine hears only the answer. Recording the empty status would send the engine a status
  // for job 0, a job that never existed.
  if (answer == GQXLCEnums::kNoResponse) return SOAP_OK;
  // A processor that refused the job does not run it: its record keeps the job it has, so that
  // its stop is never reported as a crash of a job it never took.
  if (status.mStatus != GQXCJobStatus::kAccepted) return SOAP_OK;
  if (GQXLPMProcessManager* manager = GetProcessManager()) manager->SetJobStatus(id, status);
  // The status goes to the engine from the next pass of the main loop.
  GQXCScheduler::WakeMainThread();
  return SOAP_OK;
}

int GQXLPMLibProcessMgrService::SetProgressInterval(const GQXCSoap::GQXCgSoapProgressUpdateInfo& inInfo, int&) {
  GQXCProgressUpdateInfo info;
  SoapToProgressUpdateInfo(inInfo, info);
  EnqueueWithLog([] { return GString("GQXCSoap::LibProcessMgrService::SetProgressInterval"); },
                 MakeFunctionRequest(&ProgressLater, info));
  return SOAP_OK;
}

int GQXLPMLibProcessMgrService::GetJobStatus(unsigned int inID, GQXCSoap::GQXCgSoapJobStatus& outRecord) {
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  if (debug.IsActive())
    debug << "GQXCSoap::LibProcessMgrService " << GQXCDumpTimeText() << ": GetJobStatus " << inID << std::endl;
  GQXCJobStatus status;
  {
    const GQXLPMProcessLock hold;
    if (GQXLPMProcessManager* manager = GetProcessManager()) manager->GetJobStatus(static_cast<int32_t>(inID), status);
  }
  JobStatusToSoap(status, outRecord);
  return SOAP_OK;
}

int GQXLPMLibProcessMgrService::AbortJob(const std::string& inProcessor, unsigned int inJobID, int&) {
  EnqueueWithLog([] { return GString("GQXCSoap::LibProcessMgrService::AbortJob"); },
                 MakeFunctionRequest(&AbortLater, GQXCSoapText::ToName(inProcessor), static_cast<int>(inJobID)));
  return SOAP_OK;
}

int GQXLPMLibProcessMgrService::ChangeSetting(const GQXCSoap::GQXCgSoapSetting& inSetting, int&) {
  GQXCSetting setting;
  SoapToSetting(inSetting, setting);
  // The manager hands the folder on to every processor, which makes it and writes there.
  std::string path, why;
  if (!GQXCCallerMayUseSetting(setting, path, why)) return GQXCRefusePath(this, "ChangeSetting", path, why);
  Enqueue(MakeFunctionRequest(&ChangeSettingLater, setting));
  return SOAP_OK;
}

int GQXLPMLibProcessMgrService::GetSupportInfo(std::string& outSupportInfo) {
  GString text;
  {
    const GQXLPMProcessLock hold;
    text = GQXCGetVersionText();
  }
  outSupportInfo = GQXCSoapText::FromString(text);
  return SOAP_OK;
}

int GQXLPMLibProcessMgrService::Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) {
  outPong = GQXCSoap::eGQXCgSoapControl_Pong;
  return SOAP_OK;
}

int GQXLPMLibProcessMgrService::DumpDebugInfo(const std::string& inLogFolderPath,
                                              GQXCSoap::GQXCTriState inSetFileLoggingEnabled, int&) {
  return GQXCQueueDumpIntoExistingFolder(this, inLogFolderPath, inSetFileLoggingEnabled, &GQXLPMDumpDebugInfo);
}
