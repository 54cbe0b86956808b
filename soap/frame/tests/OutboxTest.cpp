// The outbox makes each peer's calls on a worker of the peer's own, in order; a peer that hangs
// holds up only itself, and once it failed it is given only what it can take at once.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "soap/frame/GQXCOutbox.h"

namespace {

using namespace std::chrono_literals;

// What the calls did, and a gate that holds the calls of one peer until it opens.
struct Record {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::string> calls;
  std::vector<std::string> outcomes;
  bool open = true;

  GQXCOutbox::Call Make(const std::string& name, bool answers = true) {
    return [this, name, answers] {
      std::unique_lock<std::mutex> hold(lock);
      changed.wait(hold, [this] { return open; });
      calls.push_back(name);
      changed.notify_all();
      return answers;
    };
  }
  GQXCOutbox::Done Told(const std::string& name) {
    return [this, name](GQXCOutbox::Outcome outcome) {
      static const char* const texts[] = {"taken", "failed", "dropped", "replaced"};
      std::lock_guard<std::mutex> hold(lock);
      outcomes.push_back(name + " " + texts[outcome]);
      changed.notify_all();
    };
  }
  void Open() { Set(true); }
  void Close() { Set(false); }
  void Set(bool value) {
    std::lock_guard<std::mutex> hold(lock);
    open = value;
    changed.notify_all();
  }
  // Generous: only a stall breaks it.
  bool WaitForOutcomes(size_t count) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, 20s, [&] { return outcomes.size() >= count; });
  }
};

TEST(OutboxTest, AHeldPeerHoldsUpOnlyItselfAndItsKeyedCallsGiveWayToNewerOnes) {
  Record held;
  Record other;
  GQXCOutbox outbox;
  held.Close();
  // The first call is under way (held); the rest wait behind it.
  outbox.Post("held", "", held.Make("first"), held.Told("first"));
  outbox.Post("held", "status", held.Make("status 1"), held.Told("status 1"));
  outbox.Post("held", "", held.Make("remove"), held.Told("remove"));
  outbox.Post("held", "status", held.Make("status 2"), held.Told("status 2"));
  outbox.Post("other", "", other.Make("a"), other.Told("a"));
  ASSERT_TRUE(other.WaitForOutcomes(1));
  EXPECT_EQ(std::vector<std::string>{"a taken"}, other.outcomes);
  held.Open();
  ASSERT_TRUE(held.WaitForOutcomes(4));
  // The newer status took the older one's place at the end: it never overtakes the removal.
  EXPECT_EQ((std::vector<std::string>{"first", "remove", "status 2"}), held.calls);
  EXPECT_EQ((std::vector<std::string>{"status 1 replaced", "first taken", "remove taken", "status 2 taken"}),
            held.outcomes);
}

TEST(OutboxTest, APeerThatFailedIsSetAsideUntilItTakesACallAgain) {
  Record peer;
  GQXCOutbox outbox;
  peer.Close();
  outbox.Post("peer", "", peer.Make("fails", false), peer.Told("fails"));
  outbox.Post("peer", "", peer.Make("waits"), peer.Told("waits"));
  outbox.Post("peer", "k", peer.Make("keyed"), peer.Told("keyed"));
  peer.Open();
  ASSERT_TRUE(peer.WaitForOutcomes(3));
  // The unkeyed call that waited behind the failure is dropped; the keyed one is still made.
  EXPECT_EQ((std::vector<std::string>{"fails failed", "waits dropped", "keyed taken"}), peer.outcomes);
  EXPECT_FALSE(outbox.IsSetAside("peer"));

  peer.outcomes.clear();
  peer.Close();
  outbox.Post("peer", "", peer.Make("fails again", false), peer.Told("fails again"));
  peer.Open();
  ASSERT_TRUE(peer.WaitForOutcomes(1));
  EXPECT_TRUE(outbox.IsSetAside("peer"));
  EXPECT_GT(outbox.SilentFor("peer"), 0s);
  // Set aside and busy: an unkeyed call is dropped at once, on the posting thread.
  peer.Close();
  outbox.Post("peer", "", peer.Make("probe"), peer.Told("probe"));
  outbox.Post("peer", "", peer.Make("while busy"), peer.Told("while busy"));
  EXPECT_EQ("while busy dropped", peer.outcomes.back());
  peer.Open();
  ASSERT_TRUE(peer.WaitForOutcomes(3));
  EXPECT_EQ("probe taken", peer.outcomes.back());
  EXPECT_FALSE(outbox.IsSetAside("peer"));
  EXPECT_EQ(0s, outbox.SilentFor("peer"));
}

TEST(OutboxTest, ItsEndDoesNotWaitForACallThatHangs) {
  Record peer;
  peer.Close();
  const auto start = std::chrono::steady_clock::now();
  {
    GQXCOutbox outbox;
    outbox.Post("peer", "", peer.Make("hangs"), peer.Told("hangs"));
    outbox.Post("peer", "", peer.Make("never"), peer.Told("never"));
    // The worker must have the call at hand before the outbox ends.
    while (outbox.Waiting("peer") != 1) std::this_thread::yield();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, GQXCOutbox::kEndGrace + 10s);
  peer.Open();
  ASSERT_TRUE(peer.WaitForOutcomes(1));
  EXPECT_EQ(std::vector<std::string>{"hangs taken"}, peer.outcomes);
}

}  // namespace
