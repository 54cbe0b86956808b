#include "base/signal/GSignalRegistry.h"

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/memory/GAllocator.h"
#include "base/signal/GDeferredSignalQueue.h"
#include "base/signal/GLibrarySignals.h"
#include "base/signal/GSignalBase.h"
#include "base/thread/GCriticalSection.h"
#include "base/thread/GCriticalSectionLock.h"

namespace {
struct Registry {
  GCriticalSection mLock;
  GHashTable<int, GSignalBase*> mSignals;
};

// Made on first use and never destroyed: receivers in static objects may unsubscribe after the
// end of main.
Registry& TheRegistry() {
  static Registry* registry = [] {
    Registry* made = new Registry;
    // From now on "memory low" reaches the receivers of its signal.
    GAllocator::SetMemoryLowHook(&GSendMemoryLowSignal);
    return made;
  }();
  return *registry;
}
}  // namespace

GSignalBase* GSignalRegistry::Find(int number) {
  Registry& registry = TheRegistry();
  GCriticalSectionLock lock(registry.mLock);
  GSignalBase* const* found = registry.mSignals.Find(number);
  return found != nullptr ? *found : nullptr;
}

GSignalBase* GSignalRegistry::TryFind(int number) {
  Registry& registry = TheRegistry();
  if (!registry.mLock.TryEnter()) return nullptr;
  GSignalBase* const* found = registry.mSignals.Find(number);
  GSignalBase* signal = found != nullptr ? *found : nullptr;
  registry.mLock.Leave();
  return signal;
}

GSignalBase* GSignalRegistry::FindOrCreate(int number, const void* typeTag, Factory factory) {
  Registry& registry = TheRegistry();
  GCriticalSectionLock lock(registry.mLock);
  GSignalBase* const* found = registry.mSignals.Find(number);
  if (found != nullptr) {
    if ((*found)->GetTypeTag() != typeTag) throw GSimpleException(GException::kGeneralError);
    return *found;
  }
  GSignalBase* signal = factory(number);
  try {
    registry.mSignals.Insert(number, signal);
  } catch (...) {
    signal->Retire();
    throw;
  }
  return signal;
}

int GSignalRegistry::Count() {
  Registry& registry = TheRegistry();
  GCriticalSectionLock lock(registry.mLock);
  return registry.mSignals.Count();
}

void GSignalRegistry::Clear() {
  GDeferredSignalQueue::DropPending();
  Registry& registry = TheRegistry();
  GTable<GSignalBase*> signals;
  {
    GCriticalSectionLock lock(registry.mLock);
    signals.Reserve(registry.mSignals.Count());
    GHashTableIterator<int, GSignalBase*> it(registry.mSignals);
    while (it.Next()) signals.Append(it.Value());
    registry.mSignals.RemoveAll();
  }
  // Outside the registry's lock: a delivery running on another thread may still look up signals
  // before it ends and lets its own signal go.
  for (GSignalBase* signal : signals) signal->Retire();
}
