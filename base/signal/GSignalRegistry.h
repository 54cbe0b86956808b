#pragma once

class GSignalBase;

// The process's signals by number. A signal is made on first use and lives until Clear (library
// shut-down). Lookups are locked, so any thread may ask for a signal.
class GSignalRegistry {
 public:
  using Factory = GSignalBase* (*)(int number);

  static GSignalBase* Find(int number);
  // As Find, but gives up (null) instead of waiting when another thread holds the registry: the
  // allocation-failure handler looks up "memory low" while it holds the allocator.
  static GSignalBase* TryFind(int number);
  // The signal of the number, made with the factory when there is none yet. Raises
  // GSimpleException when the number is already in use with another message type.
  static GSignalBase* FindOrCreate(int number, const void* typeTag, Factory factory);
  static int Count();
  // Drops the queued deferred deliveries and deletes every signal. Receivers should have
  // unsubscribed; a signal that this thread is delivering is deleted when its delivery ends.
  static void Clear();
};
