#pragma once

#include "soap/frame/GQXCRunningServicesObserver.h"

// Keeps the processes that register anew in step with the engine: for every service the
// watchdog's table shows as new (or back with another process id) it queues the requests that
// hand that service the engine's current state; for a folder input monitor or library process
// manager that went away it resets the hot folder state the lost process had in hand. Told on
// the main thread, under the process lock, while the pushed table is applied.
class GQXEServiceSynchronizer : public GQXCRunningServicesObserver {
 public:
  GQXEServiceSynchronizer() = default;
  ~GQXEServiceSynchronizer() override;

  void ServiceIsRunning(const GBuffer& serviceName, const GBuffer& instanceID) override;
  void ServiceIsNotRunning(const GBuffer& serviceName, const GBuffer& instanceID) override;
  void RunningServicesChanged(const GQXCRunningServicesMap& services) override;

  static void RunMethodeRequestsForNewServices(const GBuffer& serviceName);
  static void ServiceGone(const GBuffer& serviceName);
};
