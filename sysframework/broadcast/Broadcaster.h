#pragma once

#include <cstdint>
#include <vector>

#include "sysframework/broadcast/CallBackAware.h"

namespace NimSys {
class BroadcastParameter;
class Listener;
class MessageCallBack;

// Sends four-character-code messages to its listeners, in the order they registered, and to the
// callbacks registered for the message. Passes nest when a listener broadcasts again from inside
// its handler; listeners removed during a pass stay in the list, skipped, until the outermost
// pass ends, so the walk never meets a dangling entry, and callbacks removed during a pass leave
// a null entry for the same reason. Additions take effect at once. Not thread-safe: broadcasters
// live on the GUI thread. A broadcaster must not be destroyed during one of its own passes.
class Broadcaster : public CallBackAware {
 public:
  Broadcaster();
  Broadcaster(const Broadcaster&) = delete;
  Broadcaster& operator=(const Broadcaster&) = delete;
  // Every listener forgets this broadcaster; the callbacks are deleted.
  ~Broadcaster() override;

  void AddCallBack(MessageCallBack* callBack) override;
  void RemoveCallBack(MessageCallBack* callBack) override;
  // Called at the start of every pass.
  virtual void OnBroadcast(uint32_t message, BroadcastParameter* parameter);

  // False when the listener is already registered (and not waiting for its removal).
  bool AddListener(Listener* listener);
  // Outside a pass: false when the listener was not registered. During a pass: true, and the
  // listener is skipped from now on and erased when the outermost pass ends.
  bool RemoveListener(Listener* listener);
  // Whether the listener is in the list; a removal waiting for the end of the pass still counts.
  bool HasListener(const Listener* listener) const;
  // True when no listener answered false; the first false ends the pass. The parameter may be
  // null.
  bool BroadcastMessage(uint32_t message, BroadcastParameter* parameter);

  int32_t GetPassDepth() const { return mPassDepth; }

 private:
  bool IsPendingRemoval(const Listener* listener) const;

  std::vector<Listener*> mListeners;
  int32_t mPassDepth;
  std::vector<Listener*> mPendingRemovals;
  std::vector<MessageCallBack*> mCallBacks;
};
}  // namespace NimSys
