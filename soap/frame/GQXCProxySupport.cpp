#include "soap/frame/GQXCProxySupport.h"

#include <stdsoap2.h>

#include <atomic>
#include <string>

#include "soap/frame/GQXCConnectionPool.h"
#include "soap/frame/GQXCPeerCheck.h"
#include "soap/frame/GQXCServerSocket.h"
#include "soap/wire/GQXCSoapWireTransport.h"

namespace {

using ConnectFunction = SOAP_SOCKET (*)(soap*, const char*, const char*, int);
using PostFunction = int (*)(soap*, const char*, const char*, int, const char*, const char*, ULONG64);

// gSOAP's own connect and HTTP request header, the same for every context; taken from the first
// prepared context.
std::atomic<ConnectFunction> gConnect{nullptr};
std::atomic<PostFunction> gPost{nullptr};

bool KeepsConnections(const soap* context) { return (context->omode & SOAP_IO_KEEPALIVE) != 0; }

// The document goes with gSOAP's HTTP request header, which asks the server to keep the
// connection; gSOAP writes that header only for an endpoint with the http scheme.
int PostKeepingTheConnection(soap* context, const char* endpoint, const char* host, int port, const char* path,
                             const char* action, ULONG64 count) {
  const PostFunction post = gPost.load();
  if (!KeepsConnections(context) || post == nullptr) return SOAP_OK;
  const std::string given(endpoint != nullptr ? endpoint : "");
  const std::string framed = given.compare(0, 7, "http://") == 0 ? given : "http://" + given;
  return post(context, framed.c_str(), host, port, path, action, count);
}

// A port of the system may have been bound first by another local user, and a request can carry
// secrets (preferences hold the SMTP password): nothing is sent before the listening end has
// shown to belong to this user, root or the administrators' group.
SOAP_SOCKET ConnectWithFiniteTimeouts(soap* context, const char* endpoint, const char* host, int port) {
  if (context->connect_timeout == 0) context->connect_timeout = GQXCProxySupport::kConnectTimeout;
  if (context->send_timeout == 0) context->send_timeout = GQXCProxySupport::kSendTimeout;
  if (context->recv_timeout == 0) context->recv_timeout = GQXCProxySupport::kReceiveTimeout;
  // A kept connection was checked when it was opened, and leads to the same listening end.
  if (KeepsConnections(context) && host != nullptr) {
    const int kept = GQXCConnectionPool::Process().Take(host, port);
    if (kept >= 0) return kept;
  }
  const SOAP_SOCKET socket = gConnect.load()(context, endpoint, host, port);
  if (!soap_valid_socket(socket)) return socket;
  long owner = GQXCPeerCheck::kUnknownUser;
  if (GQXCPeerCheck::IsServerAllowed(socket, owner)) {
    GQXCServerSocket::SetNoDelay(socket);
    return socket;
  }
  context->fclosesocket(context, socket);
  const std::string text = owner == GQXCPeerCheck::kUnknownUser
                               ? "The owner of port " + std::to_string(port) + " cannot be determined; nothing was sent"
                               : "Port " + std::to_string(port) + " is held by another user (user id " +
                                     std::to_string(owner) + "); nothing was sent";
  // The fault keeps the pointers it is given: the texts live in the context until the next call.
  soap_set_receiver_error(context, soap_strdup(context, text.c_str()), soap_strdup(context, endpoint), SOAP_TCP_ERROR);
  return SOAP_INVALID_SOCKET;
}

}  // namespace

void GQXCProxySupport::Prepare(soap* context) {
  const PostFunction post = context->fpost;
  GQXCSoapWireTransport::Timeouts timeouts;
  timeouts.connectSeconds = kConnectTimeout;
  timeouts.sendSeconds = kSendTimeout;
  timeouts.receiveSeconds = kReceiveTimeout;
  GQXCSoapWireTransport::PrepareClient(context, timeouts);
  if (context->fopen != ConnectWithFiniteTimeouts) {
    ConnectFunction expected = nullptr;
    gConnect.compare_exchange_strong(expected, context->fopen);
    context->fopen = ConnectWithFiniteTimeouts;
  }
  if (post != PostKeepingTheConnection) {
    PostFunction expected = nullptr;
    gPost.compare_exchange_strong(expected, post);
  }
  context->fpost = PostKeepingTheConnection;
  soap_set_imode(context, SOAP_IO_KEEPALIVE);
  soap_set_omode(context, SOAP_IO_KEEPALIVE);
}

void GQXCProxySupport::Release(soap* context) {
  if (!soap_valid_socket(context->socket) || !KeepsConnections(context)) return;
  // gSOAP closes the connection after a call unless the answer kept it; an open one after a call
  // that failed may hold half an exchange.
  if (context->keep_alive == 0 || context->error != SOAP_OK) return;
  GQXCConnectionPool::Process().Give(context->host, context->port, context->socket);
  context->socket = SOAP_INVALID_SOCKET;
}
