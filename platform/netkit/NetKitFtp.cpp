/*
 * Runs FTP sessions through libcurl: log on, folder change, folder creation, upload and download
 * each build a fresh transfer from the current settings, with the whole folder path in its URL,
 * and hand it to Perform. A successful log on sets mLoggedOn, which the file transfers and folder
 * creation require, and mRemotePath carries the current folder from one transfer to the next.
 * During Perform, ReadCallback feeds an upload from mSourceFd and WriteCallback stores a download
 * through mOutput; both add to mBytes and fire the transfer event.
 */
#include "platform/netkit/NetKitFtp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/netkit/NetKitAddress.h"

namespace {

constexpr int kTextMode = 1;

struct SlistCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Appends the folders of a path to a URL path, each escaped and followed by "/". An absolute
// path starts with an escaped "/" that libcurl sends as "CWD /".
void AppendFolders(CURL* easy, const std::string& path, std::string& url) {
  if (!path.empty() && path[0] == '/') {
    url += "%2F/";
  }
  size_t start = 0;
  // For "/pub/my files" the text added is "%2F/pub/my%20files/". Empty parts are skipped, so
  // "a//b" and "a/b" give the same result and a trailing slash adds nothing.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) {
      char* escaped = curl_easy_escape(easy, path.data() + start, static_cast<int>(end - start));
      if (escaped != nullptr) {
        url += escaped;
        url += '/';
        curl_free(escaped);
      }
    }
    start = end + 1;
  }
}

}  // namespace

NetKitFtp::NetKitFtp(NetKitEventCallback callback, void* context)
    : NetKitObject(kNetKitFtp, callback, context) {}

const NetKitErrorFamily& NetKitFtp::Errors() const {
  static const NetKitErrorFamily kFamily = {kNetKitErrFtpProtocol,    kNetKitErrFtpCommunication,
                                            kNetKitErrInvalidServer,  kNetKitErrInvalidServer,
                                            kNetKitErrLocalFileRead,  kNetKitErrLocalFileWrite};
  return kFamily;
}

int NetKitFtp::OnSetText(int property, const std::string& value) {
  switch (property) {
    case kNetKitFtpLocalFile: mLocalFile = value; return kNetKitOk;
    case kNetKitFtpPassword:
      mPassword = value;
      mTraceSecrets = {mPassword};
      return kNetKitOk;
    case kNetKitFtpRemoteFile: mRemoteFile = value; return kNetKitOk;
    case kNetKitFtpRemoteHost: mHost = value; return kNetKitOk;
    case kNetKitFtpRemotePath: return ChangeFolder(value);
    case kNetKitFtpUser: mUser = value; return kNetKitOk;
    // A known property of the wrong type answers differently from an unknown number, so a new
    // integer property must be listed here as well as in OnSetInt.
    case kNetKitFtpPassive:
    case kNetKitFtpRemotePort:
    case kNetKitFtpTimeout:
    case kNetKitFtpTransferMode:
      return kNetKitErrInvalidArgument;
    default:
      return kNetKitErrNotSupported;
  }
}

int NetKitFtp::OnSetInt(int property, long long value) {
  switch (property) {
    case kNetKitFtpPassive: mPassive = value != 0; return kNetKitOk;
    case kNetKitFtpRemotePort:
      if (value < 1 || value > 65535) return kNetKitErrInvalidArgument;
      mPort = static_cast<long>(value);
      return kNetKitOk;
    case kNetKitFtpTimeout:
      // Values outside 1 to 86399 are stored as 0, the mark for the default; NewFtpTransfer then
      // waits 60 seconds for an active data connection.
      mTimeout = value > 0 && value < 86400 ? static_cast<int>(value) : 0;
      return kNetKitOk;
    case kNetKitFtpTransferMode:
      // Mode 0 is accepted and acts like 2, since only kTextMode turns on text transfer.
      if (value < 0 || value > 2) return kNetKitErrInvalidArgument;
      mTransferMode = static_cast<int>(value);
      return kNetKitOk;
    case kNetKitFtpLocalFile:
    case kNetKitFtpPassword:
    case kNetKitFtpRemoteFile:
    case kNetKitFtpRemoteHost:
    case kNetKitFtpRemotePath:
    case kNetKitFtpUser:
      return kNetKitErrInvalidArgument;
    default:
      return kNetKitErrNotSupported;
  }
}

int NetKitFtp::OnDo(int method, const std::vector<std::string>& args) {
  switch (method) {
    case kNetKitFtpLogon: return Logon();
    case kNetKitFtpLogoff: Logoff(); return kNetKitOk;
    case kNetKitFtpMakeDirectory:
      return args.size() == 1 ? MakeFolder(args[0]) : kNetKitErrInvalidArgument;
    case kNetKitFtpUpload: return Upload();
    case kNetKitFtpDownload: return Download();
    default: return kNetKitErrNotSupported;
  }
}

void NetKitFtp::MaskCommand(std::string& line) {
  if (line.compare(0, 5, "PASS ") == 0 || line.compare(0, 5, "ACCT ") == 0) {
    line = line.substr(0, 5) + "****";
  }
}

std::string NetKitFtp::JoinPath(const std::string& name) const {
  // With "/pub" as the current folder, "in" gives "/pub/in", "/tmp" replaces it and an empty name
  // keeps it. Nothing is folded: ".." gives "/pub/..", which is left to the server to resolve.
  if (name.empty()) return mRemotePath;
  if (name[0] == '/' || mRemotePath.empty()) return name;
  if (mRemotePath.back() == '/') return mRemotePath + name;
  return mRemotePath + "/" + name;
}

NetKitTransfer NetKitFtp::NewFtpTransfer(const std::string& folder, const std::string& file) {
  NetKitTransfer easy = NewTransfer(mTimeout, "ftp");
  if (!easy) {
    return easy;
  }
  CURL* e = easy.get();
  std::string url = "ftp://" + NetKitUrlHost(mHost) + ":" + std::to_string(mPort) + "/";
  // A file name with folders in it is relative to the current folder unless it is absolute.
  const size_t slash = file.rfind('/');
  const std::string fileFolder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
  const std::string leaf = slash == std::string::npos ? file : file.substr(slash + 1);
  // Folder "/pub" with file "in/a.txt" ends in "/%2F/pub/in/a.txt", while file "/tmp/a.txt"
  // ignores the folder. With an empty file the URL ends in a slash and so names just the folder.
  if (!fileFolder.empty() && fileFolder[0] == '/') {
    AppendFolders(e, fileFolder, url);
  } else {
    AppendFolders(e, folder, url);
    AppendFolders(e, fileFolder, url);
  }
  if (!leaf.empty()) {
    char* escaped = curl_easy_escape(e, leaf.data(), static_cast<int>(leaf.size()));
    if (escaped == nullptr) {
      return NetKitTransfer();
    }
    url += escaped;
    curl_free(escaped);
  }
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  // Folder names such as ".." go to the server as they are, not folded into the address.
  curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(e, CURLOPT_USERNAME, mUser.empty() ? "anonymous" : mUser.c_str());
  curl_easy_setopt(e, CURLOPT_PASSWORD, mPassword.c_str());
  if (!mPassive) {
    curl_easy_setopt(e, CURLOPT_FTPPORT, "-");
  }
  curl_easy_setopt(e, CURLOPT_ACCEPTTIMEOUT_MS, 1000L * (mTimeout > 0 ? mTimeout : 60));
  curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, mTransferMode == kTextMode ? 1L : 0L);
  return easy;
}

int NetKitFtp::Logon() {
  if (!NetKitIsValidHost(mHost)) {
    return kNetKitErrInvalidServer;
  }
  // A second log on starts a new session rather than failing on the open one.
  CloseConnections();
  // Cleared before the attempt, so a failed log on leaves the component logged off. The transfer
  // names mRemotePath, so a folder set beforehand is entered as part of logging on.
  mLoggedOn = false;
  ClearPendingAbort();
  NetKitTransfer easy = NewFtpTransfer(mRemotePath, "");
  if (!easy) {
    return kNetKitErrNoMemory;
  }
  curl_easy_setopt(easy.get(), CURLOPT_NOBODY, 1L);
  const int result = Perform(easy.get());
  mLoggedOn = result == kNetKitOk;
  return result;
}

void NetKitFtp::Logoff() {
  CloseConnections();
  mLoggedOn = false;
  // Forgetting the folder makes the next log on start in the server's own login folder unless a
  // new path is set first.
  mRemotePath.clear();
}

int NetKitFtp::ChangeFolder(const std::string& name) {
  if (NetKitHasLineBreak(name)) {
    return kNetKitErrInvalidArgument;
  }
  const std::string path = JoinPath(name);
  // Before log on the path is only recorded; whether the folder exists shows when Logon uses it.
  if (!mLoggedOn) {
    mRemotePath = path;
    return kNetKitOk;
  }
  // A transfer without a body only logs on where needed and changes into the folder.
  NetKitTransfer easy = NewFtpTransfer(path, "");
  if (!easy) {
    return kNetKitErrNoMemory;
  }
  curl_easy_setopt(easy.get(), CURLOPT_NOBODY, 1L);
  const int result = Perform(easy.get());
  if (result == kNetKitOk) {
    // Stored only after the server accepted it, so a failed change keeps the previous folder for
    // later transfers.
    mRemotePath = path;
  }
  return result;
}

int NetKitFtp::MakeFolder(const std::string& name) {
  if (!mLoggedOn) {
    return kNetKitErrNotConnected;
  }
  // The name goes into the MKD command unescaped, so a line break in it would split the command in
  // two.
  if (name.empty() || NetKitHasLineBreak(name)) {
    return kNetKitErrInvalidArgument;
  }
  NetKitTransfer easy = NewFtpTransfer(mRemotePath, "");
  // libcurl keeps only a pointer to this list, so it must live until Perform has returned.
  std::unique_ptr<curl_slist, SlistCleanup> commands(
      curl_slist_append(nullptr, ("MKD " + name).c_str()));
  if (!easy || !commands) {
    return kNetKitErrNoMemory;
  }
  curl_easy_setopt(easy.get(), CURLOPT_NOBODY, 1L);
  // Sent after libcurl changed into the current folder, so the folder is made there.
  curl_easy_setopt(easy.get(), CURLOPT_POSTQUOTE, commands.get());
  return Perform(easy.get());
}

int NetKitFtp::CheckTransfer() const {
  if (!mLoggedOn) {
    return kNetKitErrNotConnected;
  }
  if (mRemoteFile.empty()) {
    return kNetKitErrNoRemoteFile;
  }
  if (NetKitHasLineBreak(mRemoteFile)) {
    return kNetKitErrInvalidArgument;
  }
  return kNetKitOk;
}

int NetKitFtp::Upload() {
  // Relies on kNetKitOk being 0: any other number from CheckTransfer ends the upload before a file
  // or connection is touched.
  if (const int refused = CheckTransfer()) {
    return refused;
  }
  const int fd = open(mLocalFile.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info;
  // Only a regular file has a size that can be announced to libcurl up front; a folder or pipe is
  // refused here.
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (fd >= 0) close(fd);
    return kNetKitErrLocalFileRead;
  }
  mSourceFd = fd;
  mBytes = 0;
  // This stays the answer when no transfer can be built, and both outcomes then share the close
  // below.
  int result = kNetKitErrNoMemory;
  NetKitTransfer easy = NewFtpTransfer(mRemotePath, mRemoteFile);
  if (easy) {
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &NetKitFtp::ReadCallback);
    curl_easy_setopt(e, CURLOPT_READDATA, this);
    curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(info.st_size));
    result = Perform(e);
  }
  close(mSourceFd);
  mSourceFd = -1;
  return result;
}

int NetKitFtp::Download() {
  if (const int refused = CheckTransfer()) {
    return refused;
  }
  if (mLocalFile.empty()) {
    return kNetKitErrLocalFileOpen;
  }
  mBytes = 0;
  NetKitTransfer easy = NewFtpTransfer(mRemotePath, mRemoteFile);
  if (!easy) {
    return kNetKitErrNoMemory;
  }
  curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &NetKitFtp::WriteCallback);
  curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, this);
  int result = Perform(easy.get());
  if (result == kNetKitOk) {
    // An empty remote file never called the write callback.
    if (!mOutput.IsOpen() && !mOutput.Open(mLocalFile)) {
      result = kNetKitErrLocalFileOpen;
    } else if (!mOutput.Commit()) {
      result = kNetKitErrLocalFileWrite;
    }
  }
  // Runs after success and failure alike. WriteCallback opens the local file only when mOutput is
  // not open, so nothing may stay open for the next download.
  mOutput.Discard();
  return result;
}

void NetKitFtp::FireTransfer() {
  // The text must outlive FireEvent because the parameter only points into it. A count of 1500 is
  // passed as "1500" with length 4.
  const std::string bytes = std::to_string(mBytes);
  const NetKitEventParam params[] = {{bytes.c_str(), static_cast<int>(bytes.size())}};
  FireEvent(kNetKitFtpEventTransfer, params, 1);
}

size_t NetKitFtp::ReadCallback(char* buffer, size_t size, size_t count, void* user) {
  auto* self = static_cast<NetKitFtp*>(user);
  ssize_t n;
  do {
    n = read(self->mSourceFd, buffer, size * count);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    self->FailTransfer(kNetKitErrLocalFileRead);
    return CURL_READFUNC_ABORT;
  }
  // Zero bytes mean the end of the file; returning 0 tells libcurl the upload is complete, and no
  // event is fired.
  if (n > 0) {
    self->mBytes += n;
    // An exception must not travel through libcurl's C code, so it becomes a failure number and an
    // abort code.
    try {
      self->FireTransfer();
    } catch (...) {
      self->FailTransfer(kNetKitErrNoMemory);
      return CURL_READFUNC_ABORT;
    }
  }
  return static_cast<size_t>(n);
}

size_t NetKitFtp::WriteCallback(char* data, size_t size, size_t count, void* user) {
  auto* self = static_cast<NetKitFtp*>(user);
  const size_t total = size * count;
  // The file is opened with the first data, so a transfer refused by the server earlier does not
  // touch the local file.
  if (!self->mOutput.IsOpen() && !self->mOutput.Open(self->mLocalFile)) {
    self->FailTransfer(kNetKitErrLocalFileOpen);
    // Returning fewer bytes than were offered makes libcurl stop the transfer with a write error.
    return 0;
  }
  if (!self->mOutput.Write(data, total)) {
    self->FailTransfer(kNetKitErrLocalFileWrite);
    return 0;
  }
  self->mBytes += static_cast<long long>(total);
  try {
    self->FireTransfer();
  } catch (...) {
    self->FailTransfer(kNetKitErrNoMemory);
    return 0;
  }
  return total;
}
