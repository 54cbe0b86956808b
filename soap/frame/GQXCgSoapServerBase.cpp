#include "soap/frame/GQXCgSoapServerBase.h"

#include <stdsoap2.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <chrono>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <system_error>

#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/holder/GRangeList.h"
#include "base/signal/GLibrarySignals.h"
#include "soap/frame/GQXCCentralLog.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCProductName.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCPeerCheck.h"
#include "soap/frame/GQXCReadySet.h"
#include "soap/frame/GQXCServerMemory.h"
#include "soap/frame/GQXCServerSocket.h"
#include "soap/frame/GQXCServiceLocator.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapException.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXCgSoapConnection.h"
#include "soap/frame/GQXCgSoapDispatcher.h"
#include "soap/wire/GQXCSoapWireTransport.h"

namespace {

// The servers listen on the loopback address only, whatever address the locator names.
const char kLoopback[] = "127.0.0.1";

GString Ascii(const GBuffer& text) { return GString(text, GEncoding::GetASCII()); }

std::string Text(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

// Why a port could not be had, naming whoever holds it when the system can tell: the one who
// starts the process learns what to change.
std::string BindFailure(int port, int error) {
  const std::string where = "port " + std::to_string(port) + " of " + kLoopback;
  if (error != EADDRINUSE)
    return "Cannot listen on " + where + ": " + (error != 0 ? std::strerror(error) : "unknown error") + ".";
  const std::string holder = GQXCPeerCheck::DescribeListener(port);
  return "The " + where + " is taken" + (holder.empty() ? std::string() : " by " + holder) + ".";
}

std::atomic<bool> sKeepTrying{false};
std::atomic<bool> sTriesInBackground{false};

bool KeepTrying() { return sKeepTrying.load(); }

// In the central log, as the failure to start was before, and in the debug output.
void ReportRangeWait(const std::string& text) {
  GQXCDebugOutput::Write(GString::FromUTF8((text + "\n").c_str()));
  // The log keeps an exception's code and where it was caught: the text goes with the place.
  GQXCCentralLog::LogException(GQXCSoapException(text.c_str()),
                               GString::FromUTF8(("GQXCgSoapServer::Start: " + text).c_str()));
}

int32_t FirstValue(const GRangeList& range) {
  int32_t start = 0;
  int64_t length = 0;
  range.GetRange(0, start, length);
  return start;
}

// Without the kernel's socket table no peer can be identified and every connection is refused;
// the user learns it once, not from a stream of refusals.
void ReportPeerCheck(int listeningSocket) {
  static std::atomic<bool> reported{false};
  if (GQXCPeerCheck::CanIdentifyPeers(listeningSocket) || reported.exchange(true)) return;
  GQXCCentralLog::LogException(
      GQXCSoapException("The kernel's socket diagnostics (sock_diag, inet_diag) cannot name the owners of "
                        "connections; every connection to this server is refused."),
      GString("GQXCgSoapServer::Start"));
}

}  // namespace

GQXCgSoapServerBase::GQXCgSoapServerBase(const GBuffer& serviceName, const GBuffer& instanceID)
    : mServiceName(serviceName),
      mInstanceID(instanceID),
      mPort(-1),
      mDispatcher(new GQXCgSoapDispatcher),
      mWholeRequestDispatcher(new GQXCgSoapDispatcher),
      mRunning(false),
      mStopRequested(false),
      mSubscribed(false),
      mParked(nullptr),
      mTakenCount(0),
      mAcceptEnded(false),
      mBindError(0),
      mListeningSocket(-1),
      mMaxRequestBytes(kMaxRequestBytes),
      mReadiness(new GQXCReadySet) {
  mDispatcher->SetKeeper([this](GQXCgSoapConnection* job) { return Keep(job); });
  SetKeptLingerMilliseconds(kKeptLingerMilliseconds);
  mWholeRequestDispatcher->SetKeeper([this](GQXCgSoapConnection* job) { return Keep(job); });
}

GQXCgSoapServerBase::~GQXCgSoapServerBase() {
  Shutdown();
  delete mDispatcher;
  delete mWholeRequestDispatcher;
  delete mParked;
}

void GQXCgSoapServerBase::Shutdown() {
  if (mRunning || mAcceptThread.joinable() || mRangeThread.joinable()) Stop();
  mDispatcher->ShutdownAndWait();
  mWholeRequestDispatcher->ShutdownAndWait();
}

void GQXCgSoapServerBase::SetKeepTryingTakenRange(bool keep) { sKeepTrying = keep; }

void GQXCgSoapServerBase::Start() {
  if (!sTriesInBackground) {
    StartNow();
    return;
  }
  // The repeater signal is taken on the main thread, where the signals live.
  Subscribe(kRepeaterSignal);
  mSubscribed = true;
  {
    std::lock_guard<std::mutex> hold(mStartLock);
    mStartState = kStartTrying;
    mStartFailure = nullptr;
  }
  mRangeThread = std::thread([this] {
    try {
      StartNow();
      std::lock_guard<std::mutex> hold(mStartLock);
      mLate = mStartState == kStartWaiting;
      mStartState = kStartDone;
      mStartChanged.notify_all();
    } catch (...) {
      std::lock_guard<std::mutex> hold(mStartLock);
      mLate = false;
      if (mStartState == kStartTrying) mStartFailure = std::current_exception();
      mStartState = kStartFailed;
      mStartChanged.notify_all();
      // A service that failed after Start returned stays away, as a failed start leaves it.
      if (mStartFailure == nullptr && !mStopRequested)
        GQXCDebugOutput::Write(GString("GQXCgSoapServer: a service whose ports were taken did not start\n"));
      return;
    }
    if (mLate && mOnLateStart) mOnLateStart(*this);
  });
  std::unique_lock<std::mutex> hold(mStartLock);
  mStartChanged.wait(hold, [this] { return mStartState != kStartTrying; });
  if (mStartState != kStartFailed) return;
  const std::exception_ptr failure = mStartFailure;
  hold.unlock();
  mRangeThread.join();
  Unsubscribe(kRepeaterSignal);
  mSubscribed = false;
  std::rethrow_exception(failure);
}

void GQXCgSoapServerBase::NotifyWaiting() {
  std::lock_guard<std::mutex> hold(mStartLock);
  if (mStartState != kStartTrying) return;
  mStartState = kStartWaiting;
  mStartChanged.notify_all();
}

void GQXCgSoapServerBase::StartNow() {
  GQXCServerMemory::Configure();
  GRangeList range;
  int startPort = -1;
  mAddress = GString();
  if (GQXCServiceLocator* locator = GetServiceLocator())
    locator->GetPossibleListenLocations(mServiceName, mInstanceID, mAddress, startPort, range);
  if (mAddress.IsEmpty() || startPort < 0) throw GQXCSoapException();
  if (mAddress != GString(kLoopback)) {
    GString line("GQXCgSoapServer: ");
    line += Ascii(mServiceName);
    line += GString(" listens on ");
    line += GString(kLoopback);
    line += GString(", not on ");
    line += mAddress;
    line += GString("\n");
    GQXCDebugOutput::Write(line);
    mAddress = GString(kLoopback);
  }

  const int32_t ports = range.Count();
  bool waiting = false;
  int waitSeconds = kFirstRangeWaitSeconds;
  for (;;) {
    int32_t previous = startPort - 1;
    bool allTaken = true;
    for (int32_t tries = 0; tries < ports && !mRunning; ++tries) {
      int32_t port = range.Next(previous);
      if (port == previous) port = FirstValue(range);
      WaitForAcceptThread();
      {
        std::lock_guard<std::mutex> hold(mParkLock);
        delete mParked;
        mParked = nullptr;
        mAcceptEnded = false;
        mBindError = 0;
        mParkChanged.notify_all();
      }
      try {
        mAcceptThread = std::thread([this, port] { RunAcceptThread(port); });
      } catch (const std::system_error&) {
        throw GSimpleException(GQXCgSoapDispatcher::kNoThreadResources);
      }
      std::unique_lock<std::mutex> hold(mParkLock);
      mParkChanged.wait(hold, [this] { return mRunning || mParked != nullptr || mAcceptEnded; });
      if (mRunning) mPort = port;
      if (!mRunning && mBindError != EADDRINUSE) allTaken = false;
      previous = port;
    }
    if (mRunning) break;
    WaitForAcceptThread();
    // Whoever starts the process must learn why it cannot serve: the last port's reason.
    std::string reason;
    {
      std::lock_guard<std::mutex> hold(mParkLock);
      if (mParked != nullptr) reason = Text(mParked->GetMessage());
    }
    if (reason.empty()) throw GQXCSoapException();
    if (ports > 1)
      reason = "None of the " + std::to_string(ports) + " ports of " + Text(Ascii(mServiceName)) +
               " is free; the last: " + reason;
    if (!allTaken || ports <= 0 || !KeepTrying() || mStopRequested) throw GQXCSoapException(reason.c_str());
    if (!waiting) {
      // Said once; the ports are tried again quietly until one is free.
      ReportRangeWait(reason + " " + Text(Ascii(mServiceName)) + " tries again every few seconds.");
      waiting = true;
      NotifyWaiting();
    }
    std::unique_lock<std::mutex> hold(mParkLock);
    mParkChanged.wait_for(hold, std::chrono::seconds(waitSeconds), [this] { return mStopRequested.load(); });
    if (mStopRequested) throw GQXCSoapException(reason.c_str());
    waitSeconds = std::min(waitSeconds * 2, static_cast<int>(kLongestRangeWaitSeconds));
  }
  if (waiting) {
    // The wait is over: news, not a fault, and the log says it as such.
    const GString service = Ascii(mServiceName);
    const std::string text =
        "The service " + Text(service) + " now listens on port " + std::to_string(mPort) + " of " + kLoopback + ".";
    GQXCDebugOutput::Write(GString::FromUTF8((text + "\n").c_str()));
    GQXCCentralLog::LogInformation(kQXCMsgServiceListens, {service, GString(mPort), GString(kLoopback)},
                                   GString::FromUTF8(text.c_str()));
  }

  GString line("The Service ");
  line += Ascii(mServiceName);
  line += GString(" with ID ");
  line += Ascii(mInstanceID);
  line += GString(" is running on ");
  line += mAddress;
  line += GString(":");
  line += GString(mPort);
  line += GString("\n");
  GQXCDebugOutput::Write(line);

  try {
    if (GQXCServiceLocator* locator = GetServiceLocator())
      locator->SetListenLocation(mServiceName, mInstanceID, mAddress, mPort, static_cast<int>(::getpid()));
  } catch (const GException&) {
    mStopRequested = true;
    WakeAcceptThread();
    WaitForAcceptThread();
    throw;
  }
  if (!mSubscribed) {
    Subscribe(kRepeaterSignal);
    mSubscribed = true;
  }
  mListening = true;
}

void GQXCgSoapServerBase::SetTriesTakenRangeInBackground(bool background) { sTriesInBackground = background; }

void GQXCgSoapServerBase::Stop() {
  {
    // A start still trying a taken range waits on this.
    std::lock_guard<std::mutex> hold(mParkLock);
    mStopRequested = true;
    mParkChanged.notify_all();
  }
  if (mRangeThread.joinable() && mRangeThread.get_id() != std::this_thread::get_id()) mRangeThread.join();
  WakeAcceptThread();
  WaitForAcceptThread();
  mDispatcher->AllowLinger(false);
  if (mSubscribed) {
    Unsubscribe(kRepeaterSignal);
    mSubscribed = false;
  }
  mPort = -1;
}

void GQXCgSoapServerBase::WaitForAcceptThread() {
  if (mAcceptThread.joinable() && mAcceptThread.get_id() != std::this_thread::get_id()) mAcceptThread.join();
}

// The accept loop notices the stop request when an accept returns; shutting the listening socket
// down makes that happen at once instead of at the end of the accept time-out.
void GQXCgSoapServerBase::WakeAcceptThread() {
  std::lock_guard<std::mutex> hold(mParkLock);
  GQXCServerSocket::Shutdown(mListeningSocket);
}

void GQXCgSoapServerBase::RunAcceptThread(int port) {
  try {
    AcceptLoop(port);
  } catch (const GException&) {
    GQXCDebugOutput::Write(GString("Server worker thread has crashed unexpectedly!\n"));
  }
  std::lock_guard<std::mutex> hold(mParkLock);
  mAcceptEnded = true;
  mParkChanged.notify_all();
}

// An accepted connection that has no thread yet: it waits for its first bytes until the
// deadline, and once readable for a free thread.
struct GQXCgSoapServerBase::Waiting {
  GQXCgSoapConnection* job;
  // Answered before and kept for its client's next request.
  bool kept;
  std::chrono::steady_clock::time_point deadline;
  bool readable;
  std::chrono::steady_clock::time_point readableSince;
  // What the socket held when last looked at, and whether that was a whole request.
  size_t available;
  bool whole;
  // Watched in the loop's ready set until it turns readable.
  bool watched;
};

void GQXCgSoapServerBase::AcceptLoop(int port) {
  std::vector<Waiting> waiting;
  struct RunningReset {
    GQXCgSoapServerBase* server;
    soap* master;
    std::vector<Waiting>& waiting;
    ~RunningReset() {
      // Out of the ready set before they are closed: a started program may hold a copy of a
      // socket, and the set would go on reporting it under a number that is reused.
      GQXCReadySet& readiness = *server->mReadiness;
      for (const Waiting& each : waiting) {
        readiness.Forget(each.job->GetSocket());
        delete each.job;
      }
      std::vector<std::pair<GQXCgSoapConnection*, std::chrono::steady_clock::time_point>> kept;
      {
        std::lock_guard<std::mutex> hold(server->mKeptLock);
        server->mTakingKept = false;
        kept.swap(server->mKeptBack);
      }
      for (const auto& each : kept) {
        readiness.Forget(each.first->GetSocket());
        delete each.first;
      }
      std::lock_guard<std::mutex> hold(server->mParkLock);
      server->mListeningSocket = -1;
      readiness.Forget(master->master);
      if (soap_valid_socket(master->master)) {
        GQXCServerSocket::Close(master->master);
        master->master = SOAP_INVALID_SOCKET;
      }
      server->mRunning = false;
    }
  };
  ResetMaster();
  soap* master = GetMaster();
  RunningReset reset{this, master, waiting};
  GQXCSoapWireTransport::ServerLimits limits;
  limits.maxRequestBytes = mMaxRequestBytes;
  GQXCSoapWireTransport::PrepareServer(master, limits);
  // The answers declare only the namespaces of this service's operations.
  soap_set_namespaces(master, GQXCServiceNames::NamespacesOf(mServiceName.CStr()));
  master->maxlength = kMaxStringBytes;
  // The connection stays for the client's next request while the client keeps it open.
  soap_set_imode(master, SOAP_IO_KEEPALIVE);
  soap_set_omode(master, SOAP_IO_KEEPALIVE);
  GQXCgSoapConnection::InstallRequestGuard(master);
  // The loop waits on the listening socket itself; the accept only takes what is already there.
  master->accept_timeout = 1;
  GQXCReadySet& readiness = *mReadiness;
  if (!readiness.IsValid()) {
    Park(new GQXCSoapException(
        (std::string("Cannot wait for connections: ") + std::strerror(readiness.GetError()) + ".").c_str()));
    return;
  }
  if (GQXCSoapWireTransport::BindLoopback(master, port, kBacklog) < 0) {
    {
      std::lock_guard<std::mutex> hold(mParkLock);
      mBindError = master->errnum;
    }
    Park(new GQXCSoapException(BindFailure(port, master->errnum).c_str()));
    return;
  }
  ReportPeerCheck(master->master);
  const int listeningSocket = master->master;
  if (!readiness.Watch(listeningSocket, static_cast<uint64_t>(listeningSocket), true)) {
    Park(new GQXCSoapException("Cannot wait for connections."));
    return;
  }
  bool listeningWatched = true;
  const int wakeDescriptor = mKeptWake.GetDescriptor();
  readiness.Watch(wakeDescriptor, static_cast<uint64_t>(wakeDescriptor), true);
  {
    std::lock_guard<std::mutex> hold(mParkLock);
    mListeningSocket = master->master;
    mRunning = true;
    mParkChanged.notify_all();
  }
  {
    std::lock_guard<std::mutex> hold(mKeptLock);
    mTakingKept = true;
  }
  try {
    std::vector<GQXCReadySet::Ready> ready;
    while (!mStopRequested) {
      const auto now = std::chrono::steady_clock::now();
      // Kept connections have places of their own (kMaxKeptConnections): they never hold up
      // the accepting of new ones.
      const size_t fresh = static_cast<size_t>(
          std::count_if(waiting.begin(), waiting.end(), [](const Waiting& each) { return !each.kept; }));
      const bool listening = fresh < kMaxWaitingConnections;
      if (listening != listeningWatched)
        listeningWatched = readiness.Watch(listeningSocket, static_cast<uint64_t>(listeningSocket), listening)
                               ? listening
                               : listeningWatched;
      auto wake = now + std::chrono::seconds(kAcceptTimeoutSeconds);
      bool readyWithoutThread = false;
      for (const Waiting& each : waiting) {
        if (each.readable) readyWithoutThread = true;
        if (each.deadline < wake) wake = each.deadline;
      }
      // A finished connection frees a thread without telling this loop; it looks again soon.
      if (readyWithoutThread) wake = std::min(wake, now + std::chrono::milliseconds(20));
      TakeKeptBack(waiting, &wake);
      const auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count();
      const int count = readiness.Wait(static_cast<int>(std::max<long long>(timeout, 0) + 1), ready);
      if (mStopRequested) break;
      if (count < 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // Before the ready connections are matched: a kept one may have turned readable already.
      TakeKeptBack(waiting, nullptr);
      bool accepting = false;
      bool woken = false;
      for (const GQXCReadySet::Ready& entry : ready) {
        const uint64_t key = entry.key;
        if (key == static_cast<uint64_t>(listeningSocket)) {
          accepting = true;
          continue;
        }
        if (key == static_cast<uint64_t>(wakeDescriptor)) {
          woken = true;
          continue;
        }
        const auto found = std::find_if(waiting.begin(), waiting.end(), [key](const Waiting& each) {
          return each.watched && static_cast<uint64_t>(each.job->GetSocket()) == key;
        });
        if (found == waiting.end()) continue;
        Waiting& each = *found;
        // Watched once: a readable connection is looked at by the passes that follow until a
        // thread takes it, and its thread owns the socket from then on.
        each.watched = false;
        each.readable = true;
        each.readableSince = std::chrono::steady_clock::now();
        each.deadline = each.readableSince + std::chrono::seconds(limits.idleSeconds);
        // A kept connection that turns readable with nothing to read was closed by its client.
        if (each.kept && entry.ended && GQXCServerSocket::Available(each.job->GetSocket()) == 0)
          each.deadline = each.readableSince;
      }
      if (woken) mKeptWake.Take();
      DispatchOrDrop(waiting);
      if (accepting) Accept(master, waiting);
    }
  } catch (const GException& exception) {
    GQXCCentralLog::LogException(exception, GQXCProductFullName());
    Park(new GQXCSoapException("Caught exception in server."));
  }
}

// Looks again at a waiting request only when more of it has come.
void GQXCgSoapServerBase::Inspect(Waiting& each) {
  const size_t available = GQXCServerSocket::Available(each.job->GetSocket());
  if (available == each.available) return;
  each.available = available;
  each.whole = false;
  if (available == 0 || available > kWholeRequestPeekBytes) return;
  std::vector<char> bytes(available);
  const size_t peeked = GQXCServerSocket::Peek(each.job->GetSocket(), bytes.data(), bytes.size());
  each.whole = IsWholeRequest(bytes.data(), peeked);
}

void GQXCgSoapServerBase::DispatchOrDrop(std::vector<Waiting>& waiting) {
  const auto now = std::chrono::steady_clock::now();
  const uint64_t rate = mRequestLimits.minimumBytesPerSecond;
  size_t i = 0;
  while (i < waiting.size()) {
    // What a request holds so far matters only when no connection thread is free for it: a
    // request that goes to one at once is not looked at first.
    if (waiting[i].readable && mDispatcher->Count() >= kMaxConnectionThreads) Inspect(waiting[i]);
    const Waiting each = waiting[i];
    GQXCgSoapDispatcher* dispatcher = nullptr;
    if (each.readable && mDispatcher->Count() < kMaxConnectionThreads)
      dispatcher = mDispatcher;
    else if (each.readable && each.whole && mWholeRequestDispatcher->Count() < kWholeRequestThreads)
      dispatcher = mWholeRequestDispatcher;
    bool drop = each.deadline <= now;
    // A request that trickles in is closed while it waits, as it would be on a thread; one whose
    // sender fills the socket's buffer is only waiting for us.
    if (dispatcher == nullptr && !drop && each.readable && !each.whole && rate > 0 &&
        each.available < kWholeRequestPeekBytes) {
      const auto due = each.readableSince + std::chrono::milliseconds(mRequestLimits.rateGraceMilliseconds) +
                       std::chrono::milliseconds(each.available * 1000 / rate);
      drop = due <= now;
    }
    if (dispatcher == nullptr && !drop) {
      ++i;
      continue;
    }
    // Out of the list first: Dispatch may raise, and the loop's end deletes what is left in it.
    waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
    // Closed or handed to a thread: a connection still watched would be reported to this loop
    // under a number that may by then be another's.
    if (each.watched) mReadiness->Forget(each.job->GetSocket());
    if (dispatcher != nullptr) {
      if (each.kept) each.job->LeaveKept();
      each.job->SetRequestLimits(mRequestLimits, each.readableSince);
      dispatcher->Dispatch(each.job);
    } else {
      delete each.job;
    }
  }
}

namespace {

bool StartsWith(const char* data, size_t size, const char* prefix) {
  const size_t length = std::strlen(prefix);
  return size >= length && std::memcmp(data, prefix, length) == 0;
}

// Whether the text holds the end tag of the SOAP envelope, whatever its prefix.
bool HasEnvelopeEnd(const char* data, size_t size) {
  static const char kName[] = "Envelope";
  const size_t nameLength = sizeof kName - 1;
  for (size_t i = 0; i + 1 < size; ++i) {
    if (data[i] != '<' || data[i + 1] != '/') continue;
    size_t end = i + 2;
    while (end < size && data[end] != '>' && data[end] != ' ' && data[end] != '\t' && data[end] != '\r' &&
           data[end] != '\n')
      ++end;
    if (end >= size) return false;
    const size_t nameStart = end >= nameLength ? end - nameLength : 0;
    const bool named = end - (i + 2) >= nameLength && std::memcmp(data + nameStart, kName, nameLength) == 0 &&
                       (nameStart == i + 2 || data[nameStart - 1] == ':');
    if (!named) continue;
    while (end < size && data[end] != '>') ++end;
    if (end < size) return true;
  }
  return false;
}

// The value of a header field of an HTTP header (without its request line), or empty.
std::string HeaderValue(const std::string& header, const char* wanted) {
  size_t start = 0;
  while (start < header.size()) {
    size_t end = header.find('\n', start);
    if (end == std::string::npos) end = header.size();
    const std::string line = header.substr(start, end - start);
    const size_t colon = line.find(':');
    if (colon != std::string::npos && colon == std::strlen(wanted) && ::strncasecmp(line.c_str(), wanted, colon) == 0) {
      size_t first = colon + 1;
      while (first < line.size() && (line[first] == ' ' || line[first] == '\t')) ++first;
      size_t last = line.size();
      while (last > first && (line[last - 1] == '\r' || line[last - 1] == ' ' || line[last - 1] == '\t')) --last;
      return line.substr(first, last - first);
    }
    start = end + 1;
  }
  return std::string();
}

}  // namespace

bool GQXCgSoapServerBase::IsWholeRequest(const char* data, size_t size) {
  static const char* const kMethods[] = {"POST ", "PUT ", "GET ", "HEAD ", "DELETE ", "PATCH "};
  bool framed = false;
  for (const char* method : kMethods) framed = framed || StartsWith(data, size, method);
  if (!framed) return HasEnvelopeEnd(data, size);
  const std::string text(data, size);
  size_t bodyStart = text.find("\r\n\r\n");
  size_t separator = 4;
  if (bodyStart == std::string::npos) {
    bodyStart = text.find("\n\n");
    separator = 2;
  }
  if (bodyStart == std::string::npos) return false;
  const size_t firstLineEnd = text.find('\n');
  const std::string header = text.substr(firstLineEnd + 1, bodyStart - firstLineEnd);
  const size_t body = bodyStart + separator;
  const std::string length = HeaderValue(header, "Content-Length");
  if (!length.empty()) {
    char* end = nullptr;
    const unsigned long long announced = std::strtoull(length.c_str(), &end, 10);
    return end != length.c_str() && *end == '\0' && announced <= size - body;
  }
  const std::string encoding = HeaderValue(header, "Transfer-Encoding");
  if (::strcasecmp(encoding.c_str(), "chunked") == 0) {
    const size_t last = text.find("\r\n0\r\n", body > 2 ? body - 2 : 0);
    return last != std::string::npos && text.find("\r\n\r\n", last + 3) != std::string::npos;
  }
  // Neither length nor chunks: the body ends with its document.
  return HasEnvelopeEnd(data + body, size - body);
}

void GQXCgSoapServerBase::Accept(soap* master, std::vector<Waiting>& waiting) {
  const SOAP_SOCKET socket = soap_accept(master);
  if (!soap_valid_socket(socket)) {
    if (mStopRequested || master->errnum == 0) return;
    GString line("GQXCgSoapServer: ");
    line += GQXCSoapText::FaultText(master);
    line += GString("\n");
    GQXCDebugOutput::Write(line);
    // A listening socket in error (it was shut down, the system ran out of descriptors) must not
    // turn this loop into a busy one.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return;
  }
  long peerUser = GQXCPeerCheck::kUnknownUser;
  unsigned long peerSocket = 0;
  if (!GQXCPeerCheck::IsPeerAllowed(socket, peerUser, peerSocket)) {
    GString line("GQXCgSoapServer: ");
    line += Ascii(mServiceName);
    line += GString(" refused a connection of user ");
    line += GString(static_cast<long long>(peerUser));
    line += GString("\n");
    GQXCDebugOutput::Write(line);
    master->socket = SOAP_INVALID_SOCKET;
    GQXCServerSocket::Close(socket);
    return;
  }
  GQXCgSoapConnection* job = CopyService();
  job->SetPeerUser(peerUser);
  job->SetPeerSocket(peerSocket);
  job->AllowKeeping(&mKeptCount, kMaxKeptConnections);
  master->socket = SOAP_INVALID_SOCKET;
  if (!mReadiness->WatchOnce(job->GetSocket(), static_cast<uint64_t>(job->GetSocket()))) {
    delete job;
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFirstByteMilliseconds);
  waiting.push_back(Waiting{job, false, deadline, false, deadline, 0, false, true});
}

void GQXCgSoapServerBase::SetKeptLingerMilliseconds(int milliseconds) {
  mDispatcher->SetLinger(milliseconds, kMaxConnectionThreads / 4);
}

bool GQXCgSoapServerBase::Keep(GQXCgSoapConnection* job) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(mKeptIdleMilliseconds);
  bool wake = false;
  {
    std::lock_guard<std::mutex> hold(mKeptLock);
    if (!mTakingKept || mStopRequested) return false;
    if (!mReadiness->WatchOnce(job->GetSocket(), static_cast<uint64_t>(job->GetSocket()))) return false;
    mKeptBack.emplace_back(job, deadline);
    wake = deadline < mLoopWakeAt;
  }
  if (wake) mKeptWake.Wake();
  return true;
}

// The kept connection waits for its client's next request as a new one waits for its first
// bytes; it keeps the peer it was checked as when it was accepted. With wake, the loop is about
// to wait until then: the time is brought forward to the kept connections' deadlines, and a
// connection kept later wakes the loop when it is due earlier.
void GQXCgSoapServerBase::TakeKeptBack(std::vector<Waiting>& waiting,
                                       std::chrono::steady_clock::time_point* wake) {
  std::vector<std::pair<GQXCgSoapConnection*, std::chrono::steady_clock::time_point>> kept;
  {
    std::lock_guard<std::mutex> hold(mKeptLock);
    kept.swap(mKeptBack);
    if (wake != nullptr) {
      for (const auto& each : kept) *wake = std::min(*wake, each.second);
      mLoopWakeAt = *wake;
    }
  }
  for (const auto& each : kept)
    waiting.push_back(Waiting{each.first, true, each.second, false, each.second, 0, false, true});
}

void GQXCgSoapServerBase::Park(GQXCSoapException* exception) { ThrowInMainThread(exception, false); }

void GQXCgSoapServerBase::ThrowInMainThread(GQXCSoapException* exception, bool wait) {
  std::unique_ptr<GQXCSoapException> owned(exception);
  GString line("GQXCgSoapServer: ");
  line += Ascii(mServiceName);
  if (!mInstanceID.IsEmpty()) {
    line += GString(" (");
    line += Ascii(mInstanceID);
    line += GString(")");
  }
  line += GString(" : Going to throw an exception in main thread: ");
  line += exception->GetMessage();
  line += GString("\n");
  GQXCDebugOutput::Write(line);

  std::unique_lock<std::mutex> hold(mParkLock);
  mParkChanged.wait(hold, [this] { return mParked == nullptr; });
  mParked = owned.release();
  const unsigned taken = mTakenCount;
  mParkChanged.notify_all();
  if (wait) mParkChanged.wait(hold, [this, taken] { return mTakenCount != taken; });
}

bool GQXCgSoapServerBase::HasParkedException() const {
  std::lock_guard<std::mutex> hold(mParkLock);
  return mParked != nullptr;
}

int GQXCgSoapServerBase::GetConnectionCount() const {
  return mDispatcher->Count() + mWholeRequestDispatcher->Count();
}

void GQXCgSoapServerBase::Receive(int number, GEmptyMessage&) {
  if (number != kRepeaterSignal) return;
  std::unique_ptr<GQXCSoapException> parked;
  {
    std::lock_guard<std::mutex> hold(mParkLock);
    // Until the server listens, what its accept threads park is why a port could not be had,
    // which its start (trying a taken range in the background) reads itself.
    if (mParked == nullptr || !mListening) return;
    parked.reset(mParked);
    mParked = nullptr;
    ++mTakenCount;
    mParkChanged.notify_all();
  }
  GString line("GQXCgSoapServer: throwing exception \"");
  line += parked->GetMessage();
  line += GString("\" coming from another thread.\n");
  GQXCDebugOutput::Write(line);
  GQXCSoapException copy(*parked);
  parked.reset();
  throw copy;
}
