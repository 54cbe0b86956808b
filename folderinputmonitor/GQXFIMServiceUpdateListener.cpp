/*
 * Reacts to one event, the engine's stop, by clearing the monitor core; the other notifications
 * are accepted and ignored.
 */
#include "folderinputmonitor/GQXFIMServiceUpdateListener.h"

#include "folderinputmonitor/GQXFIMMonitorImp.h"
#include "soap/frame/GQXCServiceNames.h"

void GQXFIMServiceUpdateListener::ServiceIsRunning(const GBuffer&, const GBuffer&) {}

void GQXFIMServiceUpdateListener::ServiceIsNotRunning(const GBuffer& serviceName, const GBuffer&) {
  // The stop of another service must not discard folders and changes, since the engine is the one
  // that receives them.
  if (serviceName != GBuffer(GQXCServiceNames::kEngine)) return;
  if (GQXFIMMonitorImp* monitor = GetMonitorImp()) monitor->Clear();
}

void GQXFIMServiceUpdateListener::RunningServicesChanged(const GQXCRunningServicesMap&) {}
