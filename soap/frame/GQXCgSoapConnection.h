#pragma once

struct soap;

// One accepted connection: an owned copy of the service object that carries the accepted socket
// and serves it. Deleting the job closes the connection.
class GQXCgSoapConnection {
 public:
  explicit GQXCgSoapConnection(int socket) : mSocket(socket) {}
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

 protected:
  // Called by the concrete job's destructor while the copy still exists: closes the connection
  // and makes sure the copy never closes the listening socket it shares with the master.
  void Release(soap* context);

  // Makes the peer's user id the caller's for the thread while the connection is served.
  class CallerScope {
   public:
    explicit CallerScope(long user);
    ~CallerScope();
    CallerScope(const CallerScope&) = delete;
    CallerScope& operator=(const CallerScope&) = delete;

   private:
    long mPrevious;
  };

 private:
  int mSocket;
  long mPeerUser = -1;
};

// The job of one generated service class: the copy is made with the service's copy constructor,
// which copies the gSOAP context (socket included) and whatever state the process's service
// class keeps.
template <class Service>
class GQXCgSoapServiceCopy : public GQXCgSoapConnection {
 public:
  explicit GQXCgSoapServiceCopy(const Service& master) : GQXCgSoapConnection(master.socket), mService(master) {}
  ~GQXCgSoapServiceCopy() override { Release(&mService); }

  soap* GetContext() override { return &mService; }
  int Serve() override {
    CallerScope caller(GetPeerUser());
    return mService.serve();
  }

 private:
  Service mService;
};
