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
  // The call keeps its connection while its server does, and gives it to the process's kept
  // connections (GQXCKeptConnections) when the proxy ends; the next call to that server reuses
  // it. A call on a reused connection that its server closed meanwhile is sent again on a new
  // one only when the server cannot have read all of it.
  static void Prepare(soap* context);
  // Called as the proxy ends: gives its connection to the kept connections when its last call
  // was answered and the server keeps the connection.
  static void Release(soap* context);
};
