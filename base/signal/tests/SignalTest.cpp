/*
 * Checks how numbered signals deliver to their receivers: the order of calls, double
 * subscriptions, changes to the receiver list while an emission runs, exceptions, destroyed
 * receivers and typed messages. A Recorder appends its name to a log shared by the receivers of
 * one test, so comparing that log with a list of names proves both who was called and in which
 * order. Signals are found by number through static lookups, so the tests use separate numbers to
 * stay clear of each other's receivers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/error/GException.h"
#include "base/signal/GLibrarySignals.h"
#include "base/signal/GReceiver.h"
#include "base/signal/GSignal.h"
#include "base/signal/GSignalRegistry.h"

namespace {
class Recorder : public GReceiver<> {
 public:
  Recorder(std::vector<std::string>* log, const char* name) : mLog(log), mName(name) {}
  void Receive(int number, bool& message) override {
    // The log may be null for tests that look only at the counters.
    if (mLog != nullptr) mLog->push_back(mName);
    mLastNumber = number;
    mLastMessage = message;
    ++mCalls;
    // Runs last, so the call is already logged and counted when the action unsubscribes the
    // receiver or throws.
    if (mAction) mAction(*this);
  }

  std::vector<std::string>* mLog;
  std::string mName;
  std::function<void(Recorder&)> mAction;
  int mCalls = 0;
  int mLastNumber = 0;
  // Starts as true, so a false seen later must have come from a delivery.
  bool mLastMessage = true;
};

using Log = std::vector<std::string>;

void Emit(int number) {
  bool message = false;
  GSignal<>::Get(number)->Emit(message);
}

struct JobMessage {
  int mId;
  std::string mName;
};

class JobReceiver : public GReceiver<JobMessage> {
 public:
  void Receive(int number, JobMessage& message) override {
    // Packs signal number and job id into one value: number 7009 with id 12 gives 7009012.
    mSeen.push_back(number * 1000 + message.mId);
    message.mName += "+seen";
  }
  std::vector<int> mSeen;
};
}  // namespace

TEST(SignalTest, ReceiverSubscribedTwiceIsCalledTwice) {
  Log log;
  Recorder r(&log, "r");
  r.Subscribe(7001);
  r.Subscribe(7001);
  EXPECT_EQ(2, GSignal<>::Get(7001)->ReceiverCount());
  Emit(7001);
  EXPECT_EQ((Log{"r", "r"}), log);
  EXPECT_EQ(7001, r.mLastNumber);
  EXPECT_FALSE(r.mLastMessage);
  // Takes away one of the two entries, so the next emission raises the calls from 2 to 3, not to
  // 4.
  r.Unsubscribe(7001);
  EXPECT_EQ(1, r.GetNumbers().Count());
  Emit(7001);
  EXPECT_EQ(3, r.mCalls);
  r.Unsubscribe(7001);
  r.Unsubscribe(7001);  // not subscribed any more: nothing changes
  r.Unsubscribe(7999);
  Emit(7001);
  EXPECT_EQ(3, r.mCalls);
}

TEST(SignalTest, SelfUnsubscribeDuringEmitSkipsNobody) {
  Log log;
  Recorder a(&log, "a"), b(&log, "b"), c(&log, "c");
  for (Recorder* r : {&a, &b, &c}) r->Subscribe(7002);
  // The list shrinks while it is being walked; c, which follows b, must still get its turn.
  b.mAction = [](Recorder& self) { self.Unsubscribe(7002); };
  Emit(7002);
  EXPECT_EQ((Log{"a", "b", "c"}), log);
  log.clear();
  Emit(7002);
  EXPECT_EQ((Log{"a", "c"}), log);
}

TEST(SignalTest, DoubleSubscriberUnsubscribingItselfStillGetsItsSecondCall) {
  Log log;
  Recorder r(&log, "r"), next(&log, "next");
  r.Subscribe(7003);
  r.Subscribe(7003);
  next.Subscribe(7003);
  // Runs in both of r's calls, so each call removes one entry and only next is left afterwards.
  r.mAction = [](Recorder& self) { self.Unsubscribe(7003); };
  Emit(7003);
  EXPECT_EQ((Log{"r", "r", "next"}), log);
  EXPECT_EQ(1, GSignal<>::Get(7003)->ReceiverCount());
}

TEST(SignalTest, ReceiversAddedOrRemovedByOthersDuringEmit) {
  Log log;
  Recorder a(&log, "a"), b(&log, "b"), c(&log, "c"), added(&log, "added");
  for (Recorder* r : {&a, &b, &c}) r->Subscribe(7004);
  // a is called first, so its action changes the list ahead of the running emission: c drops out
  // before its turn, and the newcomer at the end is still reached.
  a.mAction = [&c, &added](Recorder&) {
    c.Unsubscribe(7004);  // not called yet: must not be called now
    added.Subscribe(7004);
  };
  Emit(7004);
  EXPECT_EQ((Log{"a", "b", "added"}), log);
}

TEST(SignalTest, UnusedNumberMakesAnEmptySignal) {
  // Must come before Get, which creates the signal; Find only looks.
  EXPECT_EQ(nullptr, GSignal<>::Find(7005));
  GSignal<>* signal = GSignal<>::Get(7005);
  EXPECT_EQ(signal, GSignal<>::Get(7005));
  EXPECT_EQ(signal, GSignal<>::Find(7005));
  EXPECT_EQ(7005, signal->GetNumber());
  EXPECT_EQ(0, signal->ReceiverCount());
  bool message = false;
  signal->Emit(message);
}

TEST(SignalTest, ReceiverExceptionEndsTheEmission) {
  Log log;
  Recorder thrower(&log, "thrower"), after(&log, "after");
  thrower.Subscribe(7006);
  after.Subscribe(7006);
  thrower.mAction = [](Recorder&) { throw GSimpleException(40000); };
  EXPECT_THROW(Emit(7006), GException);
  EXPECT_EQ((Log{"thrower"}), log);
  // The second emission can now run to the end. The first name in the final log is left from the
  // emission that was cut short.
  thrower.mAction = nullptr;
  Emit(7006);  // the signal is unlocked and its iteration was unlinked
  EXPECT_EQ((Log{"thrower", "thrower", "after"}), log);
}

TEST(SignalTest, DestroyedReceiverLeavesItsSignals) {
  Log log;
  Recorder stays(&log, "stays");
  stays.Subscribe(7007);
  {
    Recorder gone(&log, "gone");
    gone.Subscribe(7007);
    gone.Subscribe(7008);
    gone.Subscribe(7007);
  }
  // The two subscriptions of the destroyed receiver are both gone, although another number was
  // subscribed between them.
  EXPECT_EQ(1, GSignal<>::Get(7007)->ReceiverCount());
  EXPECT_EQ(0, GSignal<>::Get(7008)->ReceiverCount());
  Emit(7007);
  EXPECT_EQ((Log{"stays"}), log);
}

TEST(SignalTest, TypedSignalsPassTheirMessageByReference) {
  JobReceiver receiver;
  receiver.Subscribe(7009);
  JobMessage job{12, "job"};
  GSignal<JobMessage>::Get(7009)->Emit(job);
  EXPECT_EQ(std::vector<int>{7009012}, receiver.mSeen);
  EXPECT_EQ("job+seen", job.mName);
  // One number, one message type.
  EXPECT_THROW(GSignal<>::Get(7009), GException);
  // With the wrong message type Find answers null, where Get throws.
  EXPECT_EQ(nullptr, GSignal<>::Find(7009));
  Recorder wrongType(nullptr, "x");
  EXPECT_THROW(wrongType.Subscribe(7009), GException);
  // A refused subscription must not stay in the receiver's own list of numbers either.
  EXPECT_EQ(0, wrongType.GetNumbers().Count());
}

TEST(SignalTest, LibrarySignalsCarryAFalseFlag) {
  Recorder idle(nullptr, "idle"), tick(nullptr, "tick");
  idle.Subscribe(kIdleSignal);
  tick.Subscribe(kRepeaterSignal);
  GSendIdleSignal();
  GSendRepeaterSignal();
  GSendRepeaterSignal();
  EXPECT_EQ(1, idle.mCalls);
  EXPECT_EQ(kIdleSignal, idle.mLastNumber);
  EXPECT_EQ(2, tick.mCalls);
  EXPECT_EQ(101, tick.mLastNumber);
  EXPECT_FALSE(tick.mLastMessage);
}
