#pragma once

#include "soap/frame/GQXCgSoapServer.h"
#include "watchdog/GQXWSoapService.h"

// The watchdog's SOAP server: service "WatchDog", empty instance id; its locator gives it its port.
class GQXWSoapServer : public GQXCgSoapServer<GQXWSoapService> {
 public:
  GQXWSoapServer();
};
