#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/ipc/GSharedMemoryStream.h"

// One registered queue: its session, owner and number.
struct GIPCQueueEntry {
  int32_t mSession = 0;
  int32_t mProcess = 0;
  int32_t mNumber = 0;
  bool operator==(const GIPCQueueEntry& other) const {
    return mSession == other.mSession && mProcess == other.mProcess && mNumber == other.mNumber;
  }
};

// The registry of the listening queues of one session: the shared block named by GIPCName(201)
// in the session's namespace. Layout (little-endian 32-bit): version 1, allocation counter (the
// clock at creation, raised by one for each queue number given out), end (12 when empty), then
// at most 1024 entries of (process id, queue number). Entries this object made are removed
// when it is deleted.
class GIPCQueueRegistry {
 public:
  static constexpr int kUsableSize = 8204;
  static constexpr int kVersion = 1;
  static constexpr int kHeaderBytes = 12;
  static constexpr int kEntryBytes = 8;
  static constexpr int kMaxEntries = 1024;

  // Creates or opens the session's registry; one of another version raises 40154.
  explicit GIPCQueueRegistry(int session);
  ~GIPCQueueRegistry();
  GIPCQueueRegistry(const GIPCQueueRegistry&) = delete;
  GIPCQueueRegistry& operator=(const GIPCQueueRegistry&) = delete;
  // The registry of another session when its block exists, else null.
  static GIPCQueueRegistry* OpenExisting(int session);

  int GetSession() const { return mSession; }
  // Hold the registry across several steps (nesting with the steps' own holds).
  void Lock() { mStream.Lock(); }
  void Unlock() { mStream.Unlock(); }
  // A queue number for the process, entered in the registry; 0 on any failure or when the
  // registry is full.
  int AllocateQueue(int processId);
  // Appends every entry.
  void ListQueues(GTable<GIPCQueueEntry>& entries);
  void RemoveEntry(int processId, int number);
  void RemoveProcess(int processId);

 private:
  struct OpenOnly {};
  GIPCQueueRegistry(int session, OpenOnly);
  void CheckVersion();
  int ReadEnd();
  // Removes the entry at the offset by moving the last entry into its place.
  void RemoveAt(int offset, int& end);

  int mSession;
  GSharedMemoryStream mStream;
  GTable<GIPCQueueEntry> mLocal;
};
