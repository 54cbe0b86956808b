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
  static void Prepare(soap* context);
};
