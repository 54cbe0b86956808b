#pragma once

// Runs the requests of the process's activation queue on the main thread, one per call.
class GQXCScheduler {
 public:
  // Takes the front request of the global queue, if any, runs it and deletes it. A GException
  // of the request is logged to the central log and goes no further; any other exception leaves
  // after the request has been deleted.
  static void HandlePendingRequest();
  // Makes the main loop pass soon without a request: for a served call that changed, under the
  // process lock, state that the next pass acts on.
  static void WakeMainThread();
};
