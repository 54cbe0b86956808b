/*
 * Passes the server base its fixed service name and instance id.
 */
#include "watchdog/GQXWSoapServer.h"

#include "base/string/GBuffer.h"
#include "soap/frame/GQXCServiceNames.h"

GQXWSoapServer::GQXWSoapServer() : GQXCgSoapServer<GQXWSoapService>(GBuffer(GQXCServiceNames::kWatchDog), GBuffer()) {}
