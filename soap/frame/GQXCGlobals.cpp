/*
 * Holds the process-wide slots and replaces their contents. The locator and the running services
 * live in one function-local object, created on first use and destroyed at process end. The
 * activation queue sits apart in an atomic pointer, so that connection threads can read it without
 * a lock.
 */
#include "soap/frame/GQXCGlobals.h"

#include <atomic>

#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCServiceLocator.h"

namespace {

// Read by connection threads while they queue requests, replaced by the main thread.
std::atomic<GQXCActivationQueue*> gActivationQueue{nullptr};

}  // namespace

GQXCGlobals::~GQXCGlobals() {
  // The running services are deleted before the locator.
  SetRunningServices(nullptr);
  SetServiceLocator(nullptr);
}

void GQXCGlobals::SetServiceLocator(GQXCServiceLocator* locator) {
  // Setting the installed object again must do nothing, or the slot would keep a pointer to a
  // deleted object.
  if (locator == mServiceLocator) return;
  delete mServiceLocator;
  mServiceLocator = locator;
}

void GQXCGlobals::SetRunningServices(GQXCRunningServices* services) {
  if (services == mRunningServices) return;
  delete mRunningServices;
  mRunningServices = services;
}

GQXCGlobals& GetGQXCGlobals() {
  static GQXCGlobals globals;
  return globals;
}

GQXCServiceLocator* GetServiceLocator() { return GetGQXCGlobals().GetServiceLocator(); }

void SetServiceLocator(GQXCServiceLocator* locator) { GetGQXCGlobals().SetServiceLocator(locator); }

GQXCRunningServices* GetRunningServices() { return GetGQXCGlobals().GetRunningServices(); }

void SetRunningServices(GQXCRunningServices* services) { GetGQXCGlobals().SetRunningServices(services); }

GQXCActivationQueue* GetActivationQueue() { return gActivationQueue; }

void SetActivationQueue(GQXCActivationQueue* queue) {
  if (gActivationQueue == queue) return;
  // Nobody may reach the old queue while its requests are deleted.
  delete gActivationQueue.exchange(nullptr);
  // Published only after the old queue is gone; until then GetActivationQueue returns null, so
  // callers must expect that.
  gActivationQueue = queue;
}
