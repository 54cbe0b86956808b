/*
 * Checks how emitted signals reach immediate and deferred receivers, and what is left of them
 * after the queue or the registry is shut down or an allocation fails. Signals and queue are
 * process-wide, so each test here uses its own signal number: a number keeps its message type
 * until the registry is cleared. The small receivers record what arrives, and the tests compare
 * those records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory/GAllocator.h"
#include "base/error/GException.h"
#include "base/signal/GDeferredSignalQueue.h"
#include "base/signal/GLibrarySignals.h"
#include "base/signal/GReceiver.h"
#include "base/signal/GSignal.h"
#include "base/signal/GSignalRegistry.h"

namespace {
class Note : public GReceiver<std::string> {
 public:
  void Receive(int, std::string& message) override { mSeen.push_back(message); }
  std::vector<std::string> mSeen;
};

class Flag : public GReceiver<> {
 public:
  void Receive(int, bool& message) override {
    ++mCalls;
    mMessage = message;
    if (mClearRegistry) GSignalRegistry::Clear();
  }
  int mCalls = 0;
  // Starts true so that a false message that arrived can be told from no call at all.
  bool mMessage = true;
  bool mClearRegistry = false;
};

void* FailOnceHeap(size_t size) {
  // Static, so only the first call in the process fails and later ones reach malloc.
  static bool failed = false;
  if (!failed) {
    failed = true;
    return nullptr;
  }
  return std::malloc(size);
}
}  // namespace

TEST(DeferredSignalTest, DeferredReceiversRunWhenTheQueueRuns) {
  GDeferredSignalQueue::Create();
  Note now, later;
  now.Subscribe(7301);
  later.SubscribeDeferred(7301);
  std::string message = "first";
  GSignal<std::string>::Get(7301)->Emit(message);
  message = "second";
  GSignal<std::string>::Get(7301)->Emit(message);
  EXPECT_EQ((std::vector<std::string>{"first", "second"}), now.mSeen);
  EXPECT_TRUE(later.mSeen.empty());
  EXPECT_EQ(2, GDeferredSignalQueue::PendingCount());
  EXPECT_EQ(2, GDeferredSignalQueue::RunPending());
  EXPECT_EQ((std::vector<std::string>{"first", "second"}), later.mSeen);  // copies of each message

  later.UnsubscribeDeferred(7301);
  GSignal<std::string>::Get(7301)->Emit(message);
  EXPECT_EQ(0, GDeferredSignalQueue::PendingCount());
  GDeferredSignalQueue::Destroy();
}

TEST(DeferredSignalTest, ShutDownDropsQueuedDeliveriesAndSignals) {
  GDeferredSignalQueue::Create();
  Note later;
  later.SubscribeDeferred(7302);
  std::string message = "never";
  GSignal<std::string>::Get(7302)->Emit(message);
  EXPECT_EQ(1, GDeferredSignalQueue::PendingCount());
  GDeferredSignalQueue::Destroy();
  EXPECT_FALSE(GDeferredSignalQueue::IsCreated());
  EXPECT_EQ(0, GSignalRegistry::Count());
  EXPECT_TRUE(later.mSeen.empty());
  // Without a queue nothing is posted; the receiver's destructor copes with the deleted signal.
  later.SubscribeDeferred(7302);
  // The receiver's own list now names 7302 twice, once for the deleted signal, while the new
  // signal holds the receiver once; the destructor detaches twice and the second removal finds
  // nothing.
  GSignal<std::string>::Get(7302)->Emit(message);
  EXPECT_EQ(0, GDeferredSignalQueue::PendingCount());
  EXPECT_EQ(0, GDeferredSignalQueue::RunPending());
}

TEST(DeferredSignalTest, ClearingTheRegistryDuringAnEmission) {
  Flag clearing, after;
  clearing.Subscribe(7303);
  after.Subscribe(7303);
  clearing.mClearRegistry = true;
  bool message = false;
  // The first receiver clears the registry while the delivery depth is 1, so the signal is only
  // marked orphaned; the loop stops before the second receiver, and the signal is deleted as Emit
  // returns.
  GSignal<>::Get(7303)->Emit(message);
  EXPECT_EQ(1, clearing.mCalls);
  EXPECT_EQ(0, after.mCalls);  // its signal is gone
  EXPECT_EQ(nullptr, GSignal<>::Find(7303));
  // Get makes a new signal here, and the old subscriptions do not carry over to it.
  EXPECT_EQ(0, GSignal<>::Get(7303)->ReceiverCount());
}

TEST(DeferredSignalTest, AllocationFailureAnnouncesMemoryLow) {
  Flag memoryLow;
  // Subscribing uses the registry, whose first use installs the hook that passes memory low on to
  // this receiver.
  memoryLow.Subscribe(kMemoryLowSignal);
  GAllocator& allocator = GAllocator::Instance();
  allocator.Free(allocator.Allocate(300), 300);  // something the handler may release
  GAllocator::SetHeapFunctions(&FailOnceHeap, nullptr);
  try {
    void* block = allocator.Allocate(5000);
    allocator.Free(block, 5000);
  } catch (const GMemoryException&) {
    // Nothing could be released: the failure stands, but it was announced first.
  }
  GAllocator::SetHeapFunctions(nullptr, nullptr);
  EXPECT_EQ(1, memoryLow.mCalls);
  EXPECT_FALSE(memoryLow.mMessage);
}
