#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/signal/GReceiver.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCLoopWake.h"
#include "soap/frame/GQXCServer.h"
#include "soap/frame/GQXCgSoapConnection.h"

struct soap;
class GQXCgSoapConnection;
class GQXCgSoapDispatcher;
class GQXCSoapException;
class GQXCReadySet;

// The SOAP server of one service of this process, apart from the generated service class that
// GQXCgSoapServer adds. Start asks the process's locator where the service may listen, binds the
// first free port of its range on 127.0.0.1, accepts on a thread of its own (backlog 100) and
// serves every connection on a thread with its own copy of the service object; then it tells the
// locator the port. Connections from users other than the server's own, root and the
// administrators' group are closed unserved. An accepted connection gets a thread only once its
// first bytes have arrived, and at most 64 connections are served at a time; a connection that
// stays silent for 2 s after it was accepted is closed, so silent clients cost neither a thread
// nor a place in front of a caller that does send. A connection whose whole request has arrived
// (a Ping, a status query) is served on one of 16 further threads when the 64 are taken, so
// callers that send slowly cannot keep the others waiting; a request that arrives more slowly than
// the minimum rate is closed, also while it waits for a thread. Reading a request takes room in
// the process's request budget first (GQXCRequestBudget): without room within a short wait the
// request is answered with 503 and closed. An exception of the server's threads is parked and
// raised on the main thread at the next repeater tick (signal 101).
// A connection stays open after its answer while its client keeps it (HTTP/1.1's persistent
// connection; a bare request asks for nothing else): its thread waits on it for the client's next
// request for kKeptLingerMilliseconds, then it waits without a thread, checked as the peer it was
// accepted from, and is closed after
// kKeptIdleSeconds of silence. At most kMaxKeptConnections connections are kept at once; beyond
// that an answer closes its connection.
class GQXCgSoapServerBase : public GQXCServer, public GReceiver<GEmptyMessage> {
 public:
  static constexpr int kAcceptTimeoutSeconds = 5;
  static constexpr int kBacklog = 100;
  static constexpr int kFirstByteMilliseconds = 2000;
  static constexpr int kMaxConnectionThreads = 64;
  // Threads only for connections whose whole request is already there, beyond the 64.
  static constexpr int kWholeRequestThreads = 16;
  // How much of a waiting request is looked at to tell whether all of it has arrived.
  static constexpr size_t kWholeRequestPeekBytes = 64 * 1024;
  // The longest string one request may carry, in bytes, where its element has no lower bound of
  // its own (paths, ids and names have: GQXCSoapFieldBounds.h).
  static constexpr long kMaxStringBytes = 1024l * 1024;
  // Accepted connections waiting for their first bytes or for a thread; beyond that the kernel's
  // backlog holds them.
  static constexpr int kMaxWaitingConnections = 256;
  // A request's bytes count several times in the budget (GQXCgSoapConnection::RequestLimits), so
  // the largest one must fit the default budget that many times.
  static constexpr unsigned long long kMaxRequestBytes = 64ull * 1024 * 1024;
  // Kept connections: how many, and how long one waits for its client's next request. A client
  // of this frame reuses a connection only within a shorter time (GQXCProxySupport), so that a
  // server never closes a connection its client is about to send on.
  static constexpr int kMaxKeptConnections = 64;
  static constexpr int kKeptIdleSeconds = 10;
  // A connection thread waits this long on the connection it answered for the client's next
  // request before the connection waits without a thread, while a quarter of the connection
  // threads or fewer are busy.
  static constexpr int kKeptLingerMilliseconds = 20;

  ~GQXCgSoapServerBase() override;

  // Raises GQXCSoapException when the locator knows no place for the service or no port of its
  // range can be bound; a GException of the locator's SetListenLocation passes on after the
  // accept thread has ended. A server is started once. When every port of the range is taken
  // by someone else and keeping on is set, Start says so in the central log and tries the range
  // again every few seconds until a port is free (or Stop is called), so that a user who holds
  // the range for a while cannot keep the service down for good.
  void Start() override;
  // Whether servers of this process started afterwards keep trying a taken range (off unless
  // set; the components the watchdog starts set it, while the watchdog and the desktop program
  // fail at once instead).
  static void SetKeepTryingTakenRange(bool keep);
  // With this set as well, a server whose range is taken returns from Start at once and goes on
  // trying on a thread of its own, so that the process's main loop and its other services run
  // meanwhile (a process with several services); once it listens it tells the locator and calls
  // the late-start callback on that thread. Off, Start waits for a port itself.
  static void SetTriesTakenRangeInBackground(bool background);
  void SetOnLateStart(std::function<void(GQXCgSoapServerBase&)> started) { mOnLateStart = std::move(started); }
  // Whether the server listens and the locator knows its port.
  bool IsListening() const { return mListening; }
  // Seconds between two tries of a taken range: the first wait, doubled up to the longest.
  static constexpr int kFirstRangeWaitSeconds = 1;
  static constexpr int kLongestRangeWaitSeconds = 5;
  // Ends accepting and waits for the accept thread; connections being served go on.
  void Stop() override;
  // Signal 101 on the main thread: raises the parked exception, if any, as a GQXCSoapException.
  void Receive(int number, GEmptyMessage& message) override;

  // Parks an exception for the main thread (taking ownership), after any exception parked
  // earlier was taken; with wait set, returns only once the main thread has taken it.
  void ThrowInMainThread(GQXCSoapException* exception, bool wait);

  const GBuffer& GetServiceName() const { return mServiceName; }
  const GBuffer& GetInstanceID() const { return mInstanceID; }
  int GetPort() const { return mPort; }
  bool IsRunning() const { return mRunning; }
  // The largest request the server reads, in bytes (kMaxRequestBytes unless set); set before Start.
  void SetMaxRequestBytes(unsigned long long bytes) { mMaxRequestBytes = bytes; }
  // The rate, idle and budget-wait limits of reading a request; set before Start.
  void SetRequestLimits(const GQXCgSoapConnection::RequestLimits& limits) { mRequestLimits = limits; }
  // Whether the bytes hold a whole request: a bare document up to the end of its envelope, or an
  // HTTP-framed one with its announced length or its last chunk.
  static bool IsWholeRequest(const char* data, size_t size);
  bool HasParkedException() const;
  // Connections being served at the moment.
  int GetConnectionCount() const;
  // Connections kept open for their clients' next requests (waiting or being answered).
  int GetKeptCount() const { return mKeptCount.load(); }
  // How long a kept connection waits for its client's next request; set before Start.
  void SetKeptIdleMilliseconds(int milliseconds) { mKeptIdleMilliseconds = milliseconds; }
  // How long a connection thread waits on the connection it answered (kKeptLingerMilliseconds
  // unless set); set before Start.
  void SetKeptLingerMilliseconds(int milliseconds);

 protected:
  GQXCgSoapServerBase(const GBuffer& serviceName, const GBuffer& instanceID);

  // The service object's context: bound and accepted on by the accept thread only.
  virtual soap* GetMaster() = 0;
  // Puts the service object's context back to a fresh state with its namespace table.
  virtual void ResetMaster() = 0;
  // A job with a copy of the service object that carries the socket just accepted.
  virtual GQXCgSoapConnection* CopyService() = 0;

  // Stops accepting, shuts down and waits for every connection still served. The derived class
  // calls it in its destructor, before its service object goes.
  void Shutdown();

 private:
  // The start itself, on the calling thread: it returns once a port is bound.
  void StartNow();
  // Every port is taken and the start keeps trying: a start in the background returns now.
  void NotifyWaiting();
  void RunAcceptThread(int port);
  void AcceptLoop(int port);
  struct Waiting;
  void Accept(soap* master, std::vector<Waiting>& waiting);
  void Inspect(Waiting& each);
  void DispatchOrDrop(std::vector<Waiting>& waiting);
  bool Keep(GQXCgSoapConnection* job);
  void TakeKeptBack(std::vector<Waiting>& waiting, std::chrono::steady_clock::time_point* wake);
  void Park(GQXCSoapException* exception);
  void WaitForAcceptThread();
  void WakeAcceptThread();

  GBuffer mServiceName;
  GBuffer mInstanceID;
  int mPort;
  GString mAddress;
  GQXCgSoapDispatcher* mDispatcher;
  GQXCgSoapDispatcher* mWholeRequestDispatcher;
  std::thread mAcceptThread;
  // Tries a taken range while the process goes on (SetTriesTakenRangeInBackground).
  std::thread mRangeThread;
  std::function<void(GQXCgSoapServerBase&)> mOnLateStart;
  std::atomic<bool> mListening{false};
  // How a start in the background stands, for the Start that waits for it to bind or to wait.
  enum StartState { kStartTrying, kStartWaiting, kStartDone, kStartFailed };
  std::mutex mStartLock;
  std::condition_variable mStartChanged;
  StartState mStartState = kStartDone;
  std::exception_ptr mStartFailure;
  // The start bound its port after Start returned.
  bool mLate = false;
  std::atomic<bool> mRunning;
  std::atomic<bool> mStopRequested;
  bool mSubscribed;

  // Guards the parked exception and the accept thread's state that Start and Stop wait for.
  mutable std::mutex mParkLock;
  std::condition_variable mParkChanged;
  GQXCSoapException* mParked;
  unsigned mTakenCount;
  bool mAcceptEnded;
  // errno of the last failed bind.
  int mBindError;
  int mListeningSocket;
  unsigned long long mMaxRequestBytes;
  GQXCgSoapConnection::RequestLimits mRequestLimits;

  // What the accept loop waits on. A serving thread puts the connection it answered and kept
  // into it itself, so that the loop is not woken to take it back: the loop learns of it from
  // mKeptBack when the connection turns readable or at its next pass.
  std::unique_ptr<GQXCReadySet> mReadiness;
  // Connections answered and kept with the time they are closed unless their clients ask again,
  // handed back by the serving threads to the accept loop, which takes them while it runs
  // (mTakingKept).
  std::mutex mKeptLock;
  std::vector<std::pair<GQXCgSoapConnection*, std::chrono::steady_clock::time_point>> mKeptBack;
  bool mTakingKept = false;
  // When the accept loop's wait ends at the latest; a kept connection due earlier wakes it.
  std::chrono::steady_clock::time_point mLoopWakeAt;
  GQXCLoopWake mKeptWake;
  std::atomic<int> mKeptCount{0};
  int mKeptIdleMilliseconds = kKeptIdleSeconds * 1000;
};
