#include "soap/frame/GQXCgSoapConnection.h"

#include <stdsoap2.h>

namespace {
// Connection threads serve one connection each, so the caller is a property of the thread.
thread_local long tCallerUser = -1;
}  // namespace

GQXCgSoapConnection::~GQXCgSoapConnection() = default;

long GQXCgSoapConnection::GetCallerUser() { return tCallerUser; }

GQXCgSoapConnection::CallerScope::CallerScope(long user) : mPrevious(tCallerUser) { tCallerUser = user; }

GQXCgSoapConnection::CallerScope::~CallerScope() { tCallerUser = mPrevious; }

void GQXCgSoapConnection::Release(soap* context) {
  soap_destroy(context);
  soap_end(context);
  context->master = SOAP_INVALID_SOCKET;
  soap_force_closesock(context);
}
