#pragma once

#include "GQXCSoapLibProcessMgrService.h"

// The served operations of the library process manager (GQXLPM). What the engine needs answered
// to place a job (free processors, the job itself, a job's status, a configuration to validate)
// runs at once on the connection thread, under the process lock while it touches the manager's
// tables and without it while an onward call waits for a processor; whatever
// only changes the manager's state is queued for the main thread and answered at once. No
// operation answers with a fault.
class GQXLPMLibProcessMgrService : public GQXCSoap::LibProcessMgrService {
 public:
  GQXLPMLibProcessMgrService() = default;
  GQXLPMLibProcessMgrService(const GQXLPMLibProcessMgrService& other) : GQXCSoap::LibProcessMgrService(other) {}

  int Quit(int& result) override;
  int UpdateRunningServices(std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> inRunningServices,
                            int& result) override;
  int SetJobStatus(const GQXCSoap::GQXCgSoapJobStatus& inJobStatus, const std::string& inID, int& result) override;
  int SetProcessorStatus(GQXCSoap::GQXLCEnums_Status inStatus, const std::string& inID, int& result) override;
  int SetConfigurationStatus(const GQXCSoap::GQXCgSoapValidateConfig& inConfig, int& result) override;
  int RequestSettingUpdate(const GQXCSoap::GQXCgSoapSetting& inSetting, int& result) override;
  int SendValidateConfig(const GQXCSoap::GQXCgSoapValidateConfig& inConfig, int& result) override;
  int GetFreeProcessorIDs(std::vector<std::string>& outProcessors) override;
  int SendJobToProcess(const GQXCSoap::GQXCgSoapJobInfo& inJobInfo, const std::string& inProcessor,
                       GQXCSoap::GQXLCEnums_Status& outStatus) override;
  int SetProgressInterval(const GQXCSoap::GQXCgSoapProgressUpdateInfo& inInfo, int& result) override;
  int GetJobStatus(unsigned int inID, GQXCSoap::GQXCgSoapJobStatus& outRecord) override;
  int AbortJob(const std::string& inProcessor, unsigned int inJobID, int& result) override;
  int ChangeSetting(const GQXCSoap::GQXCgSoapSetting& inSetting, int& result) override;
  int GetSupportInfo(std::string& outSupportInfo) override;
  int Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) override;
  int DumpDebugInfo(const std::string& inLogFolderPath, GQXCSoap::GQXCTriState inSetFileLoggingEnabled,
                    int& result) override;
};
