#include "engine/GQXESoapServer.h"

#include "base/string/GBuffer.h"
#include "soap/frame/GQXCServiceNames.h"

int GQXLPSSoapService::Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) {
  outPong = GQXCSoap::eGQXCgSoapControl_Pong;
  return SOAP_OK;
}

int GQXJMSoapService::Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) {
  outPong = GQXCSoap::eGQXCgSoapControl_Pong;
  return SOAP_OK;
}

GQXESoapServer::GQXESoapServer() : GQXCgSoapServer<GQXESoapService>(GBuffer(GQXCServiceNames::kEngine), GBuffer()) {}

GQXLPSSoapServer::GQXLPSSoapServer()
    : GQXCgSoapServer<GQXLPSSoapService>(GBuffer(GQXCServiceNames::kLibProcessScheduler), GBuffer()) {}

GQXJMSoapServer::GQXJMSoapServer()
    : GQXCgSoapServer<GQXJMSoapService>(GBuffer(GQXCServiceNames::kJobManager), GBuffer()) {}
