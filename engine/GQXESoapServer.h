#pragma once

#include <string>
#include <vector>

#include "GQXCSoapEngineService.h"
#include "GQXCSoapJobManagerService.h"
#include "GQXCSoapLibProcessSchedulerService.h"
#include "soap/frame/GQXCgSoapServer.h"

// The engine's three served namespaces. An operation that only reads answers at once; every
// other one queues its work for the main thread. An operation a class does not override answers
// gSOAP's "not implemented" fault.

// GQXE: the engine's own service.
class GQXESoapService : public GQXCSoap::EngineService {
 public:
  GQXESoapService() = default;
  GQXESoapService(const GQXESoapService& other) = default;

  int Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) override;
};

// GQXLPS: the library process scheduler, which the library process manager calls. Every
// operation only queues its work and answers at once.
class GQXLPSSoapService : public GQXCSoap::LibProcessSchedulerService {
 public:
  GQXLPSSoapService() = default;
  GQXLPSSoapService(const GQXLPSSoapService& other) = default;

  int SetFreeSlotCount(int inNbFreeSlots, int& result) override;
  int SetStatusUpdate(const GQXCSoap::GQXCgSoapJobStatus& inJobStatus, int& result) override;
  int RequestSettingUpdate(const GQXCSoap::GQXCgSoapSetting& inSetting, int& result) override;
  int Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) override;
  int DumpDebugInfo(const std::string& inLogFolderPath, GQXCSoap::GQXCTriState inSetFileLoggingEnabled,
                    int& result) override;
};

// GQXJM: the job manager, which the monitors call. Every operation only queues its work and
// answers at once.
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

// The servers: services "Engine", "LibProcessScheduler" and "JobManager", empty instance ids.
class GQXESoapServer : public GQXCgSoapServer<GQXESoapService> {
 public:
  GQXESoapServer();
};

// The scheduler's server is GQXLPSMessenger, which adds the signal side.
class GQXLPSSoapServer : public GQXCgSoapServer<GQXLPSSoapService> {
 protected:
  GQXLPSSoapServer();
};

class GQXJMSoapServer : public GQXCgSoapServer<GQXJMSoapService> {
 public:
  GQXJMSoapServer();
};
