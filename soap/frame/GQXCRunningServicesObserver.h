#pragma once

#include "base/container/GHashTable.h"
#include "soap/frame/GQXCRunningService.h"
#include "soap/frame/GQXCServiceKey.h"

using GQXCRunningServicesMap = GHashTable<GQXCServiceKey, GQXCRunningService>;

// Told by the table of running services when a peer comes up or goes away, synchronously on the
// thread that changed the table.
class GQXCRunningServicesObserver {
 public:
  virtual ~GQXCRunningServicesObserver();
  // A service has appeared, or has come back with another process id.
  virtual void ServiceIsRunning(const GBuffer& serviceName, const GBuffer& instanceID) = 0;
  // A service has disappeared, or its process id has changed.
  virtual void ServiceIsNotRunning(const GBuffer& serviceName, const GBuffer& instanceID) = 0;
  // The table has changed; the map as it now stands.
  virtual void RunningServicesChanged(const GQXCRunningServicesMap& services) = 0;
};
