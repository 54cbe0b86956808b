// The activation queue's load levels: one step per Enqueue, a numbered signal and a trace line
// per change, and the scheduler running one request per tick.
#include <gtest/gtest.h>

#include <thread>

#include "FrameTestSupport.h"
#include "base/signal/GReceiver.h"
#include "base/system/GVersionInfo.h"
#include "base/thread/GCriticalSectionLock.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLogRequest.h"
#include "soap/frame/GQXCMethodRequestList.h"
#include "soap/frame/GQXCOwnedPtr.h"
#include "soap/frame/GQXCScheduler.h"

namespace {

// A request without effect, for tests in which only the number of queued requests matters.
class Noop : public GQXCMethodRequest {
 public:
  void Run() override {}
};

// Records the level signals 0 to 8 that reach it.
class LevelReceiver : public GReceiver<GEmptyMessage> {
 public:
  // Subscribes to rises and falls alike: in the tests below 1, 3, 5, 7 and 8 announce the steps up
  // from Yellow to Emergency Quit, and 6, 4, 2 and 0 the steps down to Red, Orange, Yellow and
  // Green.
  LevelReceiver() {
    for (int id = 0; id <= 8; ++id) Subscribe(id);
  }
  // Unsubscribes before the vector that Receive appends to is destroyed, so no signal can reach a
  // half-destroyed receiver.
  ~LevelReceiver() override { UnsubscribeAll(); }
  void Receive(int number, GEmptyMessage&) override { signals.push_back(number); }
  std::vector<int> signals;
};

// The queue takes over each request. Every Enqueue moves the level by at most one step, so the
// number of calls counts as well as the final length.
void Fill(GQXCActivationQueue& queue, int count) {
  for (int i = 0; i < count; ++i) queue.Enqueue(new Noop);
}

// Dequeue hands the request to its caller, who must delete it, and returns false once the queue is
// empty. Nothing is run, and the level stays as it was because only Enqueue works it out anew.
void Drain(GQXCActivationQueue& queue) {
  GQXCMethodRequest* request = nullptr;
  while (queue.Dequeue(request)) delete request;
}
}  // namespace

TEST(ActivationQueueLevelsTest, CapacityTwentyRisesOneStepPerRequestPastEachThreshold) {
  LevelReceiver receiver;
  DebugRecorder recorder;
  GQXCActivationQueue queue(20);
  // Signal after the request that found n already queued.
  std::vector<std::pair<int, int>> seen;
  // The level is judged by the length before the new request is added. With capacity 20 the limits
  // are 20, 22, 24, 26 and 28, each to be exceeded, so the signals come at n = 21, 23, 25, 27 and
  // 29.
  for (int n = 0; n < 32; ++n) {
    const size_t before = receiver.signals.size();
    queue.Enqueue(new Noop);
    if (receiver.signals.size() != before) seen.emplace_back(n, receiver.signals.back());
  }
  EXPECT_EQ((std::vector<std::pair<int, int>>{{21, 1}, {23, 3}, {25, 5}, {27, 7}, {29, 8}}), seen);
  EXPECT_EQ(GQXCActivationQueue::eEmergencyQuit, queue.GetLevel());
  EXPECT_EQ(32u, queue.Count());

  const std::vector<std::string> lines = recorder.Lines();
  // Five lines for the level changes, and two for n = 30 and 31, which arrive when the highest
  // level is already reached and only repeat the warning.
  ASSERT_EQ(7u, lines.size());
  EXPECT_EQ("Entering Yellow Level for Request stack21 > 20\n", lines[0]);
  EXPECT_EQ("Entering Orange Level for Request stack23 >  1.10 * 20\n", lines[1]);
  EXPECT_EQ("Entering Red Level for Request stack25 > 1.20 * 20\n", lines[2]);
  EXPECT_EQ("Entering Critical Level for Request stack27 > 1.30 * 20\n", lines[3]);
  EXPECT_EQ("Entering Emergency Quit Level for Request stack29 > 1.40 * 20\n", lines[4]);
  for (size_t i = 5; i < 7; ++i)
    EXPECT_EQ("Emergency Quit Level for Request stack: still adding requests ...\n", lines[i]);
}

TEST(ActivationQueueLevelsTest, DrainedQueueFallsOneLevelPerEnqueue) {
  GQXCActivationQueue queue(20);
  // The thirtieth request finds 29 queued, one more than 1.40 * 20, so this is the shortest fill
  // that reaches Emergency Quit.
  Fill(queue, 30);
  ASSERT_EQ(GQXCActivationQueue::eEmergencyQuit, queue.GetLevel());
  Drain(queue);
  EXPECT_EQ(GQXCActivationQueue::eEmergencyQuit, queue.GetLevel());

  // Receiver and recorder start only after the fill, so they hold nothing of the way up.
  LevelReceiver receiver;
  DebugRecorder recorder;
  std::vector<int> levels;
  for (int i = 0; i < 6; ++i) {
    queue.Enqueue(new Noop);
    levels.push_back(queue.GetLevel());
    // Emptying the queue each time lets every Enqueue find 0 requests, far below all the limits
    // for going down. The level still falls by a single step per call, so five calls are needed to
    // reach Green and the sixth changes nothing.
    Drain(queue);
  }
  // Critical is re-entered without a signal.
  EXPECT_EQ((std::vector<int>{4, 3, 2, 1, 0, 0}), levels);
  EXPECT_EQ((std::vector<int>{6, 4, 2, 0}), receiver.signals);
  const std::vector<std::string> lines = recorder.Lines();
  // The first Enqueue writes two lines, the warning of the old level and the fall to Critical. The
  // next four write one each, and the sixth, already at Green, writes none.
  ASSERT_EQ(6u, lines.size());
  EXPECT_EQ("Emergency Quit Level for Request stack: still adding requests ...\n", lines[0]);
  EXPECT_EQ("Re-entering Critical Level for Request stack0 < 1.35 * 20\n", lines[1]);
  EXPECT_EQ("Re-entering Red Level for Request stack0 < 1.25 * 20\n", lines[2]);
  EXPECT_EQ("Re-entering Orange Level for Request stack0 < 1.15 * 20\n", lines[3]);
  EXPECT_EQ("Re-entering Yellow Level for Request stack0 < 1.05 * 20\n", lines[4]);
  EXPECT_EQ("Re-entering Green Level for Request stack0 < 0.95 * 20\n", lines[5]);
}

TEST(ActivationQueueLevelsTest, CapacityTwoThousandEntersYellowAboveTwoThousandQueued) {
  LevelReceiver receiver;
  GQXCActivationQueue queue(2000);
  // The last of these finds exactly 2000 queued, which is not above the capacity, so the level is
  // still Green. The next one finds 2001.
  Fill(queue, 2001);
  EXPECT_EQ(GQXCActivationQueue::eGreen, queue.GetLevel());
  EXPECT_TRUE(receiver.signals.empty());
  queue.Enqueue(new Noop);
  EXPECT_EQ(GQXCActivationQueue::eYellow, queue.GetLevel());
  EXPECT_EQ((std::vector<int>{1}), receiver.signals);
  // Orange needs more than 2200 already queued; the way back starts below 2100.
  Fill(queue, 199);
  EXPECT_EQ(GQXCActivationQueue::eYellow, queue.GetLevel());
  // 2002 requests were queued at Yellow and 199 more followed, the last finding 2200. This one
  // finds 2201 and is the first above 1.10 * 2000.
  queue.Enqueue(new Noop);
  EXPECT_EQ(GQXCActivationQueue::eOrange, queue.GetLevel());
}

// The bound is for the work of served calls: what the process queues itself (its job statuses,
// its retries) is never refused, however long the queue is.
TEST(ActivationQueueLevelsTest, TheProcessOwnRequestsPassEveryLimit) {
  GQXCActivationQueue queue(20);
  Fill(queue, static_cast<int>(GQXCActivationQueue::kServedLimit) + 1);
  EXPECT_EQ(GQXCActivationQueue::kServedLimit + 1, queue.Count());
  // These requests are queued outside any served call, so they count towards the length but not
  // towards the served share that kServedLimit bounds.
  EXPECT_EQ(0u, queue.CountServed());
  Drain(queue);
}

// The log is declared outside the inner block because a request writes to it from its destructor,
// and the queue deletes "b" only when the block ends.
TEST(ActivationQueueLevelsTest, QueueIsFirstInFirstOutAndDeletesWhatWasNeverRun) {
  std::vector<std::string> log;
  {
    GQXCActivationQueue queue(20);
    queue.Enqueue(new LoggedRequest(log, "a"));
    GQXCOwnedPtr b(new LoggedRequest(log, "b"));
    queue.Enqueue(b);
    // Enqueue takes the request out of the owning pointer; if both kept it, it would be deleted
    // twice.
    EXPECT_FALSE(b.Owns());
    GQXCOwnedPtr none;
    // An empty owner and a null pointer are both ignored, so the count stays at the two real
    // requests.
    queue.Enqueue(none);
    queue.Enqueue(static_cast<GQXCMethodRequest*>(nullptr));
    EXPECT_EQ(2u, queue.Count());
    GQXCMethodRequest* first = nullptr;
    ASSERT_TRUE(queue.Dequeue(first));
    first->Run();
    delete first;
  }
  EXPECT_EQ((std::vector<std::string>{"run a", "delete a", "delete b"}), log);
}

// The list counts as one request and runs its entries in order until one raises. The opening line
// is therefore written, the closing line is not, and the exception goes to the central log with
// its code 40063 instead of leaving the scheduler.
TEST(ActivationQueueLevelsTest, SchedulerLogsARaisingRequestDeletesItAndGoesOnNextTick) {
  std::vector<std::string> log;
  CentralLogRecorder central;
  DebugRecorder recorder;
  SetActivationQueue(new GQXCActivationQueue(2000));
  GQXCMethodRequestList* list = new GQXCMethodRequestList;
  GQXCLogRequest* open = new GQXCLogRequest;
  *open << "<< Tool::Method -- call >>\n";
  list->Append(open);
  list->Append(new LoggedRequest(log, "call", true));
  GQXCLogRequest* close = new GQXCLogRequest;
  *close << "<< Tool::Method -- stop >>\n";
  list->Append(close);
  GetActivationQueue()->Enqueue(list);
  GetActivationQueue()->Enqueue(new LoggedRequest(log, "next"));

  GQXCScheduler::HandlePendingRequest();
  EXPECT_EQ((std::vector<std::string>{"run call", "delete call"}), log);
  ASSERT_EQ(1u, recorder.Lines().size());
  EXPECT_NE(std::string::npos, recorder.Lines()[0].find("<< Tool::Method -- call >>"));
  EXPECT_EQ((std::vector<int>{40063}), central.codes);
  EXPECT_EQ((std::vector<std::string>{"Quarrix Server - GQXCScheduler::HandlePendingRequest()"}), central.locations);

  GQXCScheduler::HandlePendingRequest();
  // The second tick runs "next"; this third one finds the queue empty and must do nothing.
  GQXCScheduler::HandlePendingRequest();
  EXPECT_EQ((std::vector<std::string>{"run call", "delete call", "run next", "delete next"}), log);
  EXPECT_EQ(1u, central.codes.size());
  SetActivationQueue(nullptr);
}

TEST(ActivationQueueLevelsTest, SchedulerNamesTheProductOfTheVersionRecord) {
  std::vector<std::string> log;
  CentralLogRecorder central;
  SetActivationQueue(new GQXCActivationQueue(20));
  // The first name of the record is expected at the start of the logged location. Without a record
  // the location begins with "Quarrix Server", as the previous test expects, so the record is
  // removed again below.
  GVersionInfo::Set(new GVersionInfo("Corvane Quarrix Server Engine", "Corvane Quarrix Server", "QuarrixServerEngine",
                                     "QuarrixServerEngine", "QXE", "QX", 8, 300, 4, 0, 1234, 1, GString()));
  GetActivationQueue()->Enqueue(new LoggedRequest(log, "call", true));
  GQXCScheduler::HandlePendingRequest();
  GVersionInfo::Set(nullptr);
  SetActivationQueue(nullptr);
  EXPECT_EQ((std::vector<std::string>{"Corvane Quarrix Server Engine - GQXCScheduler::HandlePendingRequest()"}),
            central.locations);
}

// The global queue is owned by its setter: setting another one, or null, deletes the old queue
// together with the requests still in it.
TEST(ActivationQueueLevelsTest, ReplacingTheQueueDeletesItsRequestsWithoutRunningThem) {
  std::vector<std::string> log;
  SetActivationQueue(new GQXCActivationQueue(20));
  GetActivationQueue()->Enqueue(new LoggedRequest(log, "old"));
  SetActivationQueue(new GQXCActivationQueue(20));
  EXPECT_EQ((std::vector<std::string>{"delete old"}), log);
  EXPECT_EQ(0u, GetActivationQueue()->Count());
  SetActivationQueue(nullptr);
  GQXCScheduler::HandlePendingRequest();  // without a queue: nothing to do
}

// The producers are joined while this thread holds the process lock. If Enqueue waited for that
// lock, join would never return. The count of 4 * 250 also shows that no request is lost when
// threads add at the same time.
TEST(ActivationQueueLevelsTest, ThreadsEnqueueWhileAnotherHoldsTheProcessLock) {
  GQXCActivationQueue queue(2000);
  GCriticalSectionLock main(GetGQXCGlobals().GetProcessLock());
  std::vector<std::thread> producers;
  for (int t = 0; t < 4; ++t) producers.emplace_back([&queue] { Fill(queue, 250); });
  for (std::thread& producer : producers) producer.join();
  EXPECT_EQ(1000u, queue.Count());
}
