#pragma once

struct soap;

// What every client proxy of the system shares, kept out of the proxy template so that the
// generated headers stay out of this one.
class GQXCProxySupport {
 public:
  // The finite time-outs of every call, in seconds. A call to a peer that accepts the connection
  // and never answers must not block its thread, and the caller is often a main loop.
  static constexpr int kConnectTimeout = 10;
  static constexpr int kSendTimeout = 30;
  static constexpr int kReceiveTimeout = 30;

  // Prepares a new proxy context: the process's namespace table, the system's message framing,
  // the time-outs above, and a guard that puts the default back in place of any time-out that
  // is 0 (gSOAP's "wait forever") when the call connects. Once connected, the call goes on only
  // when the listening end belongs to this user, root or the administrators' group; otherwise it
  // fails with SOAP_TCP_ERROR and a fault saying that the port is held by another user.
  // The call asks the server to keep its connection (the request goes with HTTP framing and
  // "Connection: keep-alive"), takes a kept connection to the same endpoint from the process's
  // pool when there is one, and Release gives it back there.
  static void Prepare(soap* context);
  // At the end of the proxy: a connection that the server keeps goes to the process's pool for
  // the next call to the same endpoint; any other is closed by the context as before.
  static void Release(soap* context);
};
