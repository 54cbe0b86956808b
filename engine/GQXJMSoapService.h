#pragma once

#include <string>
#include <vector>

#include "GQXCSoapJobManagerService.h"

// The job manager's service (GQXJM), which the monitors call. Every operation only queues its work and
// answers at once.
// An operation this class does not override answers gSOAP's "not implemented" fault.
class GQXJMSoapService : public GQXCSoap::JobManagerService {
 public:
  GQXJMSoapService() = default;
  GQXJMSoapService(const GQXJMSoapService& other) = default;

  int RegisterJobProgressView(unsigned int inUpdateFraction, unsigned int inUpdateTime,
                              const std::string& inInstanceID, int& result) override;
  int UnregisterJobProgressView(const std::string& inInstanceID, int& result) override;
  int StopJob(std::vector<unsigned int> inIDs, int& result) override;
  int PauseJobs(int& result) override;
  int ResumeJobs(int& result) override;
  int Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) override;
  int DumpDebugInfo(const std::string& inLogFolderPath, GQXCSoap::GQXCTriState inSetFileLoggingEnabled,
                    int& result) override;
};
