#pragma once

#include "soap/wire/GQXCSoapWireTransport.h"

#include <stdsoap2.h>

#include <atomic>
#include <string>
#include <thread>

// Serves a generated service object on 127.0.0.1 (a free port) on a thread of its own, one
// connection after another in the object itself, until Stop() or destruction. A test reads what
// the service recorded only after Stop(), which joins the thread.
template <class Service>
class SoapLoopbackServer {
 public:
  explicit SoapLoopbackServer(Service& service) : mService(service) {
    GQXCSoapWireTransport::PrepareServer(&mService);
    mService.accept_timeout = -100000;  // 100 ms, so that the loop sees Stop() soon
    mPort = GQXCSoapWireTransport::BindLoopback(&mService, 0, 16);
    if (mPort > 0) mThread = std::thread([this] { Run(); });
  }
  ~SoapLoopbackServer() { Stop(); }
  SoapLoopbackServer(const SoapLoopbackServer&) = delete;
  SoapLoopbackServer& operator=(const SoapLoopbackServer&) = delete;

  int Port() const { return mPort; }
  std::string Endpoint() const { return GQXCSoapWireTransport::Endpoint("127.0.0.1", mPort); }
  int Served() const { return mServed; }

  void Stop() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
  }

 private:
  void Run() {
    while (!mStop) {
      if (!soap_valid_socket(mService.accept())) continue;
      mService.serve();
      ++mServed;
      mService.destroy();
      soap_force_closesock(&mService);
    }
  }

  Service& mService;
  int mPort = -1;
  std::atomic<bool> mStop{false};
  std::atomic<int> mServed{0};
  std::thread mThread;
};

// Records the bytes a client context sends and receives.
class SoapWireTap {
 public:
  void Attach(soap* context);

  std::string sent;
  std::string received;

 private:
  int (*mSend)(soap*, const char*, size_t) = nullptr;
  size_t (*mReceive)(soap*, char*, size_t) = nullptr;
};

// A whole request or response document as the system writes it: declaration, envelope with the
// fourteen namespace prefixes, a body in SOAP encoding style holding <body>, and the line end
// gSOAP writes after the envelope.
std::string SoapEnvelope(const std::string& body);

// The document part of an HTTP message (after the blank line); empty when there is none.
std::string HttpBody(const std::string& message);

// Sends the bytes on a fresh connection to 127.0.0.1:port and returns everything the server
// writes until it closes the connection (or stays silent for 10 s).
std::string RawExchange(int port, const std::string& request);

// A peer that accepts one connection on 127.0.0.1, reads one request document and answers with
// the given bytes (none: it stays silent until the client closes); for client-side tests that
// need an answer the generated server never gives.
class SoapFakePeer {
 public:
  explicit SoapFakePeer(std::string reply);
  ~SoapFakePeer();

  int Port() const { return mPort; }
  // The bytes received, complete once the client's call has returned.
  std::string Request();

 private:
  void Run();

  std::string mReply;
  std::string mRequest;
  int mListener = -1;
  int mPort = -1;
  std::thread mThread;
};
