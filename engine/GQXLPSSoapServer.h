#pragma once

#include "engine/GQXLPSSoapService.h"
#include "soap/frame/GQXCgSoapServer.h"

// The server of the library process scheduler: "LibProcessScheduler", empty instance id. Its
// operations reach the scheduler (GQXLPSMessenger) only as signals on the main thread.
class GQXLPSSoapServer : public GQXCgSoapServer<GQXLPSSoapService> {
 public:
  GQXLPSSoapServer();
};
