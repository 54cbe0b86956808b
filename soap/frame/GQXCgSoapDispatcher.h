#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

class GQXCgSoapConnection;

// Serves every accepted connection on a thread of its own, so a slow or silent client never
// holds up another. The threads stay for further connections once theirs is served, and end
// after a while without work; the caller bounds how many connections are served at once. It
// keeps the set of connections being served, so that whoever owns the service can wait for the
// last one before the service goes away.
class GQXCgSoapDispatcher {
 public:
  // The base library's code for a thread that could not be started for lack of resources.
  static constexpr int kNoThreadResources = 40253;

  GQXCgSoapDispatcher() = default;
  GQXCgSoapDispatcher(const GQXCgSoapDispatcher&) = delete;
  GQXCgSoapDispatcher& operator=(const GQXCgSoapDispatcher&) = delete;
  // Waits for the connections still being served (ShutdownAndWait).
  ~GQXCgSoapDispatcher();

  // Seconds a thread without a connection to serve waits for one before it ends.
  static constexpr int kIdleThreadSeconds = 30;

  // Takes ownership of the job and serves it on a waiting thread, or on a new one. When no thread
  // can be started the job is deleted (its connection closed) and the base library's GException
  // passes on.
  void Dispatch(GQXCgSoapConnection* job);
  // Who takes a served connection that stays open for its client's next request; it returns
  // false when it does not take it, and the connection is closed. Set before the first Dispatch.
  void SetKeeper(std::function<bool(GQXCgSoapConnection*)> keeper) { mKeeper = std::move(keeper); }
  // A thread that answered a connection its client keeps waits up to this long for the client's
  // next request before it hands the connection to the keeper, as long as fewer than `below`
  // connections are served: a client that calls again at once (the calls of a burst, a status
  // and the report after it) is then served without a hand-over between two threads. 0: at once.
  void SetLinger(int milliseconds, int below) {
    mLingerMilliseconds = milliseconds;
    mLingerBelow = below;
  }
  // Without, no thread waits for a next request, and the waits under way end at once (their
  // connections go to the keeper): a stopped server answers no further request.
  void AllowLinger(bool allowed);
  // Shuts the live connections down, so that a thread waiting for a silent client returns, and
  // waits until every connection thread has finished its job.
  void ShutdownAndWait();
  int Count() const;

 private:
  void Work();
  void Serve(GQXCgSoapConnection* job);
  void Finish(GQXCgSoapConnection* job);
  // Whether the client's next request came within the linger.
  bool NextRequestCame(GQXCgSoapConnection* job);

  mutable std::mutex mLock;
  std::condition_variable mFinished;
  std::condition_variable mQueued;
  // The live jobs with the socket that may still be shut down (-1 once the job closes it).
  std::unordered_map<GQXCgSoapConnection*, int> mJobs;
  // Jobs no thread has taken yet, the threads that exist and those waiting for a job.
  std::deque<GQXCgSoapConnection*> mQueue;
  int mThreads = 0;
  int mIdleThreads = 0;
  bool mStopping = false;
  std::function<bool(GQXCgSoapConnection*)> mKeeper;
  int mLingerMilliseconds = 0;
  int mLingerBelow = 0;
  bool mLingerAllowed = true;
  // The jobs whose threads wait for their clients' next requests.
  std::unordered_set<GQXCgSoapConnection*> mLingering;
};

// Serves one connection; the crash path of the process lives here: an exception that leaves a
// served operation ends the process (exit code 1) so that the watchdog starts it afresh.
void GQXCgSoapWorker(GQXCgSoapConnection& job);
