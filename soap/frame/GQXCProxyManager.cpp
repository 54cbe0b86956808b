/*
 * Builds client proxies that are ready to call: each gets an endpoint, timeouts and the namespace
 * table of its service. Most getters go through MakeProxy to SetEndpoint, which resolves the
 * address afresh for each new proxy and notes the result in a map guarded by mLock. The watchdog's
 * getter instead reads that map, which the constructor seeds with a fixed endpoint, so it needs no
 * lookup of running services or locator. One process-wide manager is installed, fetched and
 * removed by the free functions at the end.
 */
#include "soap/frame/GQXCProxyManager.h"

#include <atomic>
#include <string>

#include "base/encoding/GEncoding.h"
#include "base/string/GString.h"
#include "base/thread/GCriticalSectionLock.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCProxySupport.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCServiceLocator.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/frame/GQXFIMProxy.h"
#include "soap/frame/GQXJMProxy.h"
#include "soap/frame/GQXLPMProxy.h"
#include "soap/frame/GQXLPProxy.h"
#include "soap/frame/GQXLPSProxy.h"
#include "soap/frame/GQXLogProxy.h"
#include "soap/frame/GQXMUProxy.h"
#include "soap/frame/GQXWProxy.h"

namespace {

// Owns the current manager. GetProxyManager hands out the bare pointer, so a caller must not keep
// using it across CreateProxyManager or DestroyProxyManager.
std::atomic<GQXCProxyManager*> gProxyManager{nullptr};

const GBuffer& NoInstance() {
  static const GBuffer empty;
  return empty;
}

GBuffer EndpointText(const GString& address, int port) {
  GBuffer text;
  address.ConvertTo(text, GEncoding::GetASCII());
  text += ":";
  text += GBuffer(port);
  return text;
}

std::string ToStdString(const GBuffer& text) {
  return std::string(text.Length() == 0 ? "" : text.Data(), text.Length());
}

}  // namespace

GQXCProxyManager::GQXCProxyManager() : mTimeout(0) {
  // Must be in place before the first GetWatchdogProxy, which has no other source for the address.
  // Asking the locator there could recurse, since the locator may itself need a watchdog proxy.
  mAddresses.Insert(GQXCServiceKey(GBuffer(GQXCServiceNames::kWatchDog), NoInstance()),
                    EndpointText(GString("127.0.0.1"), kWatchdogPort));
}

GQXCProxyManager::~GQXCProxyManager() = default;

// Affects proxies prepared afterwards; zero brings back the separate default receive and send
// timeouts.
void GQXCProxyManager::SetTimeout(int timeout) { mTimeout = timeout; }

bool GQXCProxyManager::FindAddress(const GQXCServiceKey& key, GBuffer& endpoint) const {
  GCriticalSectionLock hold(mLock);
  return mAddresses.Lookup(key, endpoint);
}

// Tries the process's own table of running services first, then the locator, and last an endpoint
// that cannot be reached. The caller thus gets a usable proxy object even for an unknown service,
// and the failure shows up when the call is made.
void GQXCProxyManager::SetEndpoint(const GBuffer& serviceName, const GBuffer& instanceID, GQXCProxyEndpoint* proxy) {
  if (proxy == nullptr) return;
  GString address;
  int port = 0;
  GQXCRunningServices* services = GetRunningServices();
  GQXCRunningService running;
  if (services != nullptr && services->Find(serviceName, instanceID, running)) {
    address = running.mIPAddress;
    port = running.mCurrentPort;
  } else {
    // The locator may itself call the watchdog through a proxy of this manager: no lock here.
    if (GQXCServiceLocator* locator = GetServiceLocator())
      locator->GetConnectLocation(serviceName, instanceID, address, port);
    if (address.IsEmpty()) {
      GString line("GQXCProxyManager: address for  ");
      line += GString(serviceName, GEncoding::GetASCII());
      line += GString(" (");
      line += GString(instanceID, GEncoding::GetASCII());
      line += GString(") not found.\n");
      GQXCDebugOutput::WriteAt(6, line);
      // No service listens on port 0 of the loopback address: the call fails at once.
      address = GString("127.0.0.1");
      port = 0;
    }
  }
  const GBuffer text = EndpointText(address, port);
  {
    GCriticalSectionLock hold(mLock);
    mAddresses.Insert(GQXCServiceKey(serviceName, instanceID), text);
  }
  proxy->SetEndpoint(ToStdString(text));
  soap* context = proxy->GetContext();
  // gSOAP takes positive values as seconds, so a timeout of 30 allows 30 seconds for receiving and
  // 30 for sending.
  context->recv_timeout = mTimeout != 0 ? mTimeout : GQXCProxySupport::kReceiveTimeout;
  context->send_timeout = mTimeout != 0 ? mTimeout : GQXCProxySupport::kSendTimeout;
  // The proxy's calls declare only the namespaces a call to its service uses.
  soap_set_namespaces(context, GQXCServiceNames::NamespacesOf(serviceName.CStr()));
}

template <class Proxy>
GAutoPtr<Proxy> GQXCProxyManager::MakeProxy(const char* serviceName, const GBuffer& instanceID) {
  GAutoPtr<Proxy> proxy(new Proxy);
  SetEndpoint(GBuffer(serviceName), instanceID, proxy.Get());
  return proxy;
}

// Does not pass through SetEndpoint, so a value given to SetTimeout is not applied here and the
// timeouts stay as the proxy's constructor left them.
GAutoPtr<GQXWProxy> GQXCProxyManager::GetWatchdogProxy() {
  GAutoPtr<GQXWProxy> proxy(new GQXWProxy);
  GBuffer text;
  FindAddress(GQXCServiceKey(GBuffer(GQXCServiceNames::kWatchDog), NoInstance()), text);
  proxy->SetEndpoint(ToStdString(text));
  soap_set_namespaces(proxy.Get(), GQXCServiceNames::NamespacesOf(GQXCServiceNames::kWatchDog));
  return proxy;
}

GAutoPtr<GQXCLProxy> GQXCProxyManager::GetCleanerProxy() {
  return MakeProxy<GQXCLProxy>(GQXCServiceNames::kCleaner, NoInstance());
}

GAutoPtr<GQXEProxy> GQXCProxyManager::GetEngineProxy() {
  return MakeProxy<GQXEProxy>(GQXCServiceNames::kEngine, NoInstance());
}

GAutoPtr<GQXFIMProxy> GQXCProxyManager::GetFolderInputMonitorProxy() {
  return MakeProxy<GQXFIMProxy>(GQXCServiceNames::kFolderInputMonitor, NoInstance());
}

GAutoPtr<GQXJMProxy> GQXCProxyManager::GetJobManagerProxy() {
  return MakeProxy<GQXJMProxy>(GQXCServiceNames::kJobManager, NoInstance());
}

GAutoPtr<GQXLPMProxy> GQXCProxyManager::GetLibProcessManagerProxy() {
  return MakeProxy<GQXLPMProxy>(GQXCServiceNames::kLibProcessManager, NoInstance());
}

GAutoPtr<GQXLPProxy> GQXCProxyManager::GetLibProcessorProxy(const GBuffer& instanceID) {
  return MakeProxy<GQXLPProxy>(GQXCServiceNames::kLibProcessor, instanceID);
}

GAutoPtr<GQXLPSProxy> GQXCProxyManager::GetLibProcessSchedulerProxy() {
  return MakeProxy<GQXLPSProxy>(GQXCServiceNames::kLibProcessScheduler, NoInstance());
}

GAutoPtr<GQXLogProxy> GQXCProxyManager::GetLoggerProxy() {
  return MakeProxy<GQXLogProxy>(GQXCServiceNames::kLogger, NoInstance());
}

GAutoPtr<GQXMUProxy> GQXCProxyManager::GetMonitorProxy(const GBuffer& instanceID) {
  GAutoPtr<GQXMUProxy> proxy = MakeProxy<GQXMUProxy>(GQXCServiceNames::kMonitor, instanceID);
  // Has to follow MakeProxy, whose SetEndpoint has just written the general timeouts; monitor
  // calls therefore ignore SetTimeout.
  proxy->recv_timeout = kMonitorTimeout;
  proxy->send_timeout = kMonitorTimeout;
  return proxy;
}

void CreateProxyManager() {
  // If the allocation fails, null is installed and the previous manager is still deleted, so
  // GetProxyManager can return null after this call.
  GQXCProxyManager* manager = new (std::nothrow) GQXCProxyManager;
  delete gProxyManager.exchange(manager);
}

GQXCProxyManager* GetProxyManager() { return gProxyManager; }

// The pointer is swapped out before the deletion, so a repeated call finds null and deletes
// nothing.
void DestroyProxyManager() { delete gProxyManager.exchange(nullptr); }
