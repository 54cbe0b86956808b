#include "soap/frame/GQXCProxySupport.h"

#include <stdsoap2.h>

#include <atomic>

#include "soap/wire/GQXCSoapWireTransport.h"

namespace {

using ConnectFunction = SOAP_SOCKET (*)(soap*, const char*, const char*, int);

// gSOAP's own connect, the same for every context; taken from the first prepared context.
std::atomic<ConnectFunction> gConnect{nullptr};

SOAP_SOCKET ConnectWithFiniteTimeouts(soap* context, const char* endpoint, const char* host, int port) {
  if (context->connect_timeout == 0) context->connect_timeout = GQXCProxySupport::kConnectTimeout;
  if (context->send_timeout == 0) context->send_timeout = GQXCProxySupport::kSendTimeout;
  if (context->recv_timeout == 0) context->recv_timeout = GQXCProxySupport::kReceiveTimeout;
  return gConnect.load()(context, endpoint, host, port);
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
