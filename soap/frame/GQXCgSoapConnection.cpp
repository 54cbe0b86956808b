#include "soap/frame/GQXCgSoapConnection.h"

#include <stdsoap2.h>

GQXCgSoapConnection::~GQXCgSoapConnection() = default;

void GQXCgSoapConnection::Release(soap* context) {
  soap_destroy(context);
  soap_end(context);
  context->master = SOAP_INVALID_SOCKET;
  soap_force_closesock(context);
}
