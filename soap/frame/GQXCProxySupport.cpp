#include "soap/frame/GQXCProxySupport.h"

#include <stdsoap2.h>

#include <atomic>
#include <string>

#include "soap/frame/GQXCKeptConnections.h"
#include "soap/frame/GQXCPeerCheck.h"
#include "soap/wire/GQXCSoapWireTransport.h"

namespace {

using ConnectFunction = SOAP_SOCKET (*)(soap*, const char*, const char*, int);
using PostFunction = int (*)(soap*, const char*, const char*, int, const char*, const char*, ULONG64);
using SendFunction = int (*)(soap*, const char*, size_t);
using ReceiveFunction = size_t (*)(soap*, char*, size_t);

// gSOAP's own connect, sending and receiving and the wire's framing, the same for every context;
// taken from the first prepared context.
std::atomic<ConnectFunction> gConnect{nullptr};
std::atomic<PostFunction> gPost{nullptr};
std::atomic<SendFunction> gSend{nullptr};
std::atomic<ReceiveFunction> gReceive{nullptr};

const char kKeptId[] = "GQXCKeptConnection";

// A request larger than this is not held for sending it again.
constexpr size_t kMaxRepeatBytes = 4 * 1024 * 1024;

// What a proxy's context knows of its connection and of the call under way on it.
struct KeptState {
  SOAP_SOCKET socket = SOAP_INVALID_SOCKET;
  // Calls begun on the socket; one taken from the kept connections counts one already.
  int calls = 0;
  // The call runs on a connection an earlier call used.
  bool reused = false;
  bool answered = false;
  bool repeated = false;
  bool repeatable = true;
  int64_t acknowledgedAtStart = -1;
  std::string request;
};

void DeleteKeptState(soap*, soap_plugin* plugin) { delete static_cast<KeptState*>(plugin->data); }

int CreateKeptState(soap*, soap_plugin* plugin, void*) {
  plugin->id = kKeptId;
  plugin->data = new KeptState;
  plugin->fcopy = nullptr;
  plugin->fdelete = DeleteKeptState;
  return SOAP_OK;
}

KeptState* StateOf(soap* context) { return static_cast<KeptState*>(soap_lookup_plugin(context, kKeptId)); }

std::string AddressOf(const char* host, int port) {
  return std::string(host != nullptr ? host : "") + ":" + std::to_string(port);
}

// A port of the system may have been bound first by another local user, and a request can carry
// secrets (preferences hold the SMTP password): nothing is sent before the listening end has
// shown to belong to this user, root or the administrators' group.
SOAP_SOCKET ConnectChecked(soap* context, const char* endpoint, const char* host, int port) {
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

// A connection the server keeps from an earlier call is used before a new one is opened.
SOAP_SOCKET ConnectWithFiniteTimeouts(soap* context, const char* endpoint, const char* host, int port) {
  if (context->connect_timeout == 0) context->connect_timeout = GQXCProxySupport::kConnectTimeout;
  if (context->send_timeout == 0) context->send_timeout = GQXCProxySupport::kSendTimeout;
  if (context->recv_timeout == 0) context->recv_timeout = GQXCProxySupport::kReceiveTimeout;
  KeptState* state = StateOf(context);
  const int kept = state != nullptr ? GQXCKeptConnections::Process().Take(AddressOf(host, port)) : -1;
  const SOAP_SOCKET socket = kept >= 0 ? kept : ConnectChecked(context, endpoint, host, port);
  if (state != nullptr) {
    state->socket = socket;
    state->calls = kept >= 0 ? 1 : 0;
  }
  return socket;
}

// The start of every call, on a new connection or a reused one.
int StartCall(soap* context, const char* endpoint, const char* host, int port, const char* path, const char* action,
              ULONG64 count) {
  if (KeptState* state = StateOf(context)) {
    if (state->socket != context->socket) {
      state->socket = context->socket;
      state->calls = 0;
    }
    state->reused = state->calls++ > 0;
    state->answered = false;
    state->repeated = false;
    state->repeatable = true;
    state->request.clear();
    state->acknowledgedAtStart = state->reused ? GQXCKeptConnections::AcknowledgedBytes(context->socket) : -1;
  }
  return gPost.load()(context, endpoint, host, port, path, action, count);
}

// A call on a reused connection whose server ended meanwhile is sent once more on a new
// connection, only when its server cannot have read all of it (and so cannot have run it): the
// send failed, or the server's system never acknowledged the whole request. A server that ended
// while it ran the call, or that is only slow to answer, acknowledged it: that call fails as it
// would on a new connection, and is never run twice.
bool Repeat(soap* context, KeptState& state) {
  if (!state.reused || state.answered || state.repeated || !state.repeatable) return false;
  state.repeated = true;
  // The connect must not close or reuse the number of the old connection while it is still ours.
  const SOAP_SOCKET old = context->socket;
  context->socket = SOAP_INVALID_SOCKET;
  const SOAP_SOCKET socket = ConnectChecked(context, context->endpoint, context->host, context->port);
  if (!soap_valid_socket(socket)) {
    context->socket = old;
    return false;
  }
  context->fclosesocket(context, old);
  context->socket = socket;
  state.socket = socket;
  state.calls = 1;
  state.reused = false;
  context->error = SOAP_OK;
  context->errnum = 0;
  return gSend.load()(context, state.request.data(), state.request.size()) == SOAP_OK;
}

int SendKeepingRequest(soap* context, const char* data, size_t size) {
  KeptState* state = StateOf(context);
  if (state == nullptr || !state->reused) return gSend.load()(context, data, size);
  if (state->request.size() + size > kMaxRepeatBytes) {
    state->repeatable = false;
    state->request.clear();
  }
  if (state->repeatable) state->request.append(data, size);
  const int result = gSend.load()(context, data, size);
  if (result == SOAP_OK || !Repeat(context, *state)) return result;
  return SOAP_OK;
}

size_t ReceiveWithRepeat(soap* context, char* data, size_t size) {
  const size_t got = gReceive.load()(context, data, size);
  KeptState* state = StateOf(context);
  if (state == nullptr) return got;
  if (got > 0) {
    state->answered = true;
    return got;
  }
  if (!state->reused || state->answered) return 0;
  const int64_t acknowledged = GQXCKeptConnections::AcknowledgedBytes(context->socket);
  if (acknowledged < 0 || state->acknowledgedAtStart < 0 ||
      acknowledged - state->acknowledgedAtStart >= static_cast<int64_t>(state->request.size()))
    return 0;
  if (!Repeat(context, *state)) return 0;
  const size_t again = gReceive.load()(context, data, size);
  if (again > 0) state->answered = true;
  return again;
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
  // The servers of the system keep a connection for its client's next call.
  if (StateOf(context) == nullptr && soap_register_plugin_arg(context, CreateKeptState, nullptr) == SOAP_OK) {
    soap_set_imode(context, SOAP_IO_KEEPALIVE);
    soap_set_omode(context, SOAP_IO_KEEPALIVE);
    PostFunction post = nullptr;
    gPost.compare_exchange_strong(post, context->fpost);
    context->fpost = StartCall;
    SendFunction send = nullptr;
    gSend.compare_exchange_strong(send, context->fsend);
    context->fsend = SendKeepingRequest;
    ReceiveFunction receive = nullptr;
    gReceive.compare_exchange_strong(receive, context->frecv);
    context->frecv = ReceiveWithRepeat;
  }
}

void GQXCProxySupport::Release(soap* context) {
  KeptState* state = StateOf(context);
  // Only an answered call leaves the connection in a known state: at the start of the next.
  if (state == nullptr || !soap_valid_socket(context->socket) || context->error != SOAP_OK ||
      context->keep_alive == 0 || state->socket != context->socket)
    return;
  GQXCKeptConnections::Process().Give(AddressOf(context->host, context->port), context->socket);
  context->socket = SOAP_INVALID_SOCKET;
  state->socket = SOAP_INVALID_SOCKET;
}
