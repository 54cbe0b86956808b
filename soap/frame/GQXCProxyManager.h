#pragma once

#include "base/container/GHashTable.h"
#include "base/holder/GAutoPtr.h"
#include "base/thread/GCriticalSection.h"
#include "soap/frame/GQXCServiceKey.h"

class GQXCLProxy;
class GQXCProxyEndpoint;
class GQXEProxy;
class GQXFIMProxy;
class GQXJMProxy;
class GQXLPMProxy;
class GQXLPProxy;
class GQXLPSProxy;
class GQXLogProxy;
class GQXMUProxy;
class GQXWProxy;

// Hands out a fresh client proxy for every call, with the endpoint of the called service worked
// out at that moment: from the table of running services, else from the service locator, else
// 127.0.0.1 port 0, on which the call fails at once. The watchdog's proxies always call the
// endpoint fixed at construction, 127.0.0.1:50700. Include the proxy's own header to use it.
class GQXCProxyManager {
 public:
  static constexpr int kWatchdogPort = 50700;
  static constexpr int kMonitorTimeout = 30;

  GQXCProxyManager();
  GQXCProxyManager(const GQXCProxyManager&) = delete;
  GQXCProxyManager& operator=(const GQXCProxyManager&) = delete;
  ~GQXCProxyManager();

  // The receive and send time-out of the proxies prepared from now on (gSOAP's convention:
  // positive seconds, negative microseconds). 0, the start value, stands for the frame's
  // finite defaults: no proxy waits forever.
  void SetTimeout(int timeout);
  int GetTimeout() const { return mTimeout; }

  GAutoPtr<GQXWProxy> GetWatchdogProxy();
  GAutoPtr<GQXCLProxy> GetCleanerProxy();
  GAutoPtr<GQXEProxy> GetEngineProxy();
  GAutoPtr<GQXFIMProxy> GetFolderInputMonitorProxy();
  GAutoPtr<GQXJMProxy> GetJobManagerProxy();
  GAutoPtr<GQXLPMProxy> GetLibProcessManagerProxy();
  GAutoPtr<GQXLPProxy> GetLibProcessorProxy(const GBuffer& instanceID);
  GAutoPtr<GQXLPSProxy> GetLibProcessSchedulerProxy();
  GAutoPtr<GQXLogProxy> GetLoggerProxy();
  // Receive and send time-outs of 30 s, whatever the manager's time-out.
  GAutoPtr<GQXMUProxy> GetMonitorProxy(const GBuffer& instanceID);

  // Resolves the service's endpoint, records it in the map and gives the proxy a copy with the
  // manager's time-outs and the process's namespace table. Without a proxy nothing changes.
  void SetEndpoint(const GBuffer& serviceName, const GBuffer& instanceID, GQXCProxyEndpoint* proxy);
  // The endpoint text last recorded for the service; false when there is none.
  bool FindAddress(const GQXCServiceKey& key, GBuffer& endpoint) const;

 private:
  template <class Proxy>
  GAutoPtr<Proxy> MakeProxy(const char* serviceName, const GBuffer& instanceID);

  mutable GCriticalSection mLock;
  GHashTable<GQXCServiceKey, GBuffer> mAddresses;
  int mTimeout;
};

// The process's one manager.
void CreateProxyManager();
GQXCProxyManager* GetProxyManager();
void DestroyProxyManager();
