#include "platform/netkit/NetKitObject.h"

#include <cctype>
#include <cstdlib>

#include "platform/netkit/NetKitTrace.h"

namespace {

constexpr int kDefaultTimeout = 60;

// Releases the busy flag when an operation ends, also by an exception.
class BusyScope {
 public:
  explicit BusyScope(std::atomic<bool>& busy) : mBusy(busy) {
    bool expected = false;
    mOwned = mBusy.compare_exchange_strong(expected, true);
  }
  ~BusyScope() {
    if (mOwned) mBusy = false;
  }
  bool Owned() const { return mOwned; }

 private:
  std::atomic<bool>& mBusy;
  bool mOwned;
};

bool IsReplyCode(const std::string& line) {
  return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
         std::isdigit(static_cast<unsigned char>(line[1])) &&
         std::isdigit(static_cast<unsigned char>(line[2]));
}

}  // namespace

NetKitObject::NetKitObject(int kind, NetKitEventCallback callback, void* context)
    : mKind(kind), mCallback(callback), mContext(context) {}

NetKitObject::~NetKitObject() {
  std::lock_guard<std::mutex> lock(mMultiMutex);
  if (mMulti != nullptr) {
    curl_multi_cleanup(mMulti);
    mMulti = nullptr;
  }
}

bool NetKitObject::Init() {
  std::lock_guard<std::mutex> lock(mMultiMutex);
  mMulti = curl_multi_init();
  return mMulti != nullptr;
}

int NetKitObject::SetText(int property, const std::string& value) {
  BusyScope busy(mBusy);
  if (!busy.Owned()) {
    return BusyError();
  }
  return OnSetText(property, value);
}

int NetKitObject::SetInt(int property, long long value) {
  BusyScope busy(mBusy);
  if (!busy.Owned()) {
    return BusyError();
  }
  return OnSetInt(property, value);
}

int NetKitObject::Do(int method, const std::vector<std::string>& args) {
  if (IsAbortMethod(method)) {
    Abort();
    return kNetKitOk;
  }
  BusyScope busy(mBusy);
  if (!busy.Owned()) {
    return BusyError();
  }
  return OnDo(method, args);
}

void NetKitObject::Abort() {
  mAbort = true;
  std::lock_guard<std::mutex> lock(mMultiMutex);
  if (mMulti != nullptr) {
    curl_multi_wakeup(mMulti);
  }
}

const char* NetKitObject::LastReply() const {
  return mLastReply.empty() ? nullptr : mLastReply.c_str();
}

NetKitTransfer NetKitObject::NewTransfer(int timeoutSeconds, const char* protocols) {
  NetKitTransfer easy(curl_easy_init());
  if (!easy) {
    return easy;
  }
  const long timeout = timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeout;
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
  // An empty proxy also ignores the proxy variables of the environment: the system has no proxy
  // settings, and a loopback peer must never be reached through one.
  curl_easy_setopt(e, CURLOPT_PROXY, "");
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, timeout);
  curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
  // libcurl's own low-speed check averages over several seconds, so a stall right after the
  // request went out is noticed late; the progress callback measures the stall itself.
  mStallLimit = std::chrono::seconds(timeout);
  // The debug channel is where the server's replies come from, so it is always on; nothing is
  // printed unless a trace sink is installed.
  curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, &NetKitObject::DebugCallback);
  curl_easy_setopt(e, CURLOPT_DEBUGDATA, this);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &NetKitObject::ProgressCallback);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
  return easy;
}

int NetKitObject::Perform(CURL* easy) {
  mCallbackFailed = false;
  mTransferError = 0;
  mInBuffer.clear();
  mOutBuffer.clear();
  mReplyBuilder.clear();
  mLastReply.clear();
  mQuitting = false;
  mLastDownloaded = 0;
  mLastUploaded = 0;
  mLastActivity = std::chrono::steady_clock::now();
  if (mAbort.exchange(false)) {
    return kNetKitErrInterrupted;
  }
  if (mMulti == nullptr) {
    // A failed CloseConnections left none; the next operation tries again.
    std::lock_guard<std::mutex> lock(mMultiMutex);
    mMulti = curl_multi_init();
    if (mMulti == nullptr) {
      return kNetKitErrNoMemory;
    }
  }
  if (curl_multi_add_handle(mMulti, easy) != CURLM_OK) {
    return kNetKitErrNoMemory;
  }
  CURLcode result = CURLE_OK;
  bool aborted = false;
  for (;;) {
    if (mAbort.load()) {
      aborted = true;
      break;
    }
    int running = 0;
    if (curl_multi_perform(mMulti, &running) != CURLM_OK) {
      result = CURLE_OUT_OF_MEMORY;
      break;
    }
    bool done = false;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(mMulti, &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
        result = message->data.result;
        done = true;
      }
    }
    if (done || running == 0) {
      break;
    }
    // Wakes early on socket activity or curl_multi_wakeup from Abort. The short cap matters
    // where libcurl waits without telling which socket (an active FTP data connection).
    curl_multi_poll(mMulti, nullptr, 0, 100, nullptr);
  }
  // Removing an unfinished transfer ends it and drops its connection.
  curl_multi_remove_handle(mMulti, easy);
  if (aborted || (result == CURLE_ABORTED_BY_CALLBACK && mAbort.load())) {
    mAbort = false;
    return kNetKitErrInterrupted;
  }
  if (mCallbackFailed) {
    return kNetKitErrCallbackFailed;
  }
  if (mTransferError != 0) {
    return mTransferError;
  }
  long osErrno = 0;
  curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osErrno);
  return NetKitCurlError(result, osErrno, LastReply(), Errors());
}

void NetKitObject::CloseConnections() {
  CURLM* fresh = curl_multi_init();
  CURLM* old;
  {
    std::lock_guard<std::mutex> lock(mMultiMutex);
    old = mMulti;
    mMulti = fresh;
  }
  if (old != nullptr) {
    curl_multi_cleanup(old);
  }
}

void NetKitObject::FireEvent(int event, const NetKitEventParam* params, int count) {
  if (mCallback == nullptr) {
    return;
  }
  std::vector<const char*> data(static_cast<size_t>(count));
  std::vector<int> lengths(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    data[i] = params[i].data;
    lengths[i] = params[i].length;
  }
  try {
    mCallback(mContext, event, count, data.data(), lengths.data());
  } catch (...) {
    // An exception must not unwind through libcurl's C frames.
    mCallbackFailed = true;
  }
}

int NetKitObject::DebugCallback(CURL* /*easy*/, curl_infotype type, char* data, size_t size,
                                void* user) {
  auto* self = static_cast<NetKitObject*>(user);
  try {
    switch (type) {
      case CURLINFO_HEADER_IN:
        self->TakeLines(self->mInBuffer, data, size, true);
        break;
      case CURLINFO_HEADER_OUT:
        self->TakeLines(self->mOutBuffer, data, size, false);
        break;
      case CURLINFO_TEXT:
        if (NetKitTrace::Enabled()) {
          std::string line(data, size);
          while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
          self->TraceLine("*", line);
        }
        break;
      default:
        break;
    }
  } catch (...) {
    // Losing a trace line is better than unwinding through libcurl.
  }
  return 0;
}

int NetKitObject::ProgressCallback(void* user, curl_off_t dlTotal, curl_off_t dlNow,
                                   curl_off_t ulTotal, curl_off_t ulNow) {
  auto* self = static_cast<NetKitObject*>(user);
  if (self->mAbort.load() || self->mCallbackFailed || self->mTransferError != 0) {
    return 1;
  }
  const auto now = std::chrono::steady_clock::now();
  if (dlNow != self->mLastDownloaded || ulNow != self->mLastUploaded) {
    self->mLastDownloaded = dlNow;
    self->mLastUploaded = ulNow;
    self->mLastActivity = now;
  } else if (now - self->mLastActivity > self->mStallLimit) {
    self->FailTransfer(kNetKitErrInterrupted);
    return 1;
  }
  try {
    self->OnProgress(dlTotal, dlNow, ulTotal, ulNow);
  } catch (...) {
    self->mCallbackFailed = true;
  }
  return self->mCallbackFailed ? 1 : 0;
}

void NetKitObject::TakeLines(std::string& buffer, const char* data, size_t size, bool incoming) {
  buffer.append(data, size);
  size_t start = 0;
  for (size_t end = buffer.find('\n'); end != std::string::npos;
       end = buffer.find('\n', start)) {
    std::string line = buffer.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    if (incoming) {
      OnIncomingLine(line);
    } else {
      OnOutgoingLine(line);
    }
  }
  buffer.erase(0, start);
}

void NetKitObject::OnIncomingLine(const std::string& line) {
  TraceLine("<", line);
  if (line.compare(0, 5, "HTTP/") == 0) {
    mLastReply = line;
    return;
  }
  if (mKind != kNetKitFtp && mKind != kNetKitSmtp) {
    return;
  }
  // A reply may span lines "250-..." up to the final "250 ..." (or a bare "250").
  if (!mReplyBuilder.empty()) mReplyBuilder += '\n';
  mReplyBuilder += line;
  if (IsReplyCode(line) && (line.size() == 3 || line[3] == ' ')) {
    // The farewell of a session that libcurl ends after a refusal must not hide the refusal.
    if (!mQuitting) mLastReply.swap(mReplyBuilder);
    mReplyBuilder.clear();
    OnReply(std::atoi(line.substr(0, 3).c_str()));
  }
}

void NetKitObject::OnOutgoingLine(std::string line) {
  mQuitting = line.size() >= 4 && std::toupper(static_cast<unsigned char>(line[0])) == 'Q' &&
              std::toupper(static_cast<unsigned char>(line[1])) == 'U' &&
              std::toupper(static_cast<unsigned char>(line[2])) == 'I' &&
              std::toupper(static_cast<unsigned char>(line[3])) == 'T';
  // Masking also keeps the kind's authentication state, so it runs whether or not anyone traces.
  MaskCommand(line);
  if (!line.empty()) {
    TraceLine(">", line);
  }
}

void NetKitObject::TraceLine(const char* direction, std::string line) {
  if (!NetKitTrace::Enabled()) {
    return;
  }
  NetKitTrace::Scrub(line, mTraceSecrets);
  NetKitTrace::Write(std::string(TraceName()) + " " + direction + " " + line);
}
