/*
 * Decides whether a notification must be repeated when its calls are made later by the outbox.
 * GQXEPostedNotification publishes its State in a thread-local, GQXECallPeer counts posted calls
 * into it, and the done callback counts them out again with their outcome. The last of these steps
 * calls Settle, which queues the held request for retry unless a call was taken. The State is
 * shared by pointer, so it outlives the notification while calls are pending.
 */
#include "engine/GQXEOutbox.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "base/string/GBuffer.h"
#include "engine/GQXEApplication.h"
#include "engine/GQXEServedOperation.h"
#include "soap/frame/GQXCMethodRequest.h"
#include "soap/frame/GQXCOutbox.h"
#include "soap/frame/GQXCServiceNames.h"

namespace {

std::unique_ptr<GQXCOutbox> gOutbox;
std::atomic<GQXCOutbox*> gInstalled{nullptr};

}  // namespace

GQXCOutbox* GetEngineOutbox() { return gInstalled.load(); }

void SetEngineOutbox(bool on) {
  if (on && gOutbox == nullptr) {
    gOutbox.reset(new GQXCOutbox);
    gInstalled.store(gOutbox.get());
  } else if (!on) {
    // The pointer is withdrawn first, so a later GQXECallPeer finds null and makes its call
    // directly.
    gInstalled.store(nullptr);
    gOutbox.reset();
  }
}

std::string GQXEMonitorPeer(const GBuffer& instanceID) {
  return std::string(GQXCServiceNames::kMonitor) + "/" +
         std::string(instanceID.Length() == 0 ? "" : instanceID.CStr(), static_cast<size_t>(instanceID.Length()));
}

std::string GQXEServicePeer(const char* service) { return service; }

struct GQXEPostedNotification::State {
  std::mutex lock;
  int outstanding = 0;
  int posted = 0;
  bool taken = false;
  bool closed = false;
  std::unique_ptr<GQXCMethodRequest> retry;

  // Once the last call is made and the sender is done.
  static void Settle(const std::shared_ptr<State>& state) {
    std::unique_ptr<GQXCMethodRequest> retry;
    {
      std::lock_guard<std::mutex> hold(state->lock);
      if (state->taken) return;
      // Taking the request out under the lock means a second Settle finds null and queues nothing.
      retry.swap(state->retry);
    }
    if (retry == nullptr) return;
    try {
      GQXEEnqueue(new RetryLater(std::move(retry)));
    } catch (...) {
      // The engine is ending.
    }
  }
  void Finished(const std::shared_ptr<State>& self, bool wasTaken) {
    bool settle = false;
    {
      std::lock_guard<std::mutex> hold(lock);
      --outstanding;
      taken = taken || wasTaken;
      // With two monitors, the first call may finish before the second is posted: outstanding is 0
      // but closed is false, so it is too early to settle.
      settle = closed && outstanding == 0;
    }
    if (settle) Settle(self);
  }

  // Puts the notification into the retry queue on the main thread.
  class RetryLater : public GQXCMethodRequest {
   public:
    explicit RetryLater(std::unique_ptr<GQXCMethodRequest> request) : mRequest(std::move(request)) {}
    void Run() override {
      GQXEApplication* application = GetEngineApplication();
      if (application != nullptr) application->AddToRetryQueue(mRequest.release());
    }

   private:
    std::unique_ptr<GQXCMethodRequest> mRequest;
  };
};

namespace {

thread_local std::shared_ptr<GQXEPostedNotification::State> tPosting;

}  // namespace

GQXEPostedNotification::GQXEPostedNotification(GQXCMethodRequest* retry)
    : mState(std::make_shared<State>()), mOuter(tPosting) {
  mState->retry.reset(retry);
  tPosting = mState;
}

GQXEPostedNotification::~GQXEPostedNotification() {
  tPosting = mOuter;
  bool settle = false;
  {
    std::lock_guard<std::mutex> hold(mState->lock);
    mState->closed = true;
    // Set and tested under the lock that Finished uses, so either this destructor or the last call
    // settles, not both. With nothing posted the request is left for TakeRetry or deleted with the
    // State.
    settle = mState->posted > 0 && mState->outstanding == 0;
  }
  if (settle) State::Settle(mState);
}

bool GQXEPostedNotification::Posted() const {
  std::lock_guard<std::mutex> hold(mState->lock);
  return mState->posted > 0;
}

GQXCMethodRequest* GQXEPostedNotification::TakeRetry() {
  std::lock_guard<std::mutex> hold(mState->lock);
  return mState->retry.release();
}

bool GQXECallPeer(const std::string& peer, const std::string& key, std::function<bool()> call) {
  GQXCOutbox* outbox = GetEngineOutbox();
  if (outbox == nullptr) return call();
  std::shared_ptr<GQXEPostedNotification::State> state = tPosting;
  GQXCOutbox::Done done;
  if (state != nullptr) {
    {
      // Counted before Post, because the outcome may arrive before Post returns.
      std::lock_guard<std::mutex> hold(state->lock);
      ++state->outstanding;
      ++state->posted;
    }
    // A call replaced by a newer one of its key is carried by that one.
    done = [state](GQXCOutbox::Outcome outcome) {
      state->Finished(state, outcome == GQXCOutbox::kTaken || outcome == GQXCOutbox::kReplaced);
    };
  }
  outbox->Post(peer, key, std::move(call), std::move(done));
  return true;
}
