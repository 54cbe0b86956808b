#pragma once

#include <condition_variable>
#include <mutex>
#include <unordered_map>

class GQXCgSoapConnection;

// Serves every accepted connection on a thread of its own, so a slow or silent client never
// holds up another. It keeps the set of connections being served, so that whoever owns the
// service can wait for the last one before the service goes away.
class GQXCgSoapDispatcher {
 public:
  // The base library's code for a thread that could not be started for lack of resources.
  static constexpr int kNoThreadResources = 40253;

  GQXCgSoapDispatcher() = default;
  GQXCgSoapDispatcher(const GQXCgSoapDispatcher&) = delete;
  GQXCgSoapDispatcher& operator=(const GQXCgSoapDispatcher&) = delete;
  // Waits for the connections still being served (ShutdownAndWait).
  ~GQXCgSoapDispatcher();

  // Takes ownership of the job and starts its thread. When no thread can be started the job is
  // deleted (its connection closed) and the base library's GException passes on.
  void Dispatch(GQXCgSoapConnection* job);
  // Shuts the live connections down, so that a thread waiting for a silent client returns, and
  // waits until every connection thread has finished its job.
  void ShutdownAndWait();
  int Count() const;

 private:
  void Serve(GQXCgSoapConnection* job);
  void Finish(GQXCgSoapConnection* job);

  mutable std::mutex mLock;
  std::condition_variable mFinished;
  // The live jobs with the socket that may still be shut down (-1 once the job closes it).
  std::unordered_map<GQXCgSoapConnection*, int> mJobs;
};

// Serves one connection; the crash path of the process lives here: an exception that leaves a
// served operation ends the process (exit code 1) so that the watchdog starts it afresh.
void GQXCgSoapWorker(GQXCgSoapConnection& job);
