#pragma once

#include "soap/frame/GQXCRunningServicesObserver.h"

// Greets every monitor that starts with the date of the newest special event.
class GQXLogServiceUpdateListener : public GQXCRunningServicesObserver {
 public:
  void ServiceIsRunning(const GBuffer& serviceName, const GBuffer& instanceID) override;
  void ServiceIsNotRunning(const GBuffer&, const GBuffer&) override {}
  void RunningServicesChanged(const GQXCRunningServicesMap&) override {}
};
