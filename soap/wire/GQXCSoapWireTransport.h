#pragma once

#include <cstddef>
#include <string>

struct soap;

// How the processes carry their SOAP messages. A request is a bare SOAP 1.1 document written on
// a fresh TCP connection to "address:port": no request line, no HTTP header, no SOAPAction. The
// server answers with an HTTP/1.1 response ("200 OK", or "500 Internal Server Error" carrying a
// fault) and closes the connection. A server also takes a request that does come with HTTP
// framing (HTTP/1.1 naming its Host, or HTTP/1.0). These calls prepare a gSOAP context (a
// generated proxy or service object) for that; the frame's servers and proxies (soap/frame) then
// keep a connection for further calls while both ends do, and each answer still announces its
// length.
class GQXCSoapWireTransport {
 public:
  // Every outgoing call has finite time-outs so that a hung peer cannot freeze a main loop.
  struct Timeouts {
    int connectSeconds = 10;
    int sendSeconds = 30;
    int receiveSeconds = 30;
  };

  // What one connection of a server may cost: a slow or hostile client holds a connection thread
  // for a bounded time and a bounded amount of memory.
  struct ServerLimits {
    // Seconds a connection may stay silent between two reads or two writes.
    int idleSeconds = 30;
    // Seconds for receiving a whole request or sending a whole answer.
    int transferSeconds = 120;
    // Bytes of one request, framing included.
    unsigned long long maxRequestBytes = 256ull * 1024 * 1024;
    // Element nesting of a request, envelope included, and items of one list.
    unsigned maxNestingDepth = 64;
    size_t maxListItems = 100000;
  };

  // The endpoint form of a peer: "127.0.0.1:50700" (address, colon, port, no scheme).
  static std::string Endpoint(const std::string& address, int port);

  // A client context: the process's namespace table, the time-outs, no SIGPIPE on a closed
  // peer, one exchange per connection, and the hook that sends every request as the bare
  // document, also when a caller passes an "http://" endpoint.
  static void PrepareClient(soap* context, const Timeouts& timeouts);

  // A server context (the master that binds and accepts, whose copies serve): the process's
  // namespace table, SO_REUSEADDR on the listening socket, no SIGPIPE, one exchange per
  // connection, answers with HTTP framing to bare and framed requests alike, and the limits.
  static void PrepareServer(soap* context, const ServerLimits& limits);
  // With the default limits.
  static void PrepareServer(soap* context);

  // Binds the context's master socket to 127.0.0.1 and the port (0: a free port chosen by the
  // system) with the given backlog; returns the bound port, or -1 with the context's error set.
  static int BindLoopback(soap* context, int port, int backlog);
};
