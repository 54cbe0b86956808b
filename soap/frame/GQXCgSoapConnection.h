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

 protected:
  // Called by the concrete job's destructor while the copy still exists: closes the connection
  // and makes sure the copy never closes the listening socket it shares with the master.
  void Release(soap* context);

 private:
  int mSocket;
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
  int Serve() override { return mService.serve(); }

 private:
  Service mService;
};
