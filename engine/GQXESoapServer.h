#pragma once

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

// GQXLPS: the library process scheduler, which the library process manager calls.
class GQXLPSSoapService : public GQXCSoap::LibProcessSchedulerService {
 public:
  GQXLPSSoapService() = default;
  GQXLPSSoapService(const GQXLPSSoapService& other) = default;

  int Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) override;
};

// GQXJM: the job manager, which the monitors call.
class GQXJMSoapService : public GQXCSoap::JobManagerService {
 public:
  GQXJMSoapService() = default;
  GQXJMSoapService(const GQXJMSoapService& other) = default;

  int Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) override;
};

// The servers: services "Engine", "LibProcessScheduler" and "JobManager", empty instance ids.
class GQXESoapServer : public GQXCgSoapServer<GQXESoapService> {
 public:
  GQXESoapServer();
};

class GQXLPSSoapServer : public GQXCgSoapServer<GQXLPSSoapService> {
 public:
  GQXLPSSoapServer();
};

class GQXJMSoapServer : public GQXCgSoapServer<GQXJMSoapService> {
 public:
  GQXJMSoapServer();
};
