#pragma once

#include "engine/GQXESoapService.h"
#include "soap/frame/GQXCgSoapServer.h"

// The server of the engine's own service: "Engine", empty instance id.
class GQXESoapServer : public GQXCgSoapServer<GQXESoapService> {
 public:
  GQXESoapServer();
};
