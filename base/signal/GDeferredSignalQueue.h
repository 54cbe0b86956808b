#pragma once

class GDeferredDelivery;

// The process's queue of deliveries to deferred receivers, made at library start-up and run by
// the thread that drives the process's main loop. Its own lock guards it, so emissions on any
// thread may post.
class GDeferredSignalQueue {
 public:
  static void Create();
  static bool IsCreated();
  // Takes the record; without a queue the record is deleted unrun.
  static void Post(GDeferredDelivery* record);
  // Runs the queued records in the order they were posted (and those posted meanwhile), deleting
  // each after it ran. An exception of a receiver passes on; the records behind it stay queued.
  static int RunPending();
  static int PendingCount();
  // Deletes the queued records without running them; the queue stays.
  static void DropPending();
  // Library shut-down: deletes the queued records unrun, last first, frees the queue, then
  // clears the signal registry.
  static void Destroy();
};
