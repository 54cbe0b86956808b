/*
 * Answers each locator question by a call to the watchdog over a proxy made for that one call and
 * pointed at the configured address and port. Texts are converted to std::string on the way out
 * and back to GString on the way in. Look-ups turn a failed call into empty values, while reports
 * of a listen location or a start turn it into an exception; both trace the fault first. The
 * object changes none of its fields after construction.
 */
#include "soap/frame/GQXCSoapServiceLocator.h"

#include <string>

#include "base/encoding/GEncoding.h"
#include "base/holder/GRangeList.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXCgSoapException.h"
#include "soap/frame/GQXWProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"

namespace {

using GQXCSoapText::FromBuffer;
using GQXCSoapText::FromString;
using GQXCSoapText::ToString;

// A proxy of the process's manager aimed at this locator's watchdog. The manager's own watchdog
// proxies always call 127.0.0.1:50700; a process started with another "-w" port must find its
// watchdog there.
GAutoPtr<GQXWProxy> WatchdogProxy(const GString& address, int port) {
  GAutoPtr<GQXWProxy> proxy;
  // A process without a proxy manager can still reach its watchdog: it gets a plain proxy.
  if (GQXCProxyManager* manager = GetProxyManager())
    proxy = manager->GetWatchdogProxy();
  else
    proxy = GAutoPtr<GQXWProxy>(new GQXWProxy);
  // Set after the choice, so that both kinds of proxy call the same endpoint.
  proxy->SetEndpoint(GQXCSoapWireTransport::Endpoint(FromString(address), port));
  return proxy;
}

void TraceFailure(const char* what, GQXWProxy& proxy) {
  GString line(what);
  // The proxy is itself passed as the gSOAP context, so the fault of its last call is read from
  // it; trace before the proxy is used again or released.
  line += GQXCSoapText::FaultText(&proxy);
  line += GString("\n");
  GQXCDebugOutput::Write(line);
}

}  // namespace

GQXCSoapServiceLocator::GQXCSoapServiceLocator(const GBuffer& watchdogServiceName, const GString& watchdogAddress,
                                               int watchdogPort)
    : mWatchdogServiceName(watchdogServiceName), mWatchdogAddress(watchdogAddress), mWatchdogPort(watchdogPort) {}

GQXCSoapServiceLocator::~GQXCSoapServiceLocator() = default;

void GQXCSoapServiceLocator::GetPossibleListenLocations(const GBuffer& serviceName, const GBuffer& instanceID,
                                                        GString& ipAddress, int& port, GRangeList& portRange) {
  GAutoPtr<GQXWProxy> proxy = WatchdogProxy(mWatchdogAddress, mWatchdogPort);
  GQXCSoap::GQXWgSoapGetPossibleListenLocations answer{};
  if (proxy->GetPossibleListenLocations(FromBuffer(serviceName), FromBuffer(instanceID), answer) != SOAP_OK) {
    TraceFailure("GQXCSoapServiceLocator::GetPossibleListenLocations failed.", *proxy);
    // The out values are overwritten on failure too, so the caller never goes on with what it
    // passed in; port -1 tells a failed call apart.
    ipAddress = GString();
    port = -1;
    portRange.Clear();
    return;
  }
  ipAddress = ToString(answer.mIPAddress);
  port = answer.mPortNumber;
  // Emptied before parsing, so that no range the caller's list held before stays in the answer.
  portRange.Clear();
  portRange.Parse(ToString(answer.mPortNumberRange));
}

void GQXCSoapServiceLocator::SetListenLocation(const GBuffer& serviceName, const GBuffer& instanceID,
                                               const GString& ipAddress, int port, int processID) {
  GAutoPtr<GQXWProxy> proxy = WatchdogProxy(mWatchdogAddress, mWatchdogPort);
  int unused = 0;
  const int error =
      proxy->SetListenLocation(FromBuffer(serviceName), FromBuffer(instanceID), FromString(ipAddress), port, processID, unused);
  if (error != SOAP_OK) {
    TraceFailure("GQXCSoapServiceLocator::SetListenLocation failed.", *proxy);
    // Built while the proxy is alive, as the fault belongs to it; the proxy is released when the
    // throw leaves this scope.
    throw GQXCgSoapException(error, proxy.Get());
  }
}

void GQXCSoapServiceLocator::GetConnectLocation(const GBuffer& serviceName, const GBuffer& instanceID,
                                                GString& ipAddress, int& port) {
  // The watchdog cannot be asked where it listens before its location is known, so this test has
  // to precede the call. Only the service name counts; the instance id is not looked at.
  if (GBufferEqual(serviceName, mWatchdogServiceName)) {
    ipAddress = mWatchdogAddress;
    port = mWatchdogPort;
    return;
  }
  GAutoPtr<GQXWProxy> proxy = WatchdogProxy(mWatchdogAddress, mWatchdogPort);
  GQXCSoap::GQXWgSoapGetConnectLocation answer{};
  if (proxy->GetConnectLocation(FromBuffer(serviceName), FromBuffer(instanceID), answer) != SOAP_OK) {
    TraceFailure("GQXCSoapServiceLocator::GetConnectLocation failed\n", *proxy);
    ipAddress = GString();
    port = -1;
    return;
  }
  ipAddress = ToString(answer.mIPAddress);
  port = answer.mPortNumber;
}

void GQXCSoapServiceLocator::ServiceStarted(const GBuffer& serviceName, const GBuffer& instanceID, int port) {
  GAutoPtr<GQXWProxy> proxy = WatchdogProxy(mWatchdogAddress, mWatchdogPort);
  // The binding needs an int to fill; the outcome is judged by the returned error code alone.
  int unused = 0;
  const int error = proxy->ServiceStarted(FromBuffer(serviceName), FromBuffer(instanceID), port, unused);
  if (error != SOAP_OK) {
    TraceFailure("GQXCSoapServiceLocator::ServiceStarted failed.", *proxy);
    throw GQXCgSoapException(error, proxy.Get());
  }
}

void GQXCSoapServiceLocator::ServiceStopped(const GBuffer& serviceName, const GBuffer& instanceID) {
  GAutoPtr<GQXWProxy> proxy = WatchdogProxy(mWatchdogAddress, mWatchdogPort);
  int unused = 0;
  // The error code is neither traced nor raised, so a service can finish stopping when its
  // watchdog is already gone.
  proxy->ServiceStopped(FromBuffer(serviceName), FromBuffer(instanceID), unused);
}
