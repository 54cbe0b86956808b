#pragma once

#include "libprocessmgr/GQXLPMLibProcessMgrService.h"
#include "soap/frame/GQXCgSoapServer.h"

// The GQXLPM server under "LibProcessManager" with the empty instance id.
class GQXLPMSoapServer : public GQXCgSoapServer<GQXLPMLibProcessMgrService> {
 public:
  static constexpr const char* kServiceName = "LibProcessManager";
  GQXLPMSoapServer();
};
