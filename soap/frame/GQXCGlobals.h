#pragma once

#include "base/thread/GCriticalSection.h"

class GQXCActivationQueue;
class GQXCRunningServices;
class GQXCServiceLocator;

// The frame's process-wide state: the process lock that the main thread holds while it works
// (connection threads take it to answer from the process's state at once), the service locator
// and the table of running services. Each slot owns its object and deletes the previous one
// when it is replaced; what is left is deleted when the process ends.
class GQXCGlobals {
 public:
  GQXCGlobals(const GQXCGlobals&) = delete;
  GQXCGlobals& operator=(const GQXCGlobals&) = delete;

  GCriticalSection& GetProcessLock() { return mProcessLock; }

  GQXCServiceLocator* GetServiceLocator() const { return mServiceLocator; }
  void SetServiceLocator(GQXCServiceLocator* locator);
  GQXCRunningServices* GetRunningServices() const { return mRunningServices; }
  void SetRunningServices(GQXCRunningServices* services);

 private:
  friend GQXCGlobals& GetGQXCGlobals();
  GQXCGlobals() = default;
  ~GQXCGlobals();

  GCriticalSection mProcessLock;
  GQXCServiceLocator* mServiceLocator = nullptr;
  GQXCRunningServices* mRunningServices = nullptr;
};

GQXCGlobals& GetGQXCGlobals();

// Shorthands for the slots of the globals.
GQXCServiceLocator* GetServiceLocator();
void SetServiceLocator(GQXCServiceLocator* locator);
GQXCRunningServices* GetRunningServices();
void SetRunningServices(GQXCRunningServices* services);

// The process's activation queue: null until the process installs one. Installing deletes the
// previous queue first, and with it every request still queued, without running them.
GQXCActivationQueue* GetActivationQueue();
void SetActivationQueue(GQXCActivationQueue* queue);
