/*
 * Gives the base server the scheduler's service name and instance id.
 */
#include "engine/GQXLPSSoapServer.h"

#include "base/string/GBuffer.h"
#include "soap/frame/GQXCServiceNames.h"

GQXLPSSoapServer::GQXLPSSoapServer()
    : GQXCgSoapServer<GQXLPSSoapService>(GBuffer(GQXCServiceNames::kLibProcessScheduler), GBuffer()) {}
