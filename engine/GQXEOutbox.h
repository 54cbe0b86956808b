#pragma once

#include <functional>
#include <memory>
#include <string>

class GBuffer;
class GQXCOutbox;

// The engine program's calls into other processes (notifications, the job manager's calls to the
// progress views) go through one outbox, so that the main loop, which holds the process lock,
// never waits for a peer; how a call went comes back to the main thread as a queued request.
// Without the outbox (the program did not turn it on) the calls are made where they are asked
// for, at once.
GQXCOutbox* GetEngineOutbox();
// On makes the outbox; off ends it (the end waits at most the outbox's grace for calls under way).
void SetEngineOutbox(bool on);
// The outbox's peer of a monitor's callback service, shared by every call to that monitor, and
// of a service with the empty instance id.
std::string GQXEMonitorPeer(const GBuffer& instanceID);
std::string GQXEServicePeer(const char* service);

class GQXCMethodRequest;

// One call to a peer: posted to the outbox under the peer's name in the program (the key as the
// outbox takes it), made at once otherwise. True when the call was posted, or made and taken.
bool GQXECallPeer(const std::string& peer, const std::string& key, std::function<bool()> call);

// Lives on the main thread while a notification request sends: the calls GQXECallPeer posts
// meanwhile are the notification's. Once every one of them was made (or replaced by a newer one
// of its key), the request it holds is put into the retry queue, from the main thread, unless one
// of them was taken; a notification to several monitors counts as sent when one took it.
class GQXEPostedNotification {
 public:
  // Takes ownership of the request retried.
  explicit GQXEPostedNotification(GQXCMethodRequest* retry);
  ~GQXEPostedNotification();
  GQXEPostedNotification(const GQXEPostedNotification&) = delete;
  GQXEPostedNotification& operator=(const GQXEPostedNotification&) = delete;

  // Whether calls were posted: their outcome decides; otherwise the sender's answer does.
  bool Posted() const;
  // The request to retry, for a notification that posted nothing.
  GQXCMethodRequest* TakeRetry();

  struct State;

 private:
  std::shared_ptr<State> mState;
  std::shared_ptr<State> mOuter;
};
