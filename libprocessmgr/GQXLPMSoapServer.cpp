/*
 * Hands the shared SOAP server template its service name; all else is inherited.
 */
#include "libprocessmgr/GQXLPMSoapServer.h"

#include "base/string/GBuffer.h"

GQXLPMSoapServer::GQXLPMSoapServer() : GQXCgSoapServer<GQXLPMLibProcessMgrService>(GBuffer(kServiceName), GBuffer()) {}
