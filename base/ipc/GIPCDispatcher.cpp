#include "base/ipc/GIPCDispatcher.h"

#include <exception>
#include <memory>

#include "base/error/GException.h"
#include "base/ipc/GIPCMessage.h"
#include "base/ipc/GIPCMessageQueue.h"
#include "base/ipc/GIPCProcess.h"
#include "base/ipc/GIPCQueueRegistry.h"
#include "base/ipc/GIPCReceiver.h"
#include "base/ipc/GIPCSessions.h"
#include "base/ipc/GSharedMemory.h"
#include "base/signal/GLibrarySignals.h"
#include "base/string/GString.h"

namespace {
GIPCDispatcher* sInstance = nullptr;
int sReferences = 0;
}  // namespace

GIPCDispatcher* GIPCDispatcher::Get() { return sInstance; }

void GIPCDispatcher::AddReference() {
  if (sReferences++ == 0) sInstance = new GIPCDispatcher();
}

void GIPCDispatcher::ReleaseReference() {
  if (sReferences == 0) return;
  if (--sReferences == 0) {
    GIPCDispatcher* dispatcher = sInstance;
    sInstance = nullptr;
    delete dispatcher;
  }
}

GIPCDispatcher::GIPCDispatcher()
    : mQueue(nullptr), mRegistry(nullptr), mQueueNumber(0), mReceiverCount(0), mDelivering(0) {}

GIPCDispatcher::~GIPCDispatcher() {
  try {
    RetryPending();
  } catch (...) {
    // Shutting down: what cannot be posted now is lost with the process.
  }
  try {
    Deliver();
  } catch (...) {
    // A receiver's failure cannot stop the shut-down.
  }
  try {
    if (mQueue != nullptr) StopListening();
  } catch (...) {
    // Closing failed: the blocks go with the process.
  }
  delete mRegistry;
  delete mQueue;
  mPending.DeleteAll();
  GHashTableIterator<int, ReceiverList*> it(mReceivers);
  while (it.Next()) delete it.Value();
}

GIPCQueueRegistry& GIPCDispatcher::Registry() {
  if (mRegistry == nullptr) mRegistry = new GIPCQueueRegistry(GIPCSessions::GetCurrentSessionID());
  return *mRegistry;
}

void GIPCDispatcher::StartListening() {
  int session = GIPCSessions::GetCurrentSessionID();
  int process = GIPCCurrentProcessId();
  GIPCQueueRegistry& registry = Registry();
  // The registry stays locked until the queue exists, so that no poster finds the entry without
  // its queue and takes this process for dead.
  registry.Lock();
  std::unique_ptr<GIPCMessageQueue> queue;
  int number = 0;
  try {
    number = registry.AllocateQueue(process);
    if (number == 0) throw GSimpleException(kCannotOpenQueue);
    queue.reset(new GIPCMessageQueue());
    try {
      queue->CreateQueue(session, process, number);
    } catch (...) {
      registry.RemoveEntry(process, number);
      throw;
    }
  } catch (...) {
    registry.Unlock();
    throw;
  }
  registry.Unlock();
  mQueue = queue.release();
  mQueueNumber = number;
  GReceiver<>::Subscribe(kRepeaterSignal);
}

void GIPCDispatcher::StopListening() {
  GReceiver<>::Unsubscribe(kRepeaterSignal);
  // The entries go before the queue, so that no poster finds an entry without its queue.
  GIPCQueueRegistry* registry = mRegistry;
  mRegistry = nullptr;
  delete registry;
  GIPCMessageQueue* queue = mQueue;
  mQueue = nullptr;
  mQueueNumber = 0;
  delete queue;
}

void GIPCDispatcher::Subscribe(int number, GIPCReceiver* receiver) {
  if (mQueue == nullptr) StartListening();
  ReceiverList** found = mReceivers.Find(number);
  ReceiverList* list;
  if (found != nullptr) {
    list = *found;
  } else {
    list = new ReceiverList();
    mReceivers.Insert(number, list);
  }
  list->Append(receiver);
  ++mReceiverCount;
}

void GIPCDispatcher::Unsubscribe(int number, GIPCReceiver* receiver) {
  ReceiverList** found = mReceivers.Find(number);
  if (found == nullptr) return;
  ReceiverList* list = *found;
  int index = list->Find(receiver);
  if (index < 0) return;
  list->RemoveAt(index);
  --mReceiverCount;
  // A list that a delivery walks stays until the delivery ends.
  if (list->IsEmpty() && mDelivering == 0) {
    mReceivers.Remove(number);
    delete list;
  }
  if (mReceiverCount == 0 && mQueue != nullptr) StopListening();
}

void GIPCDispatcher::DropEmptyLists() {
  GTable<int> empty;
  {
    GHashTableIterator<int, ReceiverList*> it(mReceivers);
    while (it.Next()) {
      if (it.Value()->IsEmpty()) empty.Append(it.Key());
    }
  }
  for (int number : empty) {
    ReceiverList* list = *mReceivers.Find(number);
    mReceivers.Remove(number);
    delete list;
  }
}

void GIPCDispatcher::ListAllQueues(GTable<GIPCQueueEntry>& entries) {
  int current = GIPCSessions::GetCurrentSessionID();
  GTable<int> sessions;
  try {
    GIPCSessions::GetSessionIDs(sessions);
  } catch (const GException&) {
    sessions.RemoveAll();
    sessions.Append(current);
  }
  for (int session : sessions) {
    // The global registry is read only when it is this process's own: it has no listeners when
    // every process knows its session.
    if (session == GIPCSessions::kGlobalSession && current != GIPCSessions::kGlobalSession) continue;
    try {
      if (session == current) {
        Registry().ListQueues(entries);
      } else {
        std::unique_ptr<GIPCQueueRegistry> registry(GIPCQueueRegistry::OpenExisting(session));
        if (registry) registry->ListQueues(entries);
      }
    } catch (const GException&) {
      // A registry that cannot be read has no queues to post to.
    }
  }
}

void GIPCDispatcher::AddPending(const GIPCQueueEntry& entry, int number, const GBuffer& data) {
  for (PendingPost* pending : mPending) {
    if (pending->mSession == entry.mSession && pending->mProcess == entry.mProcess &&
        pending->mQueueNumber == entry.mNumber && pending->mNumber == number && pending->mData == data) {
      return;
    }
  }
  auto* pending = new PendingPost{entry.mSession, entry.mProcess, entry.mNumber, number, data, true};
  mPending.Append(pending);
}

void GIPCDispatcher::PostTo(const GIPCQueueEntry& entry, int number, const GBuffer& data) {
  try {
    GIPCMessageQueue queue;
    queue.OpenQueue(entry.mSession, entry.mProcess, entry.mNumber);
    if (queue.PostMessageOnce(number, data)) return;
    // A message that an empty queue could hold waits for room; a larger one (40153) never fits.
    if (data.Length() <= GIPCMessageQueue::kMaxDataLength) AddPending(entry, number, data);
    return;
  } catch (const GException&) {
    // Only a queue that is gone, or whose owner has ended, is dead: any other failure (a
    // damaged record, a lock that failed) leaves its registry entry alone.
  }
  bool dead;
  try {
    dead = !GIPCProcessIsRunning(entry.mProcess) ||
           !GSharedMemory::Exists(GIPCSessions::GetSessionPrefix(entry.mSession),
                                  GIPCMessageQueue::QueueName(entry.mProcess, entry.mNumber));
  } catch (const GException&) {
    dead = false;
  }
  DeadProcess process{entry.mSession, entry.mProcess};
  if (dead && !mDeadProcesses.Contains(process)) mDeadProcesses.Append(process);
}

void GIPCDispatcher::RemoveDeadProcesses() {
  int current = GIPCSessions::GetCurrentSessionID();
  for (const DeadProcess& dead : mDeadProcesses) {
    try {
      if (dead.mSession == current) {
        Registry().RemoveProcess(dead.mProcess);
      } else {
        std::unique_ptr<GIPCQueueRegistry> registry(GIPCQueueRegistry::OpenExisting(dead.mSession));
        if (registry) registry->RemoveProcess(dead.mProcess);
      }
    } catch (const GException&) {
      // The next post finds it dead again.
    }
    for (int i = mPending.Count() - 1; i >= 0; --i) {
      if (mPending[i]->mSession == dead.mSession && mPending[i]->mProcess == dead.mProcess) mPending.DeleteAt(i);
    }
  }
  mDeadProcesses.RemoveAll();
}

void GIPCDispatcher::Post(int number, const GBuffer& data) {
  GTable<GIPCQueueEntry> entries;
  ListAllQueues(entries);
  for (const GIPCQueueEntry& entry : entries) PostTo(entry, number, data);
  RemoveDeadProcesses();
}

void GIPCDispatcher::RetryPending() {
  GTable<PendingPost*> work;
  work.CopyFrom(mPending);
  mPending.RemoveAll();
  for (PendingPost* pending : work) {
    bool keep = false;
    try {
      GIPCMessageQueue queue;
      queue.OpenQueue(pending->mSession, pending->mProcess, pending->mQueueNumber);
      bool posted = pending->mOnlyOnce ? queue.PostMessageOnce(pending->mNumber, pending->mData)
                                       : queue.AppendMessage(GIPCCurrentProcessId(), pending->mNumber, pending->mData);
      keep = !posted;
    } catch (const GException&) {
      // A target that cannot be opened is dropped.
    }
    if (keep) {
      mPending.Append(pending);
    } else {
      delete pending;
    }
  }
}

void GIPCDispatcher::Deliver() {
  if (mQueue == nullptr) return;
  GTable<GIPCMessage> messages;
  try {
    mQueue->ReadMessages(messages);
  } catch (const GException&) {
    // The messages read so far are delivered; the queue was not emptied, so the rest is read
    // again on the next tick.
  }
  std::exception_ptr failure;
  ++mDelivering;
  for (const GIPCMessage& message : messages) {
    ReceiverList** found = mReceivers.Find(message.mNumber);
    if (found == nullptr) continue;
    GTableIterator<GIPCReceiver*> it(**found);
    while (it.Next()) {
      // One receiver's failure must not cost the others, or the later messages, their delivery:
      // the queue was emptied when they were read.
      try {
        it.Current()->HandleMessage(message);
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
  }
  if (--mDelivering == 0) DropEmptyLists();
  if (failure) std::rethrow_exception(failure);
}

void GIPCDispatcher::Receive(int number, GEmptyMessage&) {
  if (number != kRepeaterSignal) return;
  RetryPending();
  Deliver();
}
