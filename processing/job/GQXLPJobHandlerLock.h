#pragma once

// Holds the handlers' lock for a scope.
class GQXLPJobHandlerLock {
 public:
  GQXLPJobHandlerLock();
  ~GQXLPJobHandlerLock();
  GQXLPJobHandlerLock(const GQXLPJobHandlerLock&) = delete;
  GQXLPJobHandlerLock& operator=(const GQXLPJobHandlerLock&) = delete;
};
