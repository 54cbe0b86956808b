/*
 * Hands the engine's service name to the shared server base.
 */
#include "engine/GQXESoapServer.h"

#include "base/string/GBuffer.h"
#include "soap/frame/GQXCServiceNames.h"

GQXESoapServer::GQXESoapServer() : GQXCgSoapServer<GQXESoapService>(GBuffer(GQXCServiceNames::kEngine), GBuffer()) {}
