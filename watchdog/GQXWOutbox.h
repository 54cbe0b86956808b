#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class GBuffer;

// The watchdog's calls into other processes (the pushes of the table, the statuses and numbers
// for the monitors, the quits), made off the main thread: the main thread holds the process lock,
// which the locator's answers, the check pass and a stop all need, so no peer may hold it up.
// Each peer has a worker of its own that makes that peer's calls in the order they were posted.
// Of each kind of call only the newest not yet made waits (a newer table or status replaces an
// older one), so a peer that does not answer builds up no backlog and, once it answers again,
// gets the latest of each. What a call reports (a failure's trace, an event) waits in the outbox
// for the main thread, which runs it at its next pass: a report never outlives the outbox, as a
// request in the activation queue could.
class GQXWOutbox {
 public:
  enum Kind { kRunningServices, kWatchdogStatus, kConcurrentFiles, kQuit, kKinds };

  // What a call did. A fault is an answer; only a call that could not reach the peer or had no
  // reply in its time is none.
  struct Outcome {
    bool answered = true;
    // For the main thread: a line for the debug stream, and the id of the event 40331000 names
    // with the fault text (0: none).
    std::string trace;
    int32_t eventStringID = 0;
    std::string fault;
  };
  using Call = std::function<Outcome()>;

  GQXWOutbox();
  GQXWOutbox(const GQXWOutbox&) = delete;
  GQXWOutbox& operator=(const GQXWOutbox&) = delete;
  // Ends every worker. The calls waiting for a peer that answers are made first (the monitors'
  // last status); those of a peer set aside are dropped, so the end waits at most for one call
  // of each peer.
  ~GQXWOutbox();

  // The peer of a service: its name and instance id.
  static std::string PeerOf(const GBuffer& serviceName, const GBuffer& instanceID);

  // Queues the call for the peer, in place of a call of the same kind that waits there still.
  void Post(const std::string& peer, Kind kind, Call call);
  // A peer whose last call had no answer, since that call began; it stays set aside until a
  // call of it is answered.
  bool IsSetAside(const std::string& peer) const;
  double SecondsSetAside(const std::string& peer) const;
  // The peer is gone (its entry left the table): what waits for it is dropped.
  void Forget(const std::string& peer);
  // Waits until no call waits or runs; false when that took longer than the seconds.
  bool WaitUntilIdle(double seconds);
  // On the main thread: writes what the calls made since reported.
  void RunReports();
  // Writes what one call reported.
  static void Report(const Outcome& outcome);

 private:
  struct Peer;
  void Work(Peer* peer);

  mutable std::mutex mLock;
  std::condition_variable mIdle;
  std::map<std::string, std::unique_ptr<Peer>> mPeers;
  std::vector<Outcome> mReports;
  bool mEnding = false;
};

// The watchdog's outbox, made with the proxy manager at start-up (null before and after).
GQXWOutbox* GetWatchdogOutbox();
void SetWatchdogOutbox(GQXWOutbox* outbox);
