#pragma once

#include <string>
#include <vector>

#include "GQXCSoapLibProcessorService.h"

// The served operations of a library processor (GQXLP). Status questions, jobs and aborts are
// answered at once on the connection thread, even while a job runs on the main thread; what
// changes the library or the process's tables is queued for the main thread, which runs it only
// between jobs. No operation answers with a fault: failures show in the result.
class GQXLPLibProcessorService : public GQXCSoap::LibProcessorService {
 public:
  GQXLPLibProcessorService() = default;
  GQXLPLibProcessorService(const GQXLPLibProcessorService& other) : GQXCSoap::LibProcessorService(other) {}

  int Process(const GQXCSoap::GQXCgSoapJobInfo& inJobInfo, GQXCSoap::GQXLCEnums_Status& outResult) override;
  int ValidateConfig(const GQXCSoap::GQXCgSoapValidateConfig& inJobInfo, GQXCSoap::GQXLCEnums_Status& outResult) override;
  int ProcStatusRequest(GQXCSoap::GQXLCEnums_Status& outStatus) override;
  int ProgressUpdate(const GQXCSoap::GQXCgSoapProgressUpdateInfo& inInfo, int& result) override;
  int AbortJob(unsigned int inID, int& result) override;
  int Quit(int& result) override;
  int ReinitialiseProcessor(int& result) override;
  int ChangeSetting(const GQXCSoap::GQXCgSoapSetting& inSetting, int& result) override;
  int UpdateRunningServices(std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> inRunningServices,
                            int& result) override;
  int GetSupportInfo(std::string& outSupportInfo) override;
  int Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) override;
  int DumpDebugInfo(const std::string& inLogFolderPath, GQXCSoap::GQXCTriState inSetFileLoggingEnabled,
                    int& result) override;
};
