#pragma once

#include "folderinputmonitor/GQXFIMSoapService.h"
#include "soap/frame/GQXCgSoapServer.h"

// The folder input monitor's SOAP server: service "FolderInputMonitor", empty instance id.
class GQXIMSoapServer : public GQXCgSoapServer<GQXFIMSoapService> {
 public:
  GQXIMSoapServer();
};
