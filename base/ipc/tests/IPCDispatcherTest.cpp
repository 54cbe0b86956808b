/*
 * Checks how posted messages travel through queues and the session registry to receivers, in this
 * process and in forked children. A post only places a message; receivers get it when Tick raises
 * the repeater signal, so each test chooses the moment of delivery. Children report over a
 * ChildChannel with single characters as handshakes: the parent waits for 'R', sent after
 * subscribing, before it posts, and a last character lets the child clean up and exit.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/ipc/GIPCDispatcher.h"
#include "base/ipc/GIPCMessage.h"
#include "base/ipc/GIPCMessageQueue.h"
#include "base/ipc/GIPCProcess.h"
#include "base/ipc/GIPCQueueRegistry.h"
#include "base/ipc/GIPCReceiver.h"
#include "base/ipc/GIPCSessions.h"
#include "base/signal/GLibrarySignals.h"
#include "base/string/GBuffer.h"
#include "testing/IPCTestSupport.h"
#include "testing/StreamTestBytes.h"

namespace {
constexpr int kMessage = 300;


// The three lists grow together: the same index in each belongs to one message.
class RecordingReceiver : public GIPCReceiver {
 public:
  void HandleMessage(const GIPCMessage& message) override {
    senders.push_back(message.mSender);
    numbers.push_back(message.mNumber);
    data.push_back(Bytes(message.mData));
  }
  std::vector<int> senders;
  std::vector<int> numbers;
  std::vector<std::string> data;
};

// Counts before it throws, so calls also includes the deliveries that failed.
class ThrowingReceiver : public GIPCReceiver {
 public:
  void HandleMessage(const GIPCMessage&) override {
    ++calls;
    throw std::runtime_error("receiver failed");
  }
  int calls = 0;
};

// Reads the registry of the current session afresh on each call. An entry counts whether or not
// its process is still alive, which the test with the killed child relies on.
int RegisteredQueuesOf(int process) {
  GIPCQueueRegistry registry(GIPCSessions::GetCurrentSessionID());
  GTable<GIPCQueueEntry> entries;
  registry.ListQueues(entries);
  int count = 0;
  for (const GIPCQueueEntry& entry : entries) count += entry.mProcess == process ? 1 : 0;
  return count;
}

void Tick() { GSendRepeaterSignal(); }
}  // namespace

// Holds a dispatcher reference from SetUp to TearDown, so Dispatcher() has an object to return.
// Tests that fork give it up just before the fork and take it again after, so that the child
// starts with a reference of its own.
class IPCDispatcherTest : public IPCTest {
 protected:
  void SetUp() override {
    IPCTest::SetUp();
    GIPCDispatcher::AddReference();
  }
  void TearDown() override {
    GIPCDispatcher::ReleaseReference();
    IPCTest::TearDown();
  }
  GIPCDispatcher& Dispatcher() { return *GIPCDispatcher::Get(); }
  // A child that listens to kMessage, tells 'R' when it does, then ticks until it has the count
  // of messages and sends their data back, each ended by a line feed.
  pid_t StartListener(ChildChannel& channel, int count, bool waitBeforeTicking) {
    GIPCDispatcher::ReleaseReference();  // the child makes its own
    pid_t child = channel.Fork([count, waitBeforeTicking](ChildChannel& c) {
      GIPCDispatcher::AddReference();
      RecordingReceiver receiver;
      receiver.Subscribe(kMessage);
      c.TellParent('R');
      // Lets the parent finish a series of posts before the first tick, so that they meet in the
      // queue.
      if (waitBeforeTicking) c.FromParent();
      bool done = WaitUntil([&] {
        Tick();
        return static_cast<int>(receiver.data.size()) >= count;
      });
      // Sends the full size but at most eight bytes of the data, so "hello" gives "5:hello" and
      // 32740 times 'y' gives "32740:yyyyyyyy".
      for (const std::string& d : receiver.data) c.SendToParent(std::to_string(d.size()) + ":" + d.substr(0, 8) + "\n");
      c.TellParent('.');
      // Stays subscribed until the parent has looked at what it needs; only then does the child
      // leave the registry.
      c.FromParent();
      receiver.Unsubscribe(kMessage);
      GIPCDispatcher::ReleaseReference();
      // An exit code of 1 tells the parent that the wait ended before enough messages came.
      return done ? 0 : 1;
    });
    GIPCDispatcher::AddReference();
    return child;
  }
  // A full stop ends the report, so the test data must not contain one in its first eight bytes. A
  // zero character ends it as well.
  static std::string ReadReport(ChildChannel& channel) {
    std::string report;
    for (char c = channel.FromChild(); c != '.' && c != 0; c = channel.FromChild()) report += c;
    return report;
  }
};

TEST_F(IPCDispatcherTest, PostReachesAnotherProcessOnItsTick) {
  ChildChannel channel;
  pid_t child = StartListener(channel, 1, false);
  ASSERT_EQ('R', channel.FromChild());
  EXPECT_EQ(1, RegisteredQueuesOf(child));
  Dispatcher().Post(kMessage, ToBuffer("hello"));
  EXPECT_EQ("5:hello\n", ReadReport(channel));
  // The child unsubscribes only after this, so the registry is checked again once it has exited.
  channel.TellChild('x');
  EXPECT_EQ(0, WaitForExit(child));
  EXPECT_EQ(0, RegisteredQueuesOf(child)) << "the last unsubscription leaves the registry";
}

// Of the five posts three are reported: the second "same" merges with the first, and the one with
// number 301 has no subscriber in the child. "last" comes after both and shows that delivery goes
// on in posting order.
TEST_F(IPCDispatcherTest, EqualPostsBeforeATickAreDeliveredOnce) {
  ChildChannel channel;
  pid_t child = StartListener(channel, 3, true);
  ASSERT_EQ('R', channel.FromChild());
  Dispatcher().Post(kMessage, ToBuffer("same"));
  Dispatcher().Post(kMessage, ToBuffer("same"));
  Dispatcher().Post(kMessage, ToBuffer("other"));
  Dispatcher().Post(kMessage + 1, ToBuffer("same"));  // another number is another message
  Dispatcher().Post(kMessage, ToBuffer("last"));
  channel.TellChild('t');
  EXPECT_EQ("4:same\n5:other\n4:last\n", ReadReport(channel));
  channel.TellChild('x');
  EXPECT_EQ(0, WaitForExit(child));
}

// The child ticks only after both posts, so a report of the 'y' message alone shows that the
// longer one never reached it. The pending count of 0 shows that it was not kept for a retry
// either.
TEST_F(IPCDispatcherTest, AnotherProcessGets32740BytesButNot32741) {
  ChildChannel channel;
  pid_t child = StartListener(channel, 1, true);
  ASSERT_EQ('R', channel.FromChild());
  Dispatcher().Post(kMessage, ToBuffer(std::string(32741, 'x')));
  EXPECT_EQ(0, Dispatcher().GetPendingCount());
  Dispatcher().Post(kMessage, ToBuffer(std::string(32740, 'y')));
  EXPECT_EQ(0, Dispatcher().GetPendingCount());
  channel.TellChild('t');
  EXPECT_EQ("32740:yyyyyyyy\n", ReadReport(channel));
  channel.TellChild('x');
  EXPECT_EQ(0, WaitForExit(child));
}

TEST_F(IPCDispatcherTest, PostToAKilledProcessRemovesItsRegistryEntry) {
  ChildChannel channel;
  GIPCDispatcher::ReleaseReference();
  pid_t child = channel.Fork([](ChildChannel& c) {
    GIPCDispatcher::AddReference();
    RecordingReceiver receiver;
    receiver.Subscribe(kMessage);
    c.TellParent('R');
    // Keeps the child subscribed until it is killed, so its own unsubscription never runs.
    pause();
    return 0;
  });
  GIPCDispatcher::AddReference();
  ASSERT_EQ('R', channel.FromChild());
  Dispatcher().Post(kMessage, ToBuffer("first"));  // this process now holds the registry too
  EXPECT_EQ(1, RegisteredQueuesOf(child));
  KillAndReap(child);
  // The kill leaves the entry behind; it is the next post that finds the process gone and removes
  // it.
  EXPECT_EQ(1, RegisteredQueuesOf(child));
  Dispatcher().Post(kMessage, ToBuffer("anyone?"));
  EXPECT_EQ(0, RegisteredQueuesOf(child));
  EXPECT_EQ(0, Dispatcher().GetPendingCount());
}

// Here the process posts to itself. The data stays empty right after Post, so even an own message
// waits for the tick, and the same size limit holds as between processes.
TEST_F(IPCDispatcherTest, OwnPostArrivesOnTheNextTickAnd32740BytesIsTheLimit) {
  RecordingReceiver receiver;
  receiver.Subscribe(kMessage);
  EXPECT_TRUE(Dispatcher().IsListening());
  Dispatcher().Post(kMessage, ToBuffer(std::string(32741, 'x')));
  EXPECT_EQ(0, Dispatcher().GetPendingCount()) << "a message no queue can hold is not kept";
  Tick();
  EXPECT_TRUE(receiver.data.empty());
  Dispatcher().Post(kMessage, ToBuffer(std::string(32740, 'y')));
  EXPECT_TRUE(receiver.data.empty());
  Tick();
  ASSERT_EQ(1u, receiver.data.size());
  EXPECT_EQ(32740u, receiver.data[0].size());
  EXPECT_EQ(GIPCCurrentProcessId(), receiver.senders[0]);
  // Another tick brings nothing, so a message is consumed by its delivery.
  Tick();
  EXPECT_EQ(1u, receiver.data.size());
}

// 32730 and 4 bytes of data stay below 32740, yet "late" does not fit: a record takes more room
// than its data. The second "late" merges with the pending one, which keeps the count at 1. The
// first tick retries while the queue is still full and then empties it; the second tick places
// "late" and reads it at once.
TEST_F(IPCDispatcherTest, FullQueueKeepsThePostPendingUntilThereIsRoom) {
  RecordingReceiver receiver;
  receiver.Subscribe(kMessage);
  Dispatcher().Post(kMessage, ToBuffer(std::string(32730, 'a')));
  Dispatcher().Post(kMessage, ToBuffer("late"));
  Dispatcher().Post(kMessage, ToBuffer("late"));
  EXPECT_EQ(1, Dispatcher().GetPendingCount());
  Tick();
  ASSERT_EQ(1u, receiver.data.size());
  EXPECT_EQ(1, Dispatcher().GetPendingCount()) << "retried before the queue was read";
  Tick();
  ASSERT_EQ(2u, receiver.data.size());
  EXPECT_EQ("late", receiver.data[1]);
  EXPECT_EQ(0, Dispatcher().GetPendingCount());
  Tick();
  EXPECT_EQ(2u, receiver.data.size());
}

// The exception leaves Tick only after both messages went to both receivers, which is why
// failing.calls is 2 and the recording is complete. The next tick delivers nothing again.
TEST_F(IPCDispatcherTest, FailingReceiverCostsNoOtherDelivery) {
  ThrowingReceiver failing;
  RecordingReceiver recording;
  failing.Subscribe(kMessage);
  recording.Subscribe(kMessage);
  Dispatcher().Post(kMessage, ToBuffer("one"));
  Dispatcher().Post(kMessage, ToBuffer("two"));
  EXPECT_THROW(Tick(), std::runtime_error);
  EXPECT_EQ(2, failing.calls);
  EXPECT_EQ((std::vector<std::string>{"one", "two"}), recording.data);
  Tick();
  EXPECT_EQ(2u, recording.data.size());
}

// The first receiver removes itself while message "1" is being handed out, so it misses "2", while
// the other one gets both. When that one unsubscribes too, listening stops and the registry entry
// goes.
TEST_F(IPCDispatcherTest, ReceiversMayUnsubscribeDuringADelivery) {
  struct SelfRemoving : RecordingReceiver {
    void HandleMessage(const GIPCMessage& message) override {
      RecordingReceiver::HandleMessage(message);
      Unsubscribe(kMessage);
    }
  } once;
  RecordingReceiver stays;
  once.Subscribe(kMessage);
  stays.Subscribe(kMessage);
  Dispatcher().Post(kMessage, ToBuffer("1"));
  Dispatcher().Post(kMessage, ToBuffer("2"));
  Tick();
  EXPECT_EQ(1u, once.data.size());
  EXPECT_EQ(2u, stays.data.size());
  stays.Unsubscribe(kMessage);
  EXPECT_FALSE(Dispatcher().IsListening());
  EXPECT_EQ(0, RegisteredQueuesOf(GIPCCurrentProcessId()));
}

TEST_F(IPCDispatcherTest, DamagedRecordEndsTheReadWithoutLosingWhatCameBefore) {
  RecordingReceiver receiver;
  receiver.Subscribe(kMessage);
  Dispatcher().Post(kMessage, ToBuffer("good"));
  {
    GIPCMessageQueue queue;
    queue.OpenQueue(GIPCSessions::GetCurrentSessionID(), GIPCCurrentProcessId(), Dispatcher().GetQueueNumber());
    // Keeps the queue locked over the whole change, as each call by itself would hold the lock
    // only while it runs. The scope ends before Tick reads the queue.
    GSharedMemoryStream::Hold hold(queue);
    // The integer at offset 4 is where the records end. The forged record, two integers, goes
    // there and the end moves past it: an end of 40 would become 48.
    queue.SetCursor(4);
    int end = queue.ReadInt();
    queue.SetCursor(end);
    queue.WriteInt(1);
    queue.WriteInt(-100);  // a size that would walk backwards
    queue.SetCursor(4);
    queue.WriteInt(end + 8);
  }
  Tick();
  EXPECT_EQ((std::vector<std::string>{"good"}), receiver.data);
  Dispatcher().Post(kMessage, ToBuffer("after"));
  Tick();
  EXPECT_EQ(2u, receiver.data.size()) << "the damaged queue was emptied";
}

// The integer at offset 0 is the version. Once it is overwritten with 2, opening the same queue
// through a second object must fail with code 40154.
TEST_F(IPCDispatcherTest, QueueOfAnotherVersionIsRefused) {
  GIPCMessageQueue queue;
  queue.CreateQueue(-1, 12345, 7);
  queue.SetCursor(0);
  queue.WriteInt(2);
  GIPCMessageQueue other;
  try {
    other.OpenQueue(-1, 12345, 7);
    FAIL() << "opened";
  } catch (const GException& e) {
    EXPECT_EQ(40154, e.GetCode());
  }
}

TEST_F(IPCDispatcherTest, PostReachesListenersOfOtherSessions) {
  // A listener of session 77, as another login of this user would have.
  GIPCQueueRegistry registry(77);
  int number = registry.AllocateQueue(GIPCCurrentProcessId());
  ASSERT_NE(0, number);
  GIPCMessageQueue queue;
  // The queue is registered and created by hand, and read directly below, because the dispatcher
  // of this process listens in its own session and not in 77.
  queue.CreateQueue(77, GIPCCurrentProcessId(), number);
  Dispatcher().Post(kMessage, ToBuffer("everyone"));
  GTable<GIPCMessage> messages;
  queue.ReadMessages(messages);
  ASSERT_EQ(1, messages.Count());
  EXPECT_EQ("everyone", Bytes(messages[0].mData));
}

// Each process number from 1000 on takes one entry. AllocateQueue answers 0 when the registry is
// full, and removing process 1000 frees the one place that the last call needs.
TEST_F(IPCDispatcherTest, RegistryHoldsAtMost1024Entries) {
  GIPCQueueRegistry registry(GIPCSessions::GetCurrentSessionID());
  for (int i = 0; i < GIPCQueueRegistry::kMaxEntries; ++i) ASSERT_NE(0, registry.AllocateQueue(1000 + i));
  EXPECT_EQ(0, registry.AllocateQueue(5));
  registry.RemoveProcess(1000);
  EXPECT_NE(0, registry.AllocateQueue(5));
}
