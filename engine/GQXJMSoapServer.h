#pragma once

#include "engine/GQXJMSoapService.h"
#include "soap/frame/GQXCgSoapServer.h"

// The server of the job manager: "JobManager", empty instance id.
class GQXJMSoapServer : public GQXCgSoapServer<GQXJMSoapService> {
 public:
  GQXJMSoapServer();
};
