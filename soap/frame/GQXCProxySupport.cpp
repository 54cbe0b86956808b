#include "soap/frame/GQXCProxySupport.h"

#include <stdsoap2.h>

#include <atomic>
#include <string>

#include "soap/frame/GQXCPeerCheck.h"
#include "soap/wire/GQXCSoapWireTransport.h"

namespace {

using ConnectFunction = SOAP_SOCKET (*)(soap*, const char*, const char*, int);

// gSOAP's own connect, the same for every context; taken from the first prepared context.
std::atomic<ConnectFunction> gConnect{nullptr};

// A port of the system may have been bound first by another local user, and a request can carry
// secrets (preferences hold the SMTP password): nothing is sent before the listening end has
// shown to belong to this user, root or the administrators' group.
SOAP_SOCKET ConnectWithFiniteTimeouts(soap* context, const char* endpoint, const char* host, int port) {
  if (context->connect_timeout == 0) context->connect_timeout = GQXCProxySupport::kConnectTimeout;
  if (context->send_timeout == 0) context->send_timeout = GQXCProxySupport::kSendTimeout;
  if (context->recv_timeout == 0) context->recv_timeout = GQXCProxySupport::kReceiveTimeout;
  const SOAP_SOCKET socket = gConnect.load()(context, endpoint, host, port);
  if (!soap_valid_socket(socket)) return socket;
  long owner = GQXCPeerCheck::kUnknownUser;
  if (GQXCPeerCheck::IsServerAllowed(socket, owner)) return socket;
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
}
