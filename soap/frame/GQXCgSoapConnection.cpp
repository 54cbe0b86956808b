#include "soap/frame/GQXCgSoapConnection.h"

#include <stdsoap2.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <cstdlib>

#include "base/string/GString.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCPeerCheck.h"
#include "soap/frame/GQXCRequestBudget.h"
#include "soap/frame/GQXCServerMemory.h"
#include "soap/frame/GQXCServerSocket.h"

namespace {
// Connection threads serve one connection each, so the caller and the connection whose request
// is being read are properties of the thread.
thread_local long tCallerUser = -1;
thread_local unsigned long tCallerSocket = 0;
thread_local GQXCgSoapConnection* tServed = nullptr;

// gSOAP's own header parser and socket reader, which the guard wraps; the same for every context,
// but set again by each server that starts while others serve.
std::atomic<int (*)(soap*)> gParse{nullptr};
std::atomic<int (*)(soap*, const char*, const char*)> gParseHeader{nullptr};
std::atomic<size_t (*)(soap*, char*, size_t)> gReceive{nullptr};
std::atomic<int (*)(soap*, int, ULONG64)> gResponse{nullptr};

// The connections of the process that exist (accepted, waiting or served).
std::atomic<int> gLiveConnections{0};

// Room is taken in steps, so that a request without an announced length does not ask the budget
// for every buffer gSOAP fills.
constexpr uint64_t kReserveStep = 1024 * 1024;

const char kServiceUnavailable[] =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 12\r\n"
    "Connection: close\r\n\r\nServer busy\n";

void Trace(const char* what, int socket, uint64_t bytes) {
  GString line("GQXCgSoapServer (");
  line += GString(socket);
  line += GString("): ");
  line += GString(what);
  line += GString(" after ");
  line += GString(static_cast<long long>(bytes));
  line += GString(" bytes\n");
  GQXCDebugOutput::Write(line);
}

}  // namespace

struct GQXCgSoapRequestGuard {
  // gSOAP reads the request line and header here: a request whose framing is broken is answered
  // once gSOAP stops reading it, whatever gSOAP made of it.
  static int Parse(soap* context) {
    const int result = gParse.load()(context);
    GQXCgSoapConnection* served = tServed;
    if (served == nullptr || served->GetContext() != context || served->mCheck.FramingFault().empty()) return result;
    return served->RefuseFraming(context);
  }

  static int ParseHeader(soap* context, const char* key, const char* value) {
    GQXCgSoapConnection* served = tServed;
    const bool guarded = served != nullptr && served->GetContext() == context;
    // What follows a broken request line is no header, whatever colons it holds.
    if (guarded && !served->mCheck.FramingFault().empty()) return SOAP_OK;
    const int result = gParseHeader.load()(context, key, value);
    if (result != SOAP_OK || !guarded) return result;
    if (key == nullptr || value == nullptr || ::strcasecmp(key, "Content-Length") != 0) return result;
    char* end = nullptr;
    const unsigned long long length = std::strtoull(value, &end, 10);
    if (end == value) return result;
    return served->AdmitAnnounced(context, length);
  }

  static size_t Receive(soap* context, char* buffer, size_t size) {
    GQXCgSoapConnection* served = tServed;
    if (served == nullptr || served->GetContext() != context) return gReceive.load()(context, buffer, size);
    return served->Receive(context, buffer, size);
  }

  // The answer's header says whether the connection stays open: the choice is made before it.
  static int Response(soap* context, int status, ULONG64 count) {
    GQXCgSoapConnection* served = tServed;
    // A fault ends the connection: its client drops it anyway.
    if (served != nullptr && served->GetContext() == context) {
      // The operation's work was not queued: an answer without a fault would tell its caller
      // that it was, and the caller would not call again.
      if (status == SOAP_OK && served->mQueueAdmission == GQXCgSoapConnection::kRefusedBusy) {
        context->keep_alive = 0;
        return soap_receiver_fault(context, GQXCgSoapConnection::kBusyFault, nullptr);
      }
      if (status == SOAP_OK)
        served->OfferKeeping(context);
      else
        context->keep_alive = 0;
    }
    return gResponse.load()(context, status, count);
  }

  // Runs once the request is read, before its operation runs and before the answer is made in the
  // same buffer.
  static int RequestRead(soap* context) {
    GQXCgSoapConnection* served = tServed;
    if (served == nullptr || served->GetContext() != context) return SOAP_OK;
    served->KeepReadAhead(context);
    return served->CheckRequest(context);
  }

  // Runs after each answered request: gSOAP's loop would wait on this thread for the client's
  // next request, which instead waits without a thread among the server's other connections.
  static int ServeLoop(soap* context) {
    GQXCgSoapConnection* served = tServed;
    if (served == nullptr || served->GetContext() != context) return SOAP_OK;
    served->mKept =
        served->mHoldsKeptPlace && context->keep_alive != 0 && soap_valid_socket(context->socket) && !served->mRefused;
    context->keep_alive = 0;
    return SOAP_OK;
  }
};

// The memory large requests took goes back to the system when the last of them ends: handing it
// back holds the allocator's locks for a while, which the calls served meanwhile would feel if
// every large request of a burst did it.
GQXCgSoapConnection::GQXCgSoapConnection(int socket) : mSocket(socket) { ++gLiveConnections; }

GQXCgSoapConnection::~GQXCgSoapConnection() {
  LeaveKept();
  EndServing();
}

// A kept connection waiting for its client's next request counts as no live connection: the
// memory of the requests served goes back once every connection is served or waiting.
void GQXCgSoapConnection::EndServing() {
  if (!mLive) return;
  mLive = false;
  const bool last = --gLiveConnections == 0;
  const uint64_t reserved = mReserved;
  mReserved = 0;
  if (reserved > 0 && GQXCRequestBudget::Process().Release(reserved) == 0)
    GQXCServerMemory::GiveBack();
  else if (last)
    GQXCServerMemory::GiveBackWhenIdle();
}

long GQXCgSoapConnection::GetCallerUser() { return tCallerUser; }

bool GQXCgSoapConnection::IsCallerProcess(int processID) {
  return GQXCPeerCheck::IsPeerProcess(processID, tCallerSocket, tCallerUser);
}

const char GQXCgSoapConnection::kBusyFault[] =
    "the server is busy: too many requests wait for its main thread; call again later";

GQXCgSoapConnection::QueueAdmission GQXCgSoapConnection::GetQueueAdmission() {
  return tServed == nullptr ? kNotServing : tServed->mQueueAdmission;
}

void GQXCgSoapConnection::SetQueueAdmission(bool admitted) {
  if (tServed != nullptr) tServed->mQueueAdmission = admitted ? kAdmitted : kRefusedBusy;
}

GQXCgSoapConnection::ServingScope::ServingScope(GQXCgSoapConnection& connection)
    : mPreviousUser(tCallerUser), mPreviousSocket(tCallerSocket), mPrevious(tServed) {
  // Each request served decides anew whether it may queue work.
  connection.mQueueAdmission = kUndecided;
  tCallerUser = connection.GetPeerUser();
  tCallerSocket = connection.GetPeerSocket();
  tServed = &connection;
}

GQXCgSoapConnection::ServingScope::~ServingScope() {
  tCallerUser = mPreviousUser;
  tCallerSocket = mPreviousSocket;
  tServed = mPrevious;
}

void GQXCgSoapConnection::SetRequestLimits(const RequestLimits& limits,
                                           std::chrono::steady_clock::time_point firstByte) {
  mLimits = limits;
  mFirstByte = firstByte;
}

void GQXCgSoapConnection::InstallRequestGuard(soap* master) {
  if (master->fparse != GQXCgSoapRequestGuard::Parse) {
    gParse = master->fparse;
    master->fparse = GQXCgSoapRequestGuard::Parse;
  }
  if (master->fparsehdr != GQXCgSoapRequestGuard::ParseHeader) {
    gParseHeader = master->fparsehdr;
    master->fparsehdr = GQXCgSoapRequestGuard::ParseHeader;
  }
  if (master->frecv != GQXCgSoapRequestGuard::Receive) {
    gReceive = master->frecv;
    master->frecv = GQXCgSoapRequestGuard::Receive;
  }
  if (master->fresponse != GQXCgSoapRequestGuard::Response) {
    gResponse = master->fresponse;
    master->fresponse = GQXCgSoapRequestGuard::Response;
  }
  master->fserveloop = GQXCgSoapRequestGuard::ServeLoop;
  master->fpreparefinalrecv = GQXCgSoapRequestGuard::RequestRead;
}

void GQXCgSoapConnection::AllowKeeping(std::atomic<int>* keptCount, int maximum) {
  mKeptCount = keptCount;
  mMaxKept = maximum;
}

// Called before the answer is written: what gSOAP read beyond the request is still in its buffer.
// The line end after a document is no request of its own.
void GQXCgSoapConnection::KeepReadAhead(soap* context) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (context->bufidx < context->buflen && blank(context->buf[context->bufidx])) ++context->bufidx;
  if (context->bufidx >= context->buflen) return;
  // A chunked request's buffer holds chunk framing gSOAP has not undone: such a client gets its
  // connection closed and sends its next request again on a new one.
  if (context->keep_alive == 0 || (context->imode & SOAP_IO_CHUNK) != 0) {
    context->keep_alive = 0;
    return;
  }
  mReadAhead.assign(context->buf + context->bufidx, context->buflen - context->bufidx);
  context->bufidx = context->buflen;
}

int GQXCgSoapConnection::CheckRequest(soap* context) {
  const std::string fault = mCheck.Fault();
  mCheck = GQXCXmlCheck();
  if (fault.empty()) return SOAP_OK;
  Trace("refused: not well-formed", mSocket, mRead);
  return soap_sender_fault(context, fault.c_str(), nullptr);
}

// A bare line that is no document is the client's fault as a document would be (gSOAP frames its
// answer with HTTP all the same); a request that came with HTTP framing gets HTTP's bad request.
int GQXCgSoapConnection::RefuseFraming(soap* context) {
  Trace("refused: not a well-formed request", mSocket, mRead);
  // No envelope was read, so gSOAP knows no SOAP version to answer in, and without one it writes
  // the fault's code wrong; the system's messages are SOAP 1.1.
  soap_set_version(context, 1);
  soap_sender_fault(context, mCheck.FramingFault().c_str(), nullptr);
  context->keep_alive = 0;
  return context->error = mCheck.IsHttp() ? 400 : SOAP_FAULT;
}

void GQXCgSoapConnection::OfferKeeping(soap* context) {
  if (context->keep_alive == 0 || mHoldsKeptPlace) return;
  if (mKeptCount == nullptr || mRefused) {
    context->keep_alive = 0;
    return;
  }
  // Kept connections wait without a thread, but each holds a descriptor and a place in the
  // accept loop: a client that keeps many open only makes later answers close their connections.
  if (++*mKeptCount > mMaxKept) {
    --*mKeptCount;
    context->keep_alive = 0;
    return;
  }
  mHoldsKeptPlace = true;
}

bool GQXCgSoapConnection::TakeKept() {
  const bool kept = mKept;
  mKept = false;
  if (!kept) return false;
  // The request's data goes now, not with the connection (soap_end would also close it).
  soap* context = GetContext();
  soap_destroy(context);
  soap_dealloc(context, nullptr);
  soap_free_temp(context);
  mRead = 0;
  EndServing();
  return true;
}

void GQXCgSoapConnection::LeaveKept() {
  if (!mLive) {
    mLive = true;
    ++gLiveConnections;
  }
  if (!mHoldsKeptPlace) return;
  mHoldsKeptPlace = false;
  --*mKeptCount;
}

void GQXCgSoapConnection::ServeAgain() {
  LeaveKept();
  mFirstByte = std::chrono::steady_clock::now();
}

// Room for the request read so far and the bytes about to be read, beyond the free part.
bool GQXCgSoapConnection::Charge(uint64_t total) {
  const uint64_t needed =
      total > RequestLimits::kFreeBytes ? (total - RequestLimits::kFreeBytes) * RequestLimits::kParsedCopies : 0;
  if (needed <= mReserved) return true;
  const uint64_t step = std::max(needed - mReserved, kReserveStep);
  if (!GQXCRequestBudget::Process().Reserve(step, mLimits.budgetWaitMilliseconds)) return false;
  mReserved += step;
  return true;
}

// A framed request says its length before its body: the room for all of it is taken, or the
// request is refused, before a byte of the body is read.
int GQXCgSoapConnection::AdmitAnnounced(soap* context, uint64_t length) {
  if (mRefused) return SOAP_EOF;
  // gSOAP refuses a length beyond the request maximum itself.
  if (context->recv_maxlength > 0 && length > context->recv_maxlength) return SOAP_OK;
  if (Charge(mRead + length)) return SOAP_OK;
  Refuse(context);
  return SOAP_EOF;
}

void GQXCgSoapConnection::Refuse(soap* context) {
  mRefused = true;
  Trace("refused for want of room in the request budget", mSocket, mRead);
  GQXCServerSocket::SendFinal(context->socket, kServiceUnavailable, sizeof kServiceUnavailable - 1);
  context->keep_alive = 0;
}

// What has arrived is taken at once; only an empty socket is waited for, under the idle, rate
// and transfer limits. The request's bytes are mostly there when the connection gets its thread,
// and a wait before every read cost two system calls per request.
size_t GQXCgSoapConnection::Receive(soap* context, char* buffer, size_t size) {
  // gSOAP would wait for the rest of a header that a broken request line or header line never
  // ends: the end of the stream ends its reading, and the request is answered at once.
  if (mRefused || !mCheck.FramingFault().empty()) return 0;
  if (!Charge(mRead + size)) {
    Refuse(context);
    return 0;
  }
  if (!mReadAhead.empty()) {
    const size_t taken = std::min(size, mReadAhead.size());
    mReadAhead.copy(buffer, taken);
    mReadAhead.erase(0, taken);
    mCheck.Feed(buffer, taken);
    mRead += taken;
    return taken;
  }
  using namespace std::chrono;
  context->errnum = 0;
  for (;;) {
    const long got = GQXCServerSocket::ReceiveArrived(context->socket, buffer, size);
    if (got >= 0) {
      mRead += static_cast<uint64_t>(got);
      mCheck.Feed(buffer, static_cast<size_t>(got));
      return static_cast<size_t>(got);
    }
    if (got == GQXCServerSocket::kFailed) {
      context->errnum = errno;
      return 0;
    }
    const auto now = steady_clock::now();
    if (context->transfer_timeout > 0 && now - mFirstByte > seconds(context->transfer_timeout)) {
      Trace("closed: the request takes too long", mSocket, mRead);
      return 0;
    }
    long long wait = static_cast<long long>(mLimits.idleSeconds) * 1000;
    bool rateDue = false;
    if (mLimits.minimumBytesPerSecond > 0) {
      // The time by which more than what was read must have arrived at the minimum rate.
      const auto due = mFirstByte + milliseconds(mLimits.rateGraceMilliseconds) +
                       milliseconds(mRead * 1000 / mLimits.minimumBytesPerSecond);
      const long long left = duration_cast<milliseconds>(due - now).count();
      if (left < wait) {
        wait = std::max(left, 0LL);
        rateDue = true;
      }
    }
    const int ready = GQXCServerSocket::WaitReadable(context->socket, static_cast<int>(wait));
    if (ready == 0) {
      // A sender this slow holds a thread that callers with whole requests need.
      Trace(rateDue ? "closed: the request arrives too slowly" : "closed: the sender went silent", mSocket, mRead);
      return 0;
    }
    if (ready < 0) {
      context->errnum = errno;
      return 0;
    }
  }
}

void GQXCgSoapConnection::Release(soap* context) {
  soap_destroy(context);
  soap_end(context);
  context->master = SOAP_INVALID_SOCKET;
  soap_force_closesock(context);
}
