/*
 * Supplies only the base template's constructor arguments; the service type is the template
 * parameter.
 */
#include "folderinputmonitor/GQXIMSoapServer.h"

#include "base/string/GBuffer.h"
#include "soap/frame/GQXCServiceNames.h"

GQXIMSoapServer::GQXIMSoapServer()
    : GQXCgSoapServer<GQXFIMSoapService>(GBuffer(GQXCServiceNames::kFolderInputMonitor), GBuffer()) {}
