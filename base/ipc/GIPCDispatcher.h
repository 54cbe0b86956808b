#pragma once

#include <cstdint>

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/signal/GReceiver.h"
#include "base/string/GBuffer.h"

class GIPCMessageQueue;
class GIPCQueueRegistry;
class GIPCReceiver;
struct GIPCQueueEntry;

// The process's inter-process message dispatcher. Post copies a numbered message into the queue
// of every listening process of this user (every session); a process listens from its first
// subscription to its last, owning a queue entered in its session's registry, and delivers what
// its queue holds on the process's tick (signal 101) to the receivers of each number. A queue
// without room keeps the message as a pending post, retried on the tick; an equal message that
// still waits in a queue is not queued again. Queues whose owner has ended are removed from the
// registry by the next post. Subscriptions, posts and ticks run on the thread that runs the
// process's signals.
class GIPCDispatcher : public GReceiver<> {
 public:
  static constexpr int kCannotOpenQueue = 40150;

  // The dispatcher is made by the first reference (library start-up) and deleted with the last.
  static GIPCDispatcher* Get();
  static void AddReference();
  static void ReleaseReference();

  // The first subscription makes the queue; 40150 when no queue number could be had.
  void Subscribe(int number, GIPCReceiver* receiver);
  void Unsubscribe(int number, GIPCReceiver* receiver);
  // Never raises for a queue: failures for one queue do not stop the others, and a message
  // larger than any queue can hold (40153) is dropped for each.
  void Post(int number, const GBuffer& data);
  // Signal 101: retries the pending posts, then delivers the own queue's messages in order. An
  // exception of a receiver does not stop the delivery of the others; the first is raised again
  // once all are delivered.
  void Receive(int number, GEmptyMessage& message) override;

  bool IsListening() const { return mQueue != nullptr; }
  int GetQueueNumber() const { return mQueueNumber; }
  int GetPendingCount() const { return mPending.Count(); }

 private:
  struct PendingPost {
    int32_t mSession;
    int32_t mProcess;
    int32_t mQueueNumber;
    int32_t mNumber;
    GBuffer mData;
    bool mOnlyOnce;
  };
  struct DeadProcess {
    int32_t mSession;
    int32_t mProcess;
    bool operator==(const DeadProcess& other) const {
      return mSession == other.mSession && mProcess == other.mProcess;
    }
  };
  using ReceiverList = GTable<GIPCReceiver*>;

  GIPCDispatcher();
  ~GIPCDispatcher() override;
  // The signal-number forms of the base class stay for the dispatcher's own use.
  using GReceiver<>::Subscribe;
  using GReceiver<>::Unsubscribe;

  GIPCQueueRegistry& Registry();
  void StartListening();
  void StopListening();
  void ListAllQueues(GTable<GIPCQueueEntry>& entries);
  void PostTo(const GIPCQueueEntry& entry, int number, const GBuffer& data);
  void AddPending(const GIPCQueueEntry& entry, int number, const GBuffer& data);
  void RemoveDeadProcesses();
  void RetryPending();
  void Deliver();
  void DropEmptyLists();

  GIPCMessageQueue* mQueue;
  GIPCQueueRegistry* mRegistry;
  int mQueueNumber;
  GTable<DeadProcess> mDeadProcesses;
  GTable<PendingPost*> mPending;
  GHashTable<int, ReceiverList*> mReceivers;
  int mReceiverCount;
  int mDelivering;
};
