/*
 * Keeps deliveries in one process-wide table, from Create until Destroy. Post appends a record and
 * thereby owns it; RunPending takes records from the front one by one. Records run and, apart from
 * a failed append, are deleted outside the lock, so their code may post again while other threads
 * do the same.
 */
#include "base/signal/GDeferredSignalQueue.h"

#include "base/container/GTable.h"
#include "base/signal/GDeferredDelivery.h"
#include "base/signal/GSignalRegistry.h"
#include "base/thread/GCriticalSection.h"
#include "base/thread/GCriticalSectionLock.h"

namespace {
// Recursive: an allocation failure while a record is appended may announce "memory low", whose
// emission posts again on the same thread.
GCriticalSection& QueueLock() {
  // Never destroyed, so a post during process exit still finds a valid lock.
  static GCriticalSection* lock = new GCriticalSection;
  return *lock;
}
GTable<GDeferredDelivery*>* sQueue = nullptr;

// Empties the queue into records (under the lock) so that they are deleted outside it.
void TakeAll(GTable<GDeferredDelivery*>& records) {
  GCriticalSectionLock lock(QueueLock());
  if (sQueue == nullptr) return;
  // Reserving first means that a failed allocation leaves the records queued, since the queue is
  // emptied last.
  records.Reserve(sQueue->Count());
  for (GDeferredDelivery* record : *sQueue) records.Append(record);
  sQueue->RemoveAll();
}
}  // namespace

void GDeferredSignalQueue::Create() {
  GCriticalSectionLock lock(QueueLock());
  if (sQueue == nullptr) sQueue = new GTable<GDeferredDelivery*>;
}

bool GDeferredSignalQueue::IsCreated() {
  GCriticalSectionLock lock(QueueLock());
  return sQueue != nullptr;
}

void GDeferredSignalQueue::Post(GDeferredDelivery* record) {
  if (record == nullptr) return;
  {
    GCriticalSectionLock lock(QueueLock());
    if (sQueue != nullptr) {
      try {
        sQueue->Append(record);
        return;
      } catch (...) {
        // Post owns the record even when the append fails, so the caller must not delete it after
        // an exception.
        delete record;
        throw;
      }
    }
  }
  delete record;
}

int GDeferredSignalQueue::RunPending() {
  int ran = 0;
  for (;;) {
    GDeferredDelivery* record = nullptr;
    {
      GCriticalSectionLock lock(QueueLock());
      if (sQueue == nullptr || sQueue->IsEmpty()) return ran;
      record = (*sQueue)[0];
      sQueue->RemoveAt(0);
    }
    // Deletes the record also when Run throws; it has already left the queue, so a later call
    // won't run it again.
    struct Deleter {
      GDeferredDelivery* mRecord;
      ~Deleter() { delete mRecord; }
    } deleter{record};
    record->Run();
    ++ran;
  }
}

int GDeferredSignalQueue::PendingCount() {
  GCriticalSectionLock lock(QueueLock());
  return sQueue != nullptr ? sQueue->Count() : 0;
}

void GDeferredSignalQueue::DropPending() {
  GTable<GDeferredDelivery*> records;
  TakeAll(records);
  while (!records.IsEmpty()) records.DeleteAt(records.Count() - 1);
}

void GDeferredSignalQueue::Destroy() {
  DropPending();
  GTable<GDeferredDelivery*>* queue = nullptr;
  {
    GCriticalSectionLock lock(QueueLock());
    queue = sQueue;
    sQueue = nullptr;
  }
  delete queue;
  GSignalRegistry::Clear();
}
