#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <cstddef>
#include <cstdint>

#include "soap/frame/GQXCXmlCheck.h"

struct soap;

// One accepted connection: an owned copy of the service object that carries the accepted socket
// and serves it. Deleting the job closes the connection and gives back the room its request took
// in the process's request budget.
class GQXCgSoapConnection {
 public:
  // What reading one request may cost. The first kFreeBytes of a request are not charged to the
  // budget, so that small calls (a Ping, a status) still pass while large ones hold all of it;
  // the number of connection threads bounds what that costs.
  struct RequestLimits {
    static constexpr uint64_t kFreeBytes = 64 * 1024;
    // What a request becomes in memory, counted in the budget for each byte read: gSOAP's copy of
    // every string and number, the operation's own copies of them and the records made of them.
    // The budget so bounds the memory requests take, not only their bytes on the wire.
    static constexpr uint64_t kParsedCopies = 8;
    // Seconds a sender may stay silent between two reads.
    int idleSeconds = 30;
    // After the grace that follows the first byte, the request must arrive at least this fast
    // (bytes per second, on average since the first byte); 0 disables the rule.
    uint64_t minimumBytesPerSecond = 64 * 1024;
    int rateGraceMilliseconds = 1000;
    // How long a request waits for room in the budget before it is refused with 503.
    int budgetWaitMilliseconds = 1000;
  };

  explicit GQXCgSoapConnection(int socket);
  GQXCgSoapConnection(const GQXCgSoapConnection&) = delete;
  GQXCgSoapConnection& operator=(const GQXCgSoapConnection&) = delete;
  virtual ~GQXCgSoapConnection();

  // The copied context; the socket number is kept apart for trace lines and for shutting the
  // connection down from another thread.
  virtual soap* GetContext() = 0;
  // Reads the requests of the connection, runs the service's operations and writes the replies.
  virtual int Serve() = 0;
  int GetSocket() const { return mSocket; }

  // The user id of the peer, as the peer check found it when the connection was accepted.
  void SetPeerUser(long user) { mPeerUser = user; }
  long GetPeerUser() const { return mPeerUser; }
  // The peer's user id of the connection the calling thread is serving, for an operation that
  // decides by who asks; GQXCPeerCheck::kUnknownUser (-1) on a thread that serves none.
  static long GetCallerUser();
  // The inode of the peer's socket, as the peer check found it; it tells which process called.
  void SetPeerSocket(unsigned long inode) { mPeerSocket = inode; }
  unsigned long GetPeerSocket() const { return mPeerSocket; }
  // Whether the process is the caller of the connection the calling thread is serving (it holds
  // the peer's socket); false on a thread that serves none.
  static bool IsCallerProcess(int processID);

  // Whether the request the calling thread serves may queue work for the main thread. The first
  // request it queues decides for the whole call, so that a call is refused whole or taken whole:
  // a caller retries a refused call without finding half of it done.
  enum QueueAdmission { kNotServing, kUndecided, kAdmitted, kRefusedBusy };
  static QueueAdmission GetQueueAdmission();
  // Records the decision for the request being served (nothing on a thread that serves none).
  // Refused, the answer becomes the receiver fault kBusyFault, whatever the operation returns.
  static void SetQueueAdmission(bool admitted);
  static const char kBusyFault[];

  // The limits for reading, and when the request's first byte was seen (the rate's clock).
  void SetRequestLimits(const RequestLimits& limits, std::chrono::steady_clock::time_point firstByte);

  // Puts the budget, rate, idle and framing checks into a server context's reading, and the
  // choice whether an answered connection is kept for the client's next request into its
  // answering; the copies that serve the connections inherit them. Contexts that serve no connection work as before.
  static void InstallRequestGuard(soap* master);

  // Lets the connection stay open after an answer while its client asks for that, as long as
  // fewer than the maximum of the server's connections hold one of its kept places (the count);
  // the answer says "Connection: close" otherwise. Without it every connection ends with its
  // first answer.
  void AllowKeeping(std::atomic<int>* keptCount, int maximum);
  // After Serve: whether the connection was answered and stays open for its client's next
  // request. It then holds a kept place until it is served again or deleted, and the data of the
  // request served and the room it took in the budget are given back.
  bool TakeKept();
  // The kept connection is served again: its kept place is given back.
  void LeaveKept();
  // The kept connection is served again on the thread that answered it, under the limits it had:
  // its kept place is given back and the rate's clock starts with the new request.
  void ServeAgain();
  // Whether bytes of the client's next request came with the last one (a client may send its
  // next request before the answer). They are kept apart from the context, whose buffer the
  // answer reuses, and read before the socket.
  bool HasReadAhead() const { return !mReadAhead.empty(); }

 protected:
  // Called by the concrete job's destructor while the copy still exists: closes the connection
  // and makes sure the copy never closes the listening socket it shares with the master.
  void Release(soap* context);

  // Makes the connection the thread's own while it is served: the peer's user id is the
  // caller's, and the request guard reads for this connection.
  class ServingScope {
   public:
    explicit ServingScope(GQXCgSoapConnection& connection);
    ~ServingScope();
    ServingScope(const ServingScope&) = delete;
    ServingScope& operator=(const ServingScope&) = delete;

   private:
    long mPreviousUser;
    unsigned long mPreviousSocket;
    GQXCgSoapConnection* mPrevious;
  };

 private:
  friend struct GQXCgSoapRequestGuard;
  size_t Receive(soap* context, char* buffer, size_t size);
  void OfferKeeping(soap* context);
  void KeepReadAhead(soap* context);
  // The client's fault when the request just read is not well-formed; SOAP_OK otherwise. The next
  // request is checked afresh.
  int CheckRequest(soap* context);
  // The client's fault (an HTTP bad request when it came with HTTP framing) for a request whose
  // request line or header is broken; the connection closes after it.
  int RefuseFraming(soap* context);
  void EndServing();
  int AdmitAnnounced(soap* context, uint64_t length);
  bool Charge(uint64_t total);
  void Refuse(soap* context);

  int mSocket;
  long mPeerUser = -1;
  unsigned long mPeerSocket = 0;
  RequestLimits mLimits;
  std::chrono::steady_clock::time_point mFirstByte = std::chrono::steady_clock::now();
  uint64_t mRead = 0;
  uint64_t mReserved = 0;
  bool mRefused = false;
  std::atomic<int>* mKeptCount = nullptr;
  int mMaxKept = 0;
  // A kept place is taken when the answer offers to keep the connection.
  bool mHoldsKeptPlace = false;
  bool mKept = false;
  bool mLive = true;
  std::string mReadAhead;
  GQXCXmlCheck mCheck;
  QueueAdmission mQueueAdmission = kUndecided;
};
