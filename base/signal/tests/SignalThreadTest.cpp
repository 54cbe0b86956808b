#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "base/signal/GReceiver.h"
#include "base/signal/GSignal.h"

namespace {
// Counts with a plain integer: deliveries of one signal never overlap, so no count is lost.
class Counter : public GReceiver<> {
 public:
  ~Counter() override { UnsubscribeAll(); }
  void Receive(int, bool&) override { ++mCalls; }
  long mCalls = 0;
};

class SlowReceiver : public GReceiver<> {
 public:
  ~SlowReceiver() override { UnsubscribeAll(); }
  void Receive(int, bool&) override {
    mInside = true;
    // An unsubscribe that wrongly returns during the delivery has no event to wait for: the
    // delivery lasts long enough for it to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    mUnsubscribedWhileInside = mUnsubscribed.load();
    mInside = false;
  }
  std::atomic<bool> mInside{false};
  std::atomic<bool> mUnsubscribed{false};
  bool mUnsubscribedWhileInside = false;
};
}  // namespace

TEST(SignalThreadTest, TwoThreadsEmittingWhileAThirdSubscribes) {
  const int kNumber = 7101;
  const int kEmits = 3000;
  Counter a, b, c;
  for (Counter* r : {&a, &b, &c}) r->Subscribe(kNumber);
  std::atomic<bool> done{false};
  std::thread churn([&] {
    Counter transient;
    while (!done) {
      transient.Subscribe(kNumber);
      transient.Unsubscribe(kNumber);
    }
  });
  auto emitter = [&] {
    for (int i = 0; i < kEmits; ++i) {
      bool message = false;
      GSignal<>::Get(kNumber)->Emit(message);
    }
  };
  std::thread first(emitter);
  std::thread second(emitter);
  first.join();
  second.join();
  done = true;
  churn.join();
  for (Counter* r : {&a, &b, &c}) EXPECT_EQ(2 * kEmits, r->mCalls);
  EXPECT_EQ(3, GSignal<>::Get(kNumber)->ReceiverCount());
}

TEST(SignalThreadTest, UnsubscribeWaitsForTheRunningDelivery) {
  const int kNumber = 7102;
  SlowReceiver slow;
  slow.Subscribe(kNumber);
  std::thread emitter([&] {
    bool message = false;
    GSignal<>::Get(kNumber)->Emit(message);
  });
  while (!slow.mInside) std::this_thread::yield();
  slow.Unsubscribe(kNumber);  // from this thread, while the other one delivers to it
  slow.mUnsubscribed = true;
  emitter.join();
  EXPECT_FALSE(slow.mUnsubscribedWhileInside);
  EXPECT_EQ(0, GSignal<>::Get(kNumber)->ReceiverCount());
}

TEST(SignalThreadTest, ConcurrentFirstUseMakesOneSignalPerNumber) {
  const int kThreads = 4;
  const int kNumbers = 200;
  std::vector<std::vector<GSignal<>*>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&seen, t] {
      for (int n = 0; n < kNumbers; ++n) seen[t].push_back(GSignal<>::Get(7200 + n));
    });
  }
  for (std::thread& t : threads) t.join();
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[0], seen[t]);
}
