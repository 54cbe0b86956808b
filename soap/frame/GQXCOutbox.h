#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// Calls into other processes, made off the thread that wants them: each peer has a worker thread
// of its own that makes the calls posted for it one after the other, in the order they were
// posted, so that a main loop never waits for a peer and a peer that hangs holds up only its own
// calls. How a call went is handed to its completion on the worker; a main loop takes it back as
// a queued request.
//
// A call may carry a key: a keyed call that waits replaces the one of the same key that is still
// waiting (the newest status of a job stands for the older one), and goes to the end of the
// queue, so that it never overtakes the calls posted between the two.
//
// A peer whose call failed is set aside (with sets-aside on): what waits for it without a key is
// dropped, and until a call is taken again it is given only what it can take at once: an unkeyed
// call while its worker is busy is dropped, a keyed one waits in place of its older self. So a
// silent peer costs one call at a time, and its queue stays as small as the number of its keys.
class GQXCOutbox {
 public:
  enum Outcome {
    // The peer took the call.
    kTaken,
    // The call was made and failed.
    kFailed,
    // Not made: the peer was set aside, its queue was full or the outbox is ending.
    kDropped,
    // Not made: a newer call of the same key took its place.
    kReplaced
  };
  // Runs on the peer's worker; true when the peer took the call.
  using Call = std::function<bool()>;
  // Runs once per call: on the worker after the call, or on the posting thread when the call is
  // not made. May be empty.
  using Done = std::function<void(Outcome)>;

  // The calls one peer holds waiting at most; beyond, a further one is dropped.
  static constexpr size_t kMaxWaiting = 1000;
  // How long the outbox's end waits for calls under way before it leaves their workers to end by
  // themselves (each call has finite time-outs of its own).
  static constexpr std::chrono::milliseconds kEndGrace{2000};

  explicit GQXCOutbox(bool setsAside = true);
  // Drops what waits, without its completions, and waits at most kEndGrace for the calls under
  // way.
  ~GQXCOutbox();
  GQXCOutbox(const GQXCOutbox&) = delete;
  GQXCOutbox& operator=(const GQXCOutbox&) = delete;

  // An empty key: the call is never replaced.
  void Post(const std::string& peer, const std::string& key, Call call, Done done = Done());
  // Whether the peer's last call failed and none was taken since.
  bool IsSetAside(const std::string& peer) const;
  // For how long the peer has been set aside; zero when it is not.
  std::chrono::steady_clock::duration SilentFor(const std::string& peer) const;
  // Calls waiting for the peer, the one under way not counted.
  size_t Waiting(const std::string& peer) const;
  // The peer's waiting calls are dropped and its state forgotten; a call under way ends on its own.
  void Forget(const std::string& peer);

 private:
  struct Peer;
  std::shared_ptr<Peer> Find(const std::string& peer) const;
  static void Run(const std::shared_ptr<Peer>& peer);

  const bool mSetsAside;
  mutable std::mutex mLock;
  std::map<std::string, std::shared_ptr<Peer>> mPeers;
};
