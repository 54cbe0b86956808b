/*
 * Sends one mail message over SMTP through libcurl. The setters only store values; Send checks
 * them, builds the envelope and the message head, opens the optional body file and runs the
 * transfer. Meanwhile libcurl pulls the message through ReadCallback, which delivers the head
 * first and then the file by way of ReadBody, and reports the running byte count as an event.
 * MaskCommand and OnReply share a flag that hides the lines of a log-on dialogue from the trace.
 */
#include "platform/netkit/NetKitSmtp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/netkit/NetKitAddress.h"
#include "platform/netkit/NetKitMailbox.h"

namespace {

constexpr long kDefaultPort = 25;
constexpr long kImplicitTlsPort = 465;
constexpr int kTimeout = 60;

// Shared by the whole process and atomic, so that components on different threads draw different
// numbers.
std::atomic<unsigned> gMessageSerial{0};

struct SlistCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// A header value on one line: a line break in a subject or name must not start a header of its
// own.
std::string OneLine(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

// The day and month names come from fixed tables because a header date must be English whatever
// the locale. The zone is worked out in minutes with its sign split off: an offset of -12600
// seconds gives -210, then '-' and 210, printed as -0330.
std::string DateValue() {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  long offset = local.tm_gmtoff / 60;
  const char sign = offset < 0 ? '-' : '+';
  offset = std::labs(offset);
  char text[64];
  std::snprintf(text, sizeof text, "%s, %d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                kDays[local.tm_wday % 7], local.tm_mday, kMonths[local.tm_mon % 12],
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, sign,
                offset / 60, offset % 60);
  return text;
}

// Time and process id alone would repeat for two messages sent within one second; the serial
// number keeps them apart.
std::string MessageId(const std::string& senderAddress) {
  const size_t at = senderAddress.rfind('@');
  std::string domain = at == std::string::npos ? "" : senderAddress.substr(at + 1);
  if (!NetKitIsValidHost(domain)) domain = "localhost";
  char text[96];
  std::snprintf(text, sizeof text, "<%llx.%lx.%x@", static_cast<unsigned long long>(time(nullptr)),
                static_cast<long>(getpid()), gMessageSerial.fetch_add(1));
  return text + domain + ">";
}

// The name this host greets with; "localhost" when the system's name is not a plain host name.
std::string GreetingName() {
  char name[256] = {};
  // The buffer starts zeroed and its last byte is not offered to gethostname, so even a truncated
  // name is terminated. A name with a colon is refused as well.
  if (gethostname(name, sizeof name - 1) != 0 || !NetKitIsValidHost(name) ||
      std::string(name).find(':') != std::string::npos) {
    return "localhost";
  }
  return name;
}

// A header line needs a name of visible ASCII characters before its first colon: "Subject: x"
// qualifies, while "Hello there: x" fails at the blank.
bool IsHeaderLine(const std::string& line) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c <= 0x20 || c >= 0x7f) return false;
  }
  return true;
}

// The extra header block: its header lines join the message's head; an empty line or the first
// line that is no header ends the head, and the rest of the block begins the body. A block that
// ends its headers with a preamble text (as a multipart message has) thus still yields a valid
// message.
void AppendHeaderBlock(const std::string& block, std::string& head, std::string& body) {
  bool inHead = true;
  size_t start = 0;
  while (start < block.size()) {
    // The last line may lack its line break; it then ends at the end of the block. Whichever way a
    // line ended, it is written out with CR LF.
    size_t end = block.find('\n', start);
    const size_t next = end == std::string::npos ? block.size() : end + 1;
    if (end == std::string::npos) end = block.size();
    std::string line = block.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = next;
    if (inHead) {
      const bool continuation = !line.empty() && (line[0] == ' ' || line[0] == '\t');
      if (!line.empty() && (continuation || IsHeaderLine(line))) {
        head += line + "\r\n";
        continue;
      }
      inHead = false;
      // The empty line is dropped because Send writes the separator between head and body itself.
      // A line that is no header falls through and becomes the first body line.
      if (line.empty()) continue;
    }
    body += line + "\r\n";
  }
}

}  // namespace

NetKitSmtp::NetKitSmtp(NetKitEventCallback callback, void* context)
    : NetKitObject(kNetKitSmtp, callback, context) {}

const NetKitErrorFamily& NetKitSmtp::Errors() const {
  static const NetKitErrorFamily kFamily = {kNetKitErrSmtpProtocol,  kNetKitErrSmtpCommunication,
                                            kNetKitErrInvalidServer, kNetKitErrInvalidServer,
                                            kNetKitErrLocalFileOpen, kNetKitErrLocalFileOpen};
  return kFamily;
}

int NetKitSmtp::OnSetText(int property, const std::string& value) {
  switch (property) {
    case kNetKitSmtpMessageFile: mMessageFile = value; return kNetKitOk;
    case kNetKitSmtpFrom: mFrom = value; return kNetKitOk;
    case kNetKitSmtpMailServer: mServer = value; return kNetKitOk;
    case kNetKitSmtpOtherHeaders: mOtherHeaders = value; return kNetKitOk;
    case kNetKitSmtpPassword:
      mPassword = value;
      // The trace filter has to follow the password, or lines traced later would be scrubbed of
      // the old one only.
      mTraceSecrets = {mPassword};
      return kNetKitOk;
    case kNetKitSmtpSendTo: mSendTo = value; return kNetKitOk;
    case kNetKitSmtpSubject: mSubject = value; return kNetKitOk;
    case kNetKitSmtpUser: mUser = value; return kNetKitOk;
    case kNetKitSmtpMailPort: return kNetKitErrInvalidArgument;
    default: return kNetKitErrNotSupported;
  }
}

int NetKitSmtp::OnSetInt(int property, long long value) {
  switch (property) {
    case kNetKitSmtpMailPort:
      if (value < 1 || value > 65535) return kNetKitErrInvalidArgument;
      mPort = static_cast<long>(value);
      return kNetKitOk;
    // These properties exist but take text, so a number is a wrong argument rather than an unknown
    // property.
    case kNetKitSmtpMessageFile:
    case kNetKitSmtpFrom:
    case kNetKitSmtpMailServer:
    case kNetKitSmtpOtherHeaders:
    case kNetKitSmtpPassword:
    case kNetKitSmtpSendTo:
    case kNetKitSmtpSubject:
    case kNetKitSmtpUser:
      return kNetKitErrInvalidArgument;
    default:
      return kNetKitErrNotSupported;
  }
}

int NetKitSmtp::OnDo(int method, const std::vector<std::string>& /*args*/) {
  switch (method) {
    case kNetKitSmtpReset: Reset(); return kNetKitOk;
    case kNetKitSmtpSend: return Send();
    case kNetKitSmtpDisconnect: CloseConnections(); return kNetKitOk;
    default: return kNetKitErrNotSupported;
  }
}

void NetKitSmtp::Reset() {
  mServer.clear();
  mPort = kDefaultPort;
  mFrom.clear();
  mSendTo.clear();
  mSubject.clear();
  mOtherHeaders.clear();
  mMessageFile.clear();
  mUser.clear();
  mPassword.clear();
  mTraceSecrets.clear();
  // An abort requested while nothing was running stays pending and would make the next Perform
  // return as interrupted.
  ClearPendingAbort();
}

// Hides credentials in two stages. "AUTH PLAIN abc" becomes "AUTH PLAIN ****", and "AUTH LOGIN"
// stays as it is; each following line is replaced entirely until OnReply sees a code other than
// 334.
void NetKitSmtp::MaskCommand(std::string& line) {
  std::string verb = line.substr(0, 5);
  for (char& c : verb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (verb == "AUTH ") {
    // Keep the mechanism; an initial response after it carries the credentials.
    mInAuthentication = true;
    const size_t blank = line.find(' ', 5);
    if (blank != std::string::npos) line = line.substr(0, blank) + " ****";
  } else if (mInAuthentication) {
    line = "****";
  }
}

void NetKitSmtp::OnReply(int code) {
  // Code 334 asks the client for more log-on data, so the next outgoing line is still secret;
  // another code ends the dialogue.
  if (code != 334) mInAuthentication = false;
}

// Checks run from the cheapest on, and nothing is sent until they have passed. One malformed
// recipient refuses the whole message instead of being skipped.
int NetKitSmtp::Send() {
  if (mServer.empty()) return kNetKitErrNoMailServer;
  if (!NetKitIsValidHost(mServer)) return kNetKitErrInvalidServer;
  NetKitMailbox from;
  if (!NetKitMailbox::Parse(mFrom, from)) return kNetKitErrNoSender;
  std::vector<NetKitMailbox> recipients;
  for (const std::string& item : NetKitMailbox::SplitList(mSendTo)) {
    NetKitMailbox mailbox;
    if (!NetKitMailbox::Parse(item, mailbox)) return kNetKitErrNoRecipient;
    recipients.push_back(mailbox);
  }
  if (recipients.empty()) return kNetKitErrNoRecipient;

  std::unique_ptr<curl_slist, SlistCleanup> envelope;
  std::string to;
  for (const NetKitMailbox& mailbox : recipients) {
    curl_slist* list = curl_slist_append(envelope.get(), ("<" + mailbox.address + ">").c_str());
    if (list == nullptr) return kNetKitErrNoMemory;
    // The append normally returns the same list head that the pointer already owns, so a reset
    // without the release would free the list still in use. On failure the pointer keeps the old
    // list and frees it on return.
    envelope.release();
    envelope.reset(list);
    to += (to.empty() ? "" : ", ") + mailbox.HeaderForm();
  }

  // Parse has already refused line breaks in the sender and recipients, so only the subject needs
  // OneLine.
  mHead = "Date: " + DateValue() + "\r\nFrom: " + from.HeaderForm() + "\r\nTo: " + to +
          "\r\nSubject: " + OneLine(mSubject) + "\r\nMessage-ID: " + MessageId(from.address) +
          "\r\n";
  std::string preamble;
  AppendHeaderBlock(mOtherHeaders, mHead, preamble);
  // The empty line ends the head. Text left over from the extra headers goes out with it, ahead of
  // the file.
  mHead += "\r\n" + preamble;
  mHeadSent = 0;
  mLastByte = '\n';
  mBytes = 0;
  // A session that broke off during log-on may have left the flag set, which would mask this
  // session's first commands.
  mInAuthentication = false;

  if (!mMessageFile.empty()) {
    mBodyFd = open(mMessageFile.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    // A directory can be opened for reading too, so the type is checked on the open descriptor.
    if (mBodyFd >= 0 && (fstat(mBodyFd, &info) != 0 || !S_ISREG(info.st_mode))) {
      close(mBodyFd);
      mBodyFd = -1;
    }
    if (mBodyFd < 0) return kNetKitErrLocalFileOpen;
  }
  // This result stands when no transfer handle can be had; the body file is closed below in either
  // case.
  int result = kNetKitErrNoMemory;
  NetKitTransfer easy = NewTransfer(kTimeout, "smtp,smtps");
  if (easy) {
    CURL* e = easy.get();
    const std::string scheme = mPort == kImplicitTlsPort ? "smtps://" : "smtp://";
    // libcurl takes the path of an SMTP address as the name to greet the server with.
    const std::string url = scheme + NetKitUrlHost(mServer) + ":" + std::to_string(mPort) + "/" +
                            GreetingName();
    const std::string sender = "<" + from.address + ">";
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    // STARTTLS whenever the server offers it; a server without it still gets the mail.
    curl_easy_setopt(e, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    if (!mUser.empty()) {
      curl_easy_setopt(e, CURLOPT_USERNAME, mUser.c_str());
      curl_easy_setopt(e, CURLOPT_PASSWORD, mPassword.c_str());
    }
    curl_easy_setopt(e, CURLOPT_MAIL_FROM, sender.c_str());
    // libcurl does not copy this list, so the envelope must outlive the transfer.
    curl_easy_setopt(e, CURLOPT_MAIL_RCPT, envelope.get());
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &NetKitSmtp::ReadCallback);
    curl_easy_setopt(e, CURLOPT_READDATA, this);
    // One session per message: the connection ends with QUIT after the send.
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    result = Perform(e);
  }
  if (mBodyFd >= 0) {
    close(mBodyFd);
    mBodyFd = -1;
  }
  mHead.clear();
  return result;
}

// Head and file are not mixed in one call: a call that finishes the head returns just that, and
// the next one starts on the file. Returning 0 tells libcurl that the message is complete.
size_t NetKitSmtp::ReadCallback(char* buffer, size_t size, size_t count, void* user) {
  auto* self = static_cast<NetKitSmtp*>(user);
  const size_t capacity = size * count;
  size_t n = 0;
  if (self->mHeadSent < self->mHead.size()) {
    n = std::min(capacity, self->mHead.size() - self->mHeadSent);
    self->mHead.copy(buffer, n, self->mHeadSent);
    self->mHeadSent += n;
    self->mLastByte = buffer[n - 1];
  } else if (self->mBodyFd >= 0) {
    n = self->ReadBody(buffer, capacity);
    // The abort value is no length and must not reach the byte count.
    if (n == CURL_READFUNC_ABORT) {
      return n;
    }
  }
  if (n > 0) {
    self->mBytes += static_cast<long long>(n);
    try {
      const std::string bytes = std::to_string(self->mBytes);
      const NetKitEventParam params[] = {{bytes.c_str(), static_cast<int>(bytes.size())}};
      self->FireEvent(kNetKitSmtpEventTransfer, params, 1);
    } catch (...) {
      // Recording the error first makes Perform return this number instead of one derived from
      // libcurl's abort code.
      self->FailTransfer(kNetKitErrNoMemory);
      return CURL_READFUNC_ABORT;
    }
  }
  return n;
}

size_t NetKitSmtp::ReadBody(char* buffer, size_t capacity) {
  // SMTP lines end in CR LF; a bare LF in the file is sent as CR LF. Reading half the room
  // leaves space for every byte to gain a CR.
  if (capacity < 2) {
    FailTransfer(kNetKitErrNoMemory);
    return CURL_READFUNC_ABORT;
  }
  const size_t want = capacity / 2;
  // The raw bytes sit at the end of the buffer and are expanded towards its front. With a capacity
  // of 9, four bytes are read to offset 5; even four bare LFs fill only offsets 0 to 7, and no
  // unread byte is overwritten on the way.
  char* raw = buffer + capacity - want;
  ssize_t got;
  do {
    got = read(mBodyFd, raw, want);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    FailTransfer(kNetKitErrLocalFileOpen);
    return CURL_READFUNC_ABORT;
  }
  size_t n = 0;
  for (ssize_t i = 0; i < got; ++i) {
    const char c = raw[i];
    // The last byte is remembered across calls, so a CR LF pair split between two reads does not
    // gain a second CR.
    if (c == '\n' && mLastByte != '\r') buffer[n++] = '\r';
    buffer[n++] = c;
    mLastByte = c;
  }
  return n;
}
