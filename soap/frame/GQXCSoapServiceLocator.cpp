#include "soap/frame/GQXCSoapServiceLocator.h"

#include <sstream>
#include <string>

#include "base/encoding/GEncoding.h"
#include "base/holder/GRangeList.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCgSoapException.h"
#include "soap/frame/GQXWProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"

namespace {

std::string Bytes(const GBuffer& text) { return std::string(text.Length() == 0 ? "" : text.Data(), text.Length()); }

std::string Utf8(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  return Bytes(bytes);
}

GString FromUtf8(const std::string& text) { return GString::FromUTF8(text.c_str(), static_cast<int>(text.size())); }

// A proxy of the process's manager aimed at this locator's watchdog. The manager's own watchdog
// proxies always call 127.0.0.1:50700; a process started with another "-w" port must find its
// watchdog there.
GAutoPtr<GQXWProxy> WatchdogProxy(const GString& address, int port) {
  GAutoPtr<GQXWProxy> proxy;
  if (GQXCProxyManager* manager = GetProxyManager())
    proxy = manager->GetWatchdogProxy();
  else
    proxy = GAutoPtr<GQXWProxy>(new GQXWProxy);
  proxy->SetEndpoint(GQXCSoapWireTransport::Endpoint(Utf8(address), port));
  return proxy;
}

void TraceFailure(const char* what, GQXWProxy& proxy) {
  std::ostringstream fault;
  proxy.soap_stream_fault(fault);
  GString line(what);
  line += FromUtf8(fault.str());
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
  if (proxy->GetPossibleListenLocations(Bytes(serviceName), Bytes(instanceID), answer) != SOAP_OK) {
    TraceFailure("GQXCSoapServiceLocator::GetPossibleListenLocations failed.", *proxy);
    ipAddress = GString();
    port = -1;
    portRange.Clear();
    return;
  }
  ipAddress = FromUtf8(answer.mIPAddress);
  port = answer.mPortNumber;
  portRange.Clear();
  portRange.Parse(FromUtf8(answer.mPortNumberRange));
}

void GQXCSoapServiceLocator::SetListenLocation(const GBuffer& serviceName, const GBuffer& instanceID,
                                               const GString& ipAddress, int port, int processID) {
  GAutoPtr<GQXWProxy> proxy = WatchdogProxy(mWatchdogAddress, mWatchdogPort);
  int unused = 0;
  const int error =
      proxy->SetListenLocation(Bytes(serviceName), Bytes(instanceID), Utf8(ipAddress), port, processID, unused);
  if (error != SOAP_OK) {
    TraceFailure("GQXCSoapServiceLocator::SetListenLocation failed.", *proxy);
    throw GQXCgSoapException(error, proxy.Get());
  }
}

void GQXCSoapServiceLocator::GetConnectLocation(const GBuffer& serviceName, const GBuffer& instanceID,
                                                GString& ipAddress, int& port) {
  if (GBufferEqual(serviceName, mWatchdogServiceName)) {
    ipAddress = mWatchdogAddress;
    port = mWatchdogPort;
    return;
  }
  GAutoPtr<GQXWProxy> proxy = WatchdogProxy(mWatchdogAddress, mWatchdogPort);
  GQXCSoap::GQXWgSoapGetConnectLocation answer{};
  if (proxy->GetConnectLocation(Bytes(serviceName), Bytes(instanceID), answer) != SOAP_OK) {
    TraceFailure("GQXCSoapServiceLocator::GetConnectLocation failed\n", *proxy);
    ipAddress = GString();
    port = -1;
    return;
  }
  ipAddress = FromUtf8(answer.mIPAddress);
  port = answer.mPortNumber;
}

void GQXCSoapServiceLocator::ServiceStarted(const GBuffer& serviceName, const GBuffer& instanceID, int port) {
  GAutoPtr<GQXWProxy> proxy = WatchdogProxy(mWatchdogAddress, mWatchdogPort);
  int unused = 0;
  const int error = proxy->ServiceStarted(Bytes(serviceName), Bytes(instanceID), port, unused);
  if (error != SOAP_OK) {
    TraceFailure("GQXCSoapServiceLocator::ServiceStarted failed.", *proxy);
    throw GQXCgSoapException(error, proxy.Get());
  }
}

void GQXCSoapServiceLocator::ServiceStopped(const GBuffer& serviceName, const GBuffer& instanceID) {
  GAutoPtr<GQXWProxy> proxy = WatchdogProxy(mWatchdogAddress, mWatchdogPort);
  int unused = 0;
  proxy->ServiceStopped(Bytes(serviceName), Bytes(instanceID), unused);
}
