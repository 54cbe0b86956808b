/*
 * Runs one HTTP request per Submit, shaped by the properties and items stored beforehand. Submit
 * turns that state into curl options and then calls Perform. During the transfer WriteCallback and
 * HeaderCallback hand the response out as events, and body bytes also go to mOutput when a local
 * file is set. That file is committed only after a successful transfer. Items stay queued after a
 * submit, so a second one sends them again until Reset clears them.
 */
#include "platform/netkit/NetKitWeb.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "platform/netkit/NetKitAddress.h"

namespace {

constexpr int kEncodingQuery = 0;
constexpr int kEncodingMultipart = 1;
constexpr int kEncodingUrlEncoded = 2;
constexpr long kDefaultProxyPort = 8080;
constexpr long kMaxRedirects = 5;

// These deleters let unique_ptr release curl's objects on each early return of Submit.
struct SlistCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MimeCleanup {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct UrlCleanup {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// A text that ends before the prefix does not match. The casts to unsigned char matter because
// tolower is undefined for negative char values.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  for (size_t i = 0; prefix[i] != 0; ++i) {
    if (i >= text.size() ||
        std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

// Blank text gives an empty string, which Submit uses to detect a missing address. HeaderCallback
// relies on it to drop the line ending of a header.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The password of a URL's user part, so that it can be masked in the trace.
std::string UrlPassword(const std::string& address) {
  std::unique_ptr<CURLU, UrlCleanup> url(curl_url());
  char* password = nullptr;
  // Guessing the scheme lets an address written without one be parsed too. With flags of 0 the
  // password comes back as it is spelled in the URL, still percent-encoded. No password, or an
  // address that does not parse, gives an empty string, which NetKitTrace::Scrub skips.
  if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), CURLU_GUESS_SCHEME) != CURLUE_OK ||
      curl_url_get(url.get(), CURLUPART_PASSWORD, &password, 0) != CURLUE_OK) {
    return std::string();
  }
  std::string result = password;
  // The string from curl_url_get belongs to the caller and must go back through curl_free once it
  // is copied.
  curl_free(password);
  return result;
}

}  // namespace

NetKitWeb::NetKitWeb(int kind, NetKitEventCallback callback, void* context)
    : NetKitObject(kind, callback, context) {
  // mEncoding has no initializer of its own and gets its first value here.
  Reset();
}

const NetKitErrorFamily& NetKitWeb::Errors() const {
  static const NetKitErrorFamily kFamily = {kNetKitErrHttpProtocol,  kNetKitErrHttpProtocol,
                                            kNetKitErrHttpAddress,   kNetKitErrUrlScheme,
                                            kNetKitErrLocalFileOpen, kNetKitErrLocalFileOpen};
  return kFamily;
}

bool NetKitWeb::IsAbortMethod(int method) const {
  return method == (Kind() == kNetKitWebUpload ? kNetKitWebUploadAbort : kNetKitWebFormAbort);
}

// Restores the properties to their defaults and also drops the queued items, the trace secrets and
// a pending abort. The per-request counters are left alone because Submit sets them itself.
void NetKitWeb::Reset() {
  mURL.clear();
  mLocalFile.clear();
  mProxyServer.clear();
  mProxyUser.clear();
  mProxyPassword.clear();
  mProxyPort = kDefaultProxyPort;
  mProxyAuthScheme = 0;
  // Plain HTTP starts out as a GET with a query, the other kinds as a URL-encoded POST. For the
  // upload kind the value has no effect, since Submit builds a multipart body for it regardless.
  mEncoding = Kind() == kNetKitHttp ? kEncodingQuery : kEncodingUrlEncoded;
  mTimeout = 60;
  mItems.clear();
  mTraceSecrets.clear();
  ClearPendingAbort();
}

int NetKitWeb::OnSetText(int property, const std::string& value) {
  switch (property) {
    case kNetKitWebLocalFile: mLocalFile = value; return kNetKitOk;
    case kNetKitWebProxyPassword: mProxyPassword = value; return kNetKitOk;
    case kNetKitWebProxyServer: mProxyServer = value; return kNetKitOk;
    case kNetKitWebProxyUser: mProxyUser = value; return kNetKitOk;
    case kNetKitWebURL: mURL = value; return kNetKitOk;
    // A numeric property given as text is an invalid argument, whereas an unknown property is not
    // supported. OnSetInt makes the same distinction the other way round.
    case kNetKitWebProxyAuthScheme:
    case kNetKitWebFormEncoding:
    case kNetKitWebProxyPort:
    case kNetKitWebTimeout:
      return kNetKitErrInvalidArgument;
    default:
      return kNetKitErrNotSupported;
  }
}

int NetKitWeb::OnSetInt(int property, long long value) {
  switch (property) {
    case kNetKitWebProxyAuthScheme:
      // Submit uses this value as an index into its three-entry kSchemes table, so the range and
      // the table must change together.
      if (value < 0 || value > 2) return kNetKitErrInvalidArgument;
      mProxyAuthScheme = static_cast<int>(value);
      return kNetKitOk;
    case kNetKitWebFormEncoding:
      if (Kind() == kNetKitWebUpload) return kNetKitErrNotSupported;
      if (value < kEncodingQuery || value > kEncodingUrlEncoded) return kNetKitErrInvalidArgument;
      mEncoding = static_cast<int>(value);
      return kNetKitOk;
    case kNetKitWebProxyPort:
      if (value < 1 || value > 65535) return kNetKitErrInvalidArgument;
      mProxyPort = static_cast<long>(value);
      return kNetKitOk;
    case kNetKitWebTimeout:
      // A value outside 1 to 86399 is stored as 0 instead of being refused: 86399 is kept, 86400
      // and -5 become 0.
      mTimeout = value > 0 && value < 86400 ? static_cast<int>(value) : 0;
      return kNetKitOk;
    case kNetKitWebLocalFile:
    case kNetKitWebProxyPassword:
    case kNetKitWebProxyServer:
    case kNetKitWebProxyUser:
    case kNetKitWebURL:
      return kNetKitErrInvalidArgument;
    default:
      return kNetKitErrNotSupported;
  }
}

int NetKitWeb::OnDo(int method, const std::vector<std::string>& args) {
  if (Kind() == kNetKitWebUpload) {
    switch (method) {
      case kNetKitWebUploadAddFile: return AddItem(args, true);
      case kNetKitWebUploadAddVar: return AddItem(args, false);
      case kNetKitWebUploadReset: Reset(); return kNetKitOk;
      case kNetKitWebUploadUpload: return Submit();
      default: return kNetKitErrNotSupported;
    }
  }
  switch (method) {
    case kNetKitWebFormAddVar: return AddItem(args, false);
    case kNetKitWebFormReset: Reset(); return kNetKitOk;
    case kNetKitWebFormSubmit: return Submit();
    default: return kNetKitErrNotSupported;
  }
}

// Expects exactly a name and a value, or a name and a path for a file. The name must not be empty,
// but a field's value may be. Items keep the order in which they were added, and a repeated name
// is kept as a further item.
int NetKitWeb::AddItem(const std::vector<std::string>& args, bool file) {
  if (args.size() != 2 || args[0].empty()) {
    return kNetKitErrInvalidArgument;
  }
  if (file) {
    // A file that cannot be read is reported when it is added, not halfway through the upload.
    struct stat info;
    if (stat(args[1].c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        access(args[1].c_str(), R_OK) != 0) {
      return kNetKitErrLocalFileOpen;
    }
  }
  // Only the path is stored. The file can still vanish before the upload, which is why Submit
  // checks for an open error again.
  mItems.push_back(Item{file, args[0], args[1]});
  return kNetKitOk;
}

// Joins the items as name=value pairs in the order they were added. For example a with "1 2" and b
// with "x&y" give "a=1%202&b=x%26y". File items do not get here, because only the upload kind can
// add them and it sends multipart.
std::string NetKitWeb::UrlEncodedFields(CURL* easy) const {
  std::string out;
  for (const Item& item : mItems) {
    char* name = curl_easy_escape(easy, item.name.data(), static_cast<int>(item.name.size()));
    // For an empty value the length is 0, which makes curl measure the string itself; the result
    // is empty and the pair becomes "name=".
    char* value = curl_easy_escape(easy, item.value.data(), static_cast<int>(item.value.size()));
    if (name != nullptr && value != nullptr) {
      if (!out.empty()) out += '&';
      out += name;
      out += '=';
      out += value;
    }
    curl_free(name);
    curl_free(value);
  }
  return out;
}

// The whole header value is replaced, because Basic credentials are base64-encoded and a search
// for the plain password would not find them.
void NetKitWeb::MaskCommand(std::string& line) {
  if (StartsWithNoCase(line, "Authorization:")) {
    line = "Authorization: ****";
  } else if (StartsWithNoCase(line, "Proxy-Authorization:")) {
    line = "Proxy-Authorization: ****";
  }
}

int NetKitWeb::Submit() {
  if (Trim(mURL).empty() || NetKitHasLineBreak(mURL)) {
    return kNetKitErrHttpAddress;
  }
  // Built anew for each request, since the address and the proxy password may have changed since
  // the last one.
  mTraceSecrets = {mProxyPassword, UrlPassword(mURL)};
  // Declared before the transfer, so that the transfer is cleaned up first.
  std::unique_ptr<curl_mime, MimeCleanup> mime;
  // A header name with nothing after the colon tells curl to leave that header out.
  std::unique_ptr<curl_slist, SlistCleanup> headers(curl_slist_append(nullptr, "Expect:"));
  NetKitTransfer easy = NewTransfer(mTimeout, "http,https");
  if (!easy || !headers) {
    return kNetKitErrNoMemory;
  }
  CURL* e = easy.get();
  const bool upload = Kind() == kNetKitWebUpload;
  std::string url = mURL;
  if (upload || mEncoding == kEncodingMultipart) {
    mime.reset(curl_mime_init(e));
    if (!mime) return kNetKitErrNoMemory;
    for (const Item& item : mItems) {
      curl_mimepart* part = curl_mime_addpart(mime.get());
      if (part == nullptr || curl_mime_name(part, item.name.c_str()) != CURLE_OK) {
        return kNetKitErrNoMemory;
      }
      // curl_mime_data copies the value with its explicit length, so zero bytes survive. A file is
      // named here but its contents are read during the transfer.
      const CURLcode added =
          item.file ? curl_mime_filedata(part, item.value.c_str())
                    : curl_mime_data(part, item.value.data(), item.value.size());
      if (added != CURLE_OK) {
        return item.file ? kNetKitErrLocalFileOpen : kNetKitErrNoMemory;
      }
    }
    curl_easy_setopt(e, CURLOPT_MIMEPOST, mime.get());
  } else if (mEncoding == kEncodingUrlEncoded) {
    const std::string body = UrlEncodedFields(e);
    // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once. The copy
    // is needed because body ends with this block, before Perform runs.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
  } else {
    const std::string query = UrlEncodedFields(e);
    if (!query.empty()) {
      // An address that already has a query is extended: "/list?a=1" with the field b=2 becomes
      // "/list?a=1&b=2", while "/list" becomes "/list?b=2".
      url += (url.find('?') == std::string::npos ? "?" : "&") + query;
    }
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  // Without the expectation header a server that never answers "100 Continue" costs no delay.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(e, CURLOPT_USERAGENT, "QuarrixNetKit/1.0");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Redirect targets are limited separately from the first address, so a server cannot send the
  // request on to another protocol.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // An error page is not the answer the caller asked for: it neither reaches the events nor
  // the file.
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &NetKitWeb::WriteCallback);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &NetKitWeb::HeaderCallback);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
  if (!mProxyServer.empty()) {
    static const unsigned long kSchemes[] = {CURLAUTH_BASIC, CURLAUTH_DIGEST, CURLAUTH_ANY};
    curl_easy_setopt(e, CURLOPT_PROXY, mProxyServer.c_str());
    curl_easy_setopt(e, CURLOPT_PROXYPORT, mProxyPort);
    curl_easy_setopt(e, CURLOPT_PROXYAUTH, kSchemes[mProxyAuthScheme]);
    if (!mProxyUser.empty()) {
      curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, mProxyUser.c_str());
      curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, mProxyPassword.c_str());
    }
  }
  // The same object can submit repeatedly, so both counters start over. -1 differs from every real
  // percentage, so 0 percent is reported as well.
  mReceived = 0;
  mPercent = -1;
  int result = Perform(e);
  if (result == kNetKitOk && !mLocalFile.empty()) {
    // An empty response body never called the write callback.
    if (!mOutput.IsOpen() && !mOutput.Open(mLocalFile)) {
      result = kNetKitErrLocalFileOpen;
    } else if (!mOutput.Commit()) {
      result = kNetKitErrLocalFileOpen;
    }
  }
  // Runs after failures too, so that an output opened by WriteCallback does not linger into the
  // next request, where the IsOpen test would keep using it.
  mOutput.Discard();
  return result;
}

void NetKitWeb::OnProgress(curl_off_t /*dlTotal*/, curl_off_t /*dlNow*/, curl_off_t ulTotal,
                           curl_off_t ulNow) {
  // A total of 0 gives nothing to measure against, and the test also keeps the division below from
  // dividing by zero.
  if (Kind() != kNetKitWebUpload || ulTotal <= 0) {
    return;
  }
  // The division rounds down, so 199 of 200 bytes is 99 and 100 appears only once everything is
  // sent. Repeated values are dropped below, which limits the events to changes of the percentage.
  const int percent = ulNow >= ulTotal ? 100 : static_cast<int>(ulNow * 100 / ulTotal);
  if (percent == mPercent) {
    return;
  }
  mPercent = percent;
  const std::string text = std::to_string(percent);
  const NetKitEventParam params[] = {{text.c_str(), static_cast<int>(text.size())}};
  FireEvent(kNetKitWebEventUploadProgress, params, 1);
}

// curl ends the transfer when the returned count differs from what it passed in. Each failure
// therefore gives FailTransfer the error to report and then returns 0.
size_t NetKitWeb::WriteCallback(char* data, size_t size, size_t count, void* user) {
  auto* self = static_cast<NetKitWeb*>(user);
  const size_t total = size * count;
  if (!self->mLocalFile.empty()) {
    // The file is opened with the first bytes of the body, so a request that fails earlier does
    // not touch it.
    if (!self->mOutput.IsOpen() && !self->mOutput.Open(self->mLocalFile)) {
      self->FailTransfer(kNetKitErrLocalFileOpen);
      return 0;
    }
    if (!self->mOutput.Write(data, total)) {
      self->FailTransfer(kNetKitErrLocalFileOpen);
      return 0;
    }
  }
  // The event carries the running total including this chunk: chunks of 100 and 50 bytes report
  // 100 and then 150.
  self->mReceived += static_cast<long long>(total);
  try {
    const std::string bytes = std::to_string(self->mReceived);
    const std::string length = std::to_string(total);
    const NetKitEventParam params[] = {{bytes.c_str(), static_cast<int>(bytes.size())},
                                       {data, static_cast<int>(total)},
                                       {length.c_str(), static_cast<int>(length.size())}};
    self->FireEvent(kNetKitWebEventTransfer, params, 3);
  } catch (...) {
    // An exception must not travel through curl's C code, so it is turned into a failed transfer
    // here.
    self->FailTransfer(kNetKitErrNoMemory);
    return 0;
  }
  return total;
}

size_t NetKitWeb::HeaderCallback(char* data, size_t size, size_t count, void* user) {
  auto* self = static_cast<NetKitWeb*>(user);
  const size_t total = size * count;
  try {
    const std::string line(data, total);
    const size_t colon = line.find(':');
    // Skips the blank line that ends the headers, folded continuation lines, and status lines,
    // whose reason text might contain a colon. Splitting at the first colon leaves later ones in
    // the value, as in a time of day. With redirects, the headers of each response in the chain
    // pass through here.
    if (colon != std::string::npos && colon > 0 && line[0] != ' ' && line[0] != '\t' &&
        line.compare(0, 5, "HTTP/") != 0) {
      const std::string name = line.substr(0, colon);
      const std::string value = Trim(line.substr(colon + 1));
      const NetKitEventParam params[] = {{name.c_str(), static_cast<int>(name.size())},
                                         {value.c_str(), static_cast<int>(value.size())}};
      self->FireEvent(kNetKitWebEventHeader, params, 2);
    }
  } catch (...) {
    self->FailTransfer(kNetKitErrNoMemory);
    return 0;
  }
  // Skipped lines also count as consumed, since a smaller number would end the transfer.
  return total;
}
