#pragma once

#include <atomic>

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/thread/GCriticalSection.h"

class GProgressReport;

// The process's progress service. Work that knows its share of a larger task brackets itself
// with Begin (the share of its parent that it covers) and End; each thread has its own stack of
// such levels, so threads never mix their progress. A sink, when set, is offered the progress
// after every End, scaled by the sink's scale. An abort request is seen by the next Begin (or
// CheckAbort) of any thread, which raises GAbortException.
class GProgress {
 public:
  // Unused stacks kept for threads that start anew.
  static constexpr int kMaxCachedStacks = 5;

  GProgress();
  virtual void Begin(double weight);
  virtual void End();
  // Takes ownership; the old sink is deleted.
  virtual void SetSink(GProgressReport* sink);
  virtual void Update();
  virtual void CheckAbort();
  virtual ~GProgress();
  // The calling thread's progress: 1.0 without levels.
  virtual double GetProgress();

  void RequestAbort() { mAbort = true; }
  GProgressReport* GetSink() const { return mSink; }
  int GetCachedStackCount();

  // The process-wide instance (made by the library start-up); Set deletes the one it replaces.
  static GProgress* Get();
  static void Set(GProgress* progress);

 private:
  struct Level {
    double weight;
    double done;
  };
  using Stack = GTable<Level>;
  // Thread ids wrapped so that the hash table finds their hash.
  struct ThreadKey {
    unsigned long long id;
    bool operator==(const ThreadKey& other) const { return id == other.id; }
    friend uint32_t GHashValue(const ThreadKey& key) { return static_cast<uint32_t>(key.id ^ (key.id >> 32)); }
  };
  static ThreadKey CurrentThread();

  GProgressReport* mSink;
  std::atomic<bool> mAbort;
  GCriticalSection mLock;
  GHashTable<ThreadKey, Stack*> mStacks;
  GTable<Stack*> mCache;
};

// Begin (0) and End on the process-wide instance, for code that copies streams in pieces: each
// piece is a point where an abort request takes effect. Nothing happens without an instance.
void GProgressBegin();
void GProgressEnd();
