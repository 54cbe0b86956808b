/*
 * Makes calls to other processes on one worker thread per peer. Post queues a call and starts a
 * worker if none is at work; Work empties the queue and ends. mLock guards the peers, their queues
 * and the reports, and is released while a call runs. What a call reports passes through mReports
 * to RunReports on the main thread.
 */
#include "watchdog/GQXWOutbox.h"

#include <utility>
#include <vector>

#include "base/debug/GQXCDebugStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCScheduler.h"
#include "watchdog/GQXWSoapCalls.h"

namespace {
using Clock = std::chrono::steady_clock;
GQXWOutbox* gOutbox = nullptr;
}  // namespace

struct GQXWOutbox::Peer {
  std::deque<std::pair<Kind, Call>> waiting;
  std::thread thread;
  // A worker thread is at work for the peer (it clears this as its last step).
  bool running = false;
  bool setAside = false;
  Clock::time_point silentSince;
};

GQXWOutbox::GQXWOutbox() = default;

GQXWOutbox::~GQXWOutbox() {
  {
    // Must be released before the joins below, since a worker needs it to finish.
    std::lock_guard<std::mutex> hold(mLock);
    mEnding = true;
    for (auto& entry : mPeers)
      if (entry.second->setAside) entry.second->waiting.clear();
  }
  // No thread is started once mEnding is set, so the threads joined here are all there are.
  for (auto& entry : mPeers)
    if (entry.second->thread.joinable()) entry.second->thread.join();
}

// The line break keeps the pairs "ab", "c" and "a", "bc" apart.
std::string GQXWOutbox::PeerOf(const GBuffer& serviceName, const GBuffer& instanceID) {
  std::string peer(serviceName.IsEmpty() ? "" : serviceName.Data(), static_cast<size_t>(serviceName.Length()));
  peer += '\n';
  peer.append(instanceID.IsEmpty() ? "" : instanceID.Data(), static_cast<size_t>(instanceID.Length()));
  return peer;
}

void GQXWOutbox::Post(const std::string& name, Kind kind, Call call) {
  std::lock_guard<std::mutex> hold(mLock);
  if (mEnding) return;
  std::unique_ptr<Peer>& peer = mPeers[name];
  if (peer == nullptr) peer = std::make_unique<Peer>();
  // The newer call goes to the back: with status and quit waiting, a new status leaves quit, then
  // status.
  for (auto it = peer->waiting.begin(); it != peer->waiting.end(); ++it) {
    if (it->first != kind) continue;
    peer->waiting.erase(it);
    break;
  }
  peer->waiting.emplace_back(kind, std::move(call));
  // That worker checks the queue again under this lock before it clears running, so it finds the
  // new call.
  if (peer->running) return;
  // The thread that ran last has cleared running as its very last step: this join does not wait.
  if (peer->thread.joinable()) peer->thread.join();
  peer->running = true;
  // Stays valid for the worker, as no peer leaves mPeers before the destructor has joined the
  // threads.
  Peer* raw = peer.get();
  peer->thread = std::thread([this, raw] { Work(raw); });
}

void GQXWOutbox::Work(Peer* peer) {
  std::unique_lock<std::mutex> hold(mLock);
  for (;;) {
    // Checked on each round, as the call just made may have set the peer aside during the end.
    if (mEnding && peer->setAside) peer->waiting.clear();
    if (peer->waiting.empty()) break;
    Call call = std::move(peer->waiting.front().second);
    peer->waiting.pop_front();
    const Clock::time_point began = Clock::now();
    hold.unlock();
    const Outcome outcome = call();
    // Frees what the call captured while the lock is not held.
    call = nullptr;
    hold.lock();
    if (outcome.answered) {
      peer->setAside = false;
    } else if (!peer->setAside) {
      peer->setAside = true;
      // Set at the first miss only: unanswered calls begun at 10 s and 40 s keep 10, so at 60 s
      // the peer counts 50 seconds.
      peer->silentSince = began;
    }
    if (!outcome.trace.empty() || outcome.eventStringID != 0) {
      mReports.push_back(outcome);
      GQXCScheduler::WakeMainThread();
    }
  }
  peer->running = false;
  mIdle.notify_all();
}

bool GQXWOutbox::IsSetAside(const std::string& name) const {
  std::lock_guard<std::mutex> hold(mLock);
  auto found = mPeers.find(name);
  return found != mPeers.end() && found->second->setAside;
}

double GQXWOutbox::SecondsSetAside(const std::string& name) const {
  std::lock_guard<std::mutex> hold(mLock);
  auto found = mPeers.find(name);
  if (found == mPeers.end() || !found->second->setAside) return 0.0;
  return std::chrono::duration<double>(Clock::now() - found->second->silentSince).count();
}

void GQXWOutbox::Forget(const std::string& name) {
  std::lock_guard<std::mutex> hold(mLock);
  auto found = mPeers.find(name);
  // A call already under way still runs to its end.
  if (found != mPeers.end()) found->second->waiting.clear();
}

bool GQXWOutbox::WaitUntilIdle(double seconds) {
  std::unique_lock<std::mutex> hold(mLock);
  return mIdle.wait_for(hold, std::chrono::duration<double>(seconds), [this] {
    // A worker stops only with an empty queue, so running covers the waiting calls too.
    for (const auto& entry : mPeers)
      if (entry.second->running) return false;
    return true;
  });
}

void GQXWOutbox::RunReports() {
  std::vector<Outcome> reports;
  {
    std::lock_guard<std::mutex> hold(mLock);
    if (mReports.empty()) return;
    reports.swap(mReports);
  }
  for (const Outcome& outcome : reports) Report(outcome);
}

void GQXWOutbox::Report(const Outcome& outcome) {
  if (outcome.eventStringID != 0)
    WriteFailedEvent(outcome.eventStringID,
                     GString::FromUTF8(outcome.fault.c_str(), static_cast<int>(outcome.fault.size())));
  else if (!outcome.trace.empty())
    GQXCDebugStream::Get() << outcome.trace.c_str() << std::endl;
}

GQXWOutbox* GetWatchdogOutbox() { return gOutbox; }

void SetWatchdogOutbox(GQXWOutbox* outbox) {
  if (outbox == gOutbox) return;
  GQXWOutbox* old = gOutbox;
  gOutbox = outbox;
  // Joins the old outbox's workers, so this can wait for calls under way.
  delete old;
}
