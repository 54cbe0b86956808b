/*
 * Gives the shared SOAP server template the job manager's service name.
 */
#include "engine/GQXJMSoapServer.h"

#include "base/string/GBuffer.h"
#include "soap/frame/GQXCServiceNames.h"

GQXJMSoapServer::GQXJMSoapServer()
    : GQXCgSoapServer<GQXJMSoapService>(GBuffer(GQXCServiceNames::kJobManager), GBuffer()) {}
