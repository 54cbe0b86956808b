#pragma once

#include "soap/frame/GQXCRunningServicesObserver.h"

// Tells the process manager of a processing instance that left the running services, before the
// push's new processor list is applied.
class GQXLPMServiceUpdateListener : public GQXCRunningServicesObserver {
 public:
  void ServiceIsRunning(const GBuffer& serviceName, const GBuffer& instanceID) override;
  void ServiceIsNotRunning(const GBuffer& serviceName, const GBuffer& instanceID) override;
  void RunningServicesChanged(const GQXCRunningServicesMap& services) override;
};
