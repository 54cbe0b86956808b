/*
 * Runs SOAP services inside the test process, so that the monitor's calls travel over a real
 * loopback connection. A FakePeer binds a port and serves one service object on a thread of its
 * own, one connection at a time. The service's handlers answer SOAP_OK and note most calls in a
 * PeerCalls, which the test thread then reads. The services keep a bare pointer to the PeerCalls,
 * so it must outlive the peers.
 */
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapEngineService.h"
#include "GQXCSoapJobManagerService.h"
#include "GQXCSoapLoggerService.h"
#include "GQXCSoapWatchdogService.h"
#include "soap/wire/GQXCSoapWireTransport.h"

// What the fake peers were called with, as "<operation> <argument>", in arrival order.
struct PeerCalls {
  // Guards calls: handlers append on the peer threads while the test reads on its own.
  std::mutex lock;
  std::vector<std::string> calls;
  void Record(const std::string& call) {
    std::lock_guard<std::mutex> hold(lock);
    calls.push_back(call);
  }
  // Returns a copy, so the caller can walk it while peers go on recording.
  std::vector<std::string> Get() {
    std::lock_guard<std::mutex> hold(lock);
    return calls;
  }
  // Compares the whole text, so "StopJob 1" does not find "StopJob 1 2". It must not hold the lock
  // itself, because Get takes it and std::mutex is not recursive.
  bool Has(const std::string& call) {
    for (const std::string& each : Get())
      if (each == call) return true;
    return false;
  }
};

// Serves a generated service object on 127.0.0.1 at the given port (0: any) on a thread of its own.
template <class Service>
class FakePeer {
 public:
  // The thread starts only after a successful bind, so a test that finds Port() not positive has a
  // peer that serves nothing.
  explicit FakePeer(std::shared_ptr<Service> service, int port = 0) : mService(std::move(service)) {
    GQXCSoapWireTransport::PrepareServer(mService.get());
    // gSOAP reads a negative time-out as microseconds: accept gives up after 0.1 s, which lets Run
    // look at mStop. Without it the destructor could wait for ever for a client.
    mService->accept_timeout = -100000;
    mPort = GQXCSoapWireTransport::BindLoopback(mService.get(), port, 16);
    if (mPort > 0) mThread = std::thread([this] { Run(); });
  }
  // The join keeps the service alive until its thread has left Run, and destroying a joinable
  // std::thread would end the process. A request already being served is finished first.
  ~FakePeer() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
  }
  int Port() const { return mPort; }

 private:
  void Run() {
    while (!mStop) {
      // A timed-out accept also lands here; that is the ordinary way back to the test of mStop.
      if (!soap_valid_socket(mService->accept())) continue;
      mService->serve();
      // Releases what gSOAP allocated for this request, so that memory does not pile up on the one
      // service object reused for every connection.
      mService->destroy();
      soap_force_closesock(mService.get());
    }
  }
  std::shared_ptr<Service> mService;
  int mPort = -1;
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

class FakeWatchdog : public GQXCSoap::WatchdogService {
 public:
  explicit FakeWatchdog(PeerCalls* calls, std::string user = "", bool loginItem = false)
      : mCalls(calls), mUser(std::move(user)), mLoginItem(loginItem) {}
  // Answers with the values fixed at construction and records nothing, so state queries do not
  // show up among the calls.
  int IsRunningAsLoginItem(GQXCSoap::GQXWgSoapIsRunningAsLoginItem& out) override {
    out.mRunningAsLoginItem = mLoginItem;
    out.mLogInUser = mUser;
    return SOAP_OK;
  }
  int SetPreferences(const GQXCSoap::GQXCgSoapWatchDogPreferences& prefs, int&) override {
    mCalls->Record("SetPreferences " + prefs.mSender + "," + prefs.mUserLanguage + "," + prefs.mEngineLanguage + "," +
                   std::to_string(prefs.mNumberOfConcurrentFilesToProcess));
    return SOAP_OK;
  }
  // Only the service name and the port are recorded; the other arguments are dropped.
  int SetListenLocation(const std::string& service, const std::string&, const std::string&, int port, int,
                        int&) override {
    mCalls->Record("SetListenLocation " + service + " " + std::to_string(port));
    return SOAP_OK;
  }
  int ServiceStarted(const std::string&, const std::string&, int, int&) override { return SOAP_OK; }
  int ServiceStopped(const std::string&, const std::string&, int&) override { return SOAP_OK; }

 private:
  PeerCalls* mCalls;
  std::string mUser;
  bool mLoginItem;
};

class FakeEngine : public GQXCSoap::EngineService {
 public:
  explicit FakeEngine(PeerCalls* calls) : mCalls(calls) {}
  int ChangedPassword(const std::string& password, int&) override {
    mCalls->Record("ChangedPassword " + password);
    return SOAP_OK;
  }
  int InitializedPreferencesView(int&) override {
    mCalls->Record("InitializedPreferencesView");
    return SOAP_OK;
  }
  int FinalizedPreferencesView(int&) override {
    mCalls->Record("FinalizedPreferencesView");
    return SOAP_OK;
  }

 private:
  PeerCalls* mCalls;
};

class FakeJobManager : public GQXCSoap::JobManagerService {
 public:
  explicit FakeJobManager(PeerCalls* calls) : mCalls(calls) {}
  int RegisterJobProgressView(unsigned int fraction, unsigned int interval, const std::string& id, int&) override {
    mCalls->Record("RegisterJobProgressView " + std::to_string(fraction) + "," + std::to_string(interval) + " " + id);
    return SOAP_OK;
  }
  // Ids follow in the order received: 3 and 5 give "StopJob 3 5", an empty list a bare "StopJob".
  int StopJob(std::vector<unsigned int> ids, int&) override {
    std::string text = "StopJob";
    for (unsigned int id : ids) text += " " + std::to_string(id);
    mCalls->Record(text);
    return SOAP_OK;
  }

 private:
  PeerCalls* mCalls;
};

class FakeLogger : public GQXCSoap::LoggerService {
 public:
  FakeLogger(PeerCalls* calls, int total) : mCalls(calls), mTotal(total) {}
  // Announces the total fixed at construction; this service holds no logs to match it, and
  // RemoveLog does not lower it.
  int Subscribe(const std::string& id, GQXCSoap::GQXLoggSoapSubscribe& out) override {
    mCalls->Record("Subscribe " + id);
    out.mTotalNumberOfLogs = mTotal;
    return SOAP_OK;
  }
  int Unsubscribe(const std::string& id, int&) override {
    mCalls->Record("Unsubscribe " + id);
    return SOAP_OK;
  }
  int RemoveLog(std::vector<LONG64> ids, int&) override {
    std::string text = "RemoveLog";
    for (LONG64 id : ids) text += " " + std::to_string(id);
    mCalls->Record(text);
    return SOAP_OK;
  }

 private:
  PeerCalls* mCalls;
  int mTotal;
};
