#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace NimSys {
class Broadcaster;
class BroadcastParameter;
class Listener;

// An object a listener owns: StopListening deletes it. It takes itself out of its listener's list
// when it is deleted first.
class ListenerAttachment {
 public:
  ListenerAttachment() : mListener(nullptr) {}
  ListenerAttachment(const ListenerAttachment&) = delete;
  ListenerAttachment& operator=(const ListenerAttachment&) = delete;
  virtual ~ListenerAttachment();

 private:
  friend class Listener;
  Listener* mListener;
};

// Receives the messages of the broadcasters it registered with. A listener may be destroyed from
// inside its own ListenToMessage: its destructor only registers removals, which the broadcaster
// applies when its outermost pass ends.
class Listener {
 public:
  Listener() = default;
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  virtual ~Listener();

  // False stops the broadcast: later listeners do not receive the message.
  virtual bool ListenToMessage(Broadcaster* sender, uint32_t message, BroadcastParameter* parameter) = 0;

  // Called by the broadcaster's AddListener and RemoveListener only.
  bool AddBroadcaster(Broadcaster* broadcaster);
  bool RemoveBroadcaster(Broadcaster* broadcaster);
  // Leaves every broadcaster, then deletes the attached objects.
  void StopListening();

  // The listener takes the object over.
  void Attach(ListenerAttachment* attachment);
  void Detach(ListenerAttachment* attachment);
  const std::vector<Broadcaster*>& GetBroadcasters() const { return mBroadcasters; }
  size_t GetAttachmentCount() const { return mAttachments.size(); }

 private:
  std::vector<Broadcaster*> mBroadcasters;
  std::vector<ListenerAttachment*> mAttachments;
};
}  // namespace NimSys
