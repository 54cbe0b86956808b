#pragma once

#include "soap/frame/GQXCRunningServicesObserver.h"

// Watches the table of running services for the engine: when it stops, the monitor forgets its
// job folders and waiting changes, since the engine sends everything anew when it is back.
class GQXFIMServiceUpdateListener : public GQXCRunningServicesObserver {
 public:
  void ServiceIsRunning(const GBuffer& serviceName, const GBuffer& instanceID) override;
  void ServiceIsNotRunning(const GBuffer& serviceName, const GBuffer& instanceID) override;
  void RunningServicesChanged(const GQXCRunningServicesMap& services) override;
};
