/*
 * Builds the base server from the fixed service name and the instance id in UTF-8.
 */
#include "libprocessor/GQXLPSoapServer.h"

#include "base/string/GBuffer.h"
#include "soap/frame/GQXCServiceNames.h"

GQXLPSoapServer::GQXLPSoapServer(const GString& instanceID)
    : GQXCgSoapServer<GQXLPLibProcessorService>(GBuffer(GQXCServiceNames::kLibProcessor), instanceID.ToUTF8()) {}
