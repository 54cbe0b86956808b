#include "soap/wire/GQXCSoapWireTransport.h"

#include "soap/schema/GQXCSoapNamespaces.h"

#include <stdsoap2.h>

#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// gSOAP writes the HTTP request line and header through this hook; writing nothing leaves the
// bare document on the connection. The answer's HTTP framing is still read as usual.
int PostBareDocument(soap*, const char*, const char*, int, const char*, const char*, ULONG64) { return SOAP_OK; }

void PrepareContext(soap* context) {
  soap_set_namespaces(context, GQXCSoapNamespaces());
  context->socket_flags = MSG_NOSIGNAL;
  // Plain mode would drop the HTTP framing of our answers and refuse framed requests.
  soap_clr_imode(context, SOAP_ENC_PLAIN | SOAP_IO_KEEPALIVE);
  soap_clr_omode(context, SOAP_ENC_PLAIN | SOAP_IO_KEEPALIVE);
  // The strings of the bindings hold UTF-8, which the messages declare: without this mode gSOAP
  // takes each byte for a Latin-1 character on the way out and keeps only Latin-1 on the way in.
  soap_set_mode(context, SOAP_C_UTFSTRING);
}

}  // namespace

std::string GQXCSoapWireTransport::Endpoint(const std::string& address, int port) {
  return address + ":" + std::to_string(port);
}

void GQXCSoapWireTransport::PrepareClient(soap* context, const Timeouts& timeouts) {
  PrepareContext(context);
  context->connect_timeout = timeouts.connectSeconds;
  context->send_timeout = timeouts.sendSeconds;
  context->recv_timeout = timeouts.receiveSeconds;
  context->fpost = PostBareDocument;
}

void GQXCSoapWireTransport::PrepareServer(soap* context, const ServerLimits& limits) {
  PrepareContext(context);
  context->bind_flags = SO_REUSEADDR;
  // The copies that serve the connections inherit these from the master.
  context->recv_timeout = limits.idleSeconds;
  context->send_timeout = limits.idleSeconds;
  context->transfer_timeout = limits.transferSeconds;
  context->recv_maxlength = limits.maxRequestBytes;
  context->maxlevel = limits.maxNestingDepth;
  context->maxoccurs = limits.maxListItems;
}

void GQXCSoapWireTransport::PrepareServer(soap* context) { PrepareServer(context, ServerLimits()); }

int GQXCSoapWireTransport::BindLoopback(soap* context, int port, int backlog) {
  if (!soap_valid_socket(soap_bind(context, "127.0.0.1", port, backlog))) return -1;
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(context->master, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    soap_receiver_fault(context, "The bound port cannot be read", nullptr);
    return -1;
  }
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
  return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}
