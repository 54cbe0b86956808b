/*
 * Gives each named peer a queue and a worker thread, started by the first Post. Post adds to the
 * queue under the peer's lock, and Run takes items off the front and makes each call with the lock
 * released. The result sets or clears the set-aside state, which decides what later posts are
 * accepted. The outbox's lock guards only the map of peers, and no path here takes it while
 * holding a peer's lock. Completions run with neither lock held.
 */
#include "soap/frame/GQXCOutbox.h"

#include <condition_variable>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

// State shared by the worker and the posting threads, guarded by its own lock. The map and the
// worker each hold a reference, so it lives until both have let go.
struct GQXCOutbox::Peer {
  struct Item {
    std::string key;
    Call call;
    Done done;
  };

  std::mutex lock;
  std::condition_variable changed;
  std::deque<Item> items;
  // True while a call is being made, when its item is no longer in the queue.
  bool busy = false;
  bool setAside = false;
  // Has a meaning only while setAside is true.
  std::chrono::steady_clock::time_point silentSince;
  bool setsAside = true;
  bool stop = false;
  // The worker's last change, which the outbox's destructor waits for before joining.
  bool ended = false;
  std::thread thread;
};

namespace {

using Dones = std::vector<std::pair<GQXCOutbox::Done, GQXCOutbox::Outcome>>;

// Must be called without a peer's lock, since a completion may itself post to the same peer.
void Tell(Dones& dones) {
  for (auto& each : dones)
    if (each.first) each.first(each.second);
  dones.clear();
}

}  // namespace

GQXCOutbox::GQXCOutbox(bool setsAside) : mSetsAside(setsAside) {}

GQXCOutbox::~GQXCOutbox() {
  std::map<std::string, std::shared_ptr<Peer>> peers;
  {
    std::lock_guard<std::mutex> hold(mLock);
    peers.swap(mPeers);
  }
  for (auto& each : peers) {
    std::lock_guard<std::mutex> hold(each.second->lock);
    each.second->stop = true;
    each.second->items.clear();
    each.second->changed.notify_all();
  }
  // A worker still in a call to a peer that hangs is left to end when its call times out: the
  // process's stop must not wait for it.
  const auto until = std::chrono::steady_clock::now() + kEndGrace;
  for (auto& each : peers) {
    Peer& peer = *each.second;
    bool ended = false;
    {
      std::unique_lock<std::mutex> hold(peer.lock);
      // The deadline is common to all peers, so several hanging ones together cost one kEndGrace,
      // not one each.
      ended = peer.changed.wait_until(hold, until, [&peer] { return peer.ended; });
    }
    if (ended)
      peer.thread.join();
    else
      peer.thread.detach();
  }
}

std::shared_ptr<GQXCOutbox::Peer> GQXCOutbox::Find(const std::string& peer) const {
  std::lock_guard<std::mutex> hold(mLock);
  const auto found = mPeers.find(peer);
  return found == mPeers.end() ? nullptr : found->second;
}

void GQXCOutbox::Post(const std::string& name, const std::string& key, Call call, Done done) {
  std::shared_ptr<Peer> peer;
  {
    std::lock_guard<std::mutex> hold(mLock);
    std::shared_ptr<Peer>& slot = mPeers[name];
    if (slot == nullptr) {
      slot = std::make_shared<Peer>();
      slot->setsAside = mSetsAside;
      // The thread keeps its peer's state alive, also after the outbox let it go.
      std::shared_ptr<Peer> own = slot;
      // Started under the outbox's lock, so two simultaneous first posts cannot create two workers
      // for one name.
      slot->thread = std::thread([own] { Run(own); });
    }
    peer = slot;
  }
  Dones dones;
  {
    std::lock_guard<std::mutex> hold(peer->lock);
    bool taken = true;
    // Forget or the destructor may have stopped this peer after it was looked up in the map.
    if (peer->stop) {
      taken = false;
    } else if (!key.empty()) {
      for (auto item = peer->items.begin(); item != peer->items.end(); ++item) {
        if (item->key != key) continue;
        // The older call leaves before the limit is checked, so a keyed replacement still fits
        // into a full queue: 1000 less 1 plus 1.
        dones.emplace_back(std::move(item->done), kReplaced);
        peer->items.erase(item);
        break;
      }
    } else if (peer->setAside && (peer->busy || !peer->items.empty())) {
      // With an idle worker and an empty queue the unkeyed call is accepted, and its success can
      // end the set-aside state.
      taken = false;
    }
    if (taken && peer->items.size() >= kMaxWaiting) taken = false;
    if (taken) {
      peer->items.push_back(Peer::Item{key, std::move(call), Done()});
      peer->items.back().done = std::move(done);
      peer->changed.notify_all();
    } else {
      dones.emplace_back(std::move(done), kDropped);
    }
  }
  Tell(dones);
}

void GQXCOutbox::Run(const std::shared_ptr<Peer>& peer) {
  std::unique_lock<std::mutex> hold(peer->lock);
  for (;;) {
    peer->changed.wait(hold, [&peer] { return peer->stop || !peer->items.empty(); });
    if (peer->stop) break;
    // Moved out before the call, so a newer post of the same key cannot replace a call already
    // under way; it queues behind it.
    Peer::Item item = std::move(peer->items.front());
    peer->items.pop_front();
    peer->busy = true;
    hold.unlock();
    bool taken = false;
    try {
      taken = item.call();
    } catch (...) {
      // A call that raises failed; the worker must go on for the peer's later calls.
    }
    Dones dones;
    hold.lock();
    peer->busy = false;
    if (taken) {
      peer->setAside = false;
    } else if (!peer->setAside && peer->setsAside) {
      peer->setAside = true;
      // Only the first failure sets the time: with failures at seconds 10 and 40, SilentFor at
      // second 60 gives 50.
      peer->silentSince = std::chrono::steady_clock::now();
      for (auto waiting = peer->items.begin(); waiting != peer->items.end();) {
        // Keyed calls stay queued and are tried one by one, even while the peer is set aside.
        if (!waiting->key.empty()) {
          ++waiting;
          continue;
        }
        dones.emplace_back(std::move(waiting->done), kDropped);
        waiting = peer->items.erase(waiting);
      }
    }
    hold.unlock();
    // The finished call's completion comes before those of the calls its failure dropped; an
    // exception from either must not end the worker.
    if (item.done) {
      try {
        item.done(taken ? kTaken : kFailed);
      } catch (...) {
      }
    }
    try {
      Tell(dones);
    } catch (...) {
    }
    // The wait at the top of the loop needs the lock held, and it sees a stop requested in the
    // meantime.
    hold.lock();
  }
  peer->ended = true;
  peer->changed.notify_all();
}

bool GQXCOutbox::IsSetAside(const std::string& name) const {
  const std::shared_ptr<Peer> peer = Find(name);
  if (peer == nullptr) return false;
  std::lock_guard<std::mutex> hold(peer->lock);
  return peer->setAside;
}

std::chrono::steady_clock::duration GQXCOutbox::SilentFor(const std::string& name) const {
  const std::shared_ptr<Peer> peer = Find(name);
  if (peer == nullptr) return std::chrono::steady_clock::duration::zero();
  std::lock_guard<std::mutex> hold(peer->lock);
  if (!peer->setAside) return std::chrono::steady_clock::duration::zero();
  return std::chrono::steady_clock::now() - peer->silentSince;
}

size_t GQXCOutbox::Waiting(const std::string& name) const {
  const std::shared_ptr<Peer> peer = Find(name);
  if (peer == nullptr) return 0;
  std::lock_guard<std::mutex> hold(peer->lock);
  return peer->items.size();
}

void GQXCOutbox::Forget(const std::string& name) {
  std::shared_ptr<Peer> peer;
  {
    std::lock_guard<std::mutex> hold(mLock);
    const auto found = mPeers.find(name);
    if (found == mPeers.end()) return;
    peer = found->second;
    // A later Post under this name starts a new peer and worker, which may run beside the old
    // worker's last call.
    mPeers.erase(found);
  }
  Dones dones;
  {
    std::lock_guard<std::mutex> hold(peer->lock);
    peer->stop = true;
    for (auto& item : peer->items) dones.emplace_back(std::move(item.done), kDropped);
    peer->items.clear();
    peer->changed.notify_all();
  }
  // Detached, not joined, so Forget never waits for a call under way; the worker's own reference
  // keeps the state valid until it ends.
  peer->thread.detach();
  Tell(dones);
}
