/*
 * Loads one rule file and prepares it for comparison. Read opens the file, checks its size and
 * kind, parses it if asked, and fills a local result that reaches the caller only on success.
 * Device and inode come from the same descriptor as the bytes, so SameFileAs speaks of the file
 * that was really read.
 */
#include "platform/profilelib/CQMRuleText.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cqm {
namespace {

// The PDF library reads no larger rule file either.
constexpr off_t kMaxRuleFileBytes = 1 << 20;

// Closes the file on each return path of Read; a copy would close the same descriptor twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : mFd(fd) {}
  ~Descriptor() {
    if (mFd >= 0) close(mFd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return mFd; }

 private:
  int mFd;
};

bool ReadAll(int fd, off_t size, std::string& bytes) {
  bytes.assign(static_cast<size_t>(size), '\0');
  size_t done = 0;
  // read may deliver fewer bytes than asked, so the loop goes on until size bytes are in or the
  // file ends. Bytes appended after fstat are left out, which keeps the size limit valid.
  while (done < bytes.size()) {
    const ssize_t n = read(fd, &bytes[done], bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;  // the file shrank while it was read
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return true;
}

}  // namespace

CQM_Result CQMRuleText::Read(int folder, const std::string& name, const std::string& path, bool followLinks, bool parse,
                             CQMRuleText& text, std::string& error) {
  // O_NONBLOCK lets the open of a FIFO return at once, so that the S_ISREG check below can refuse
  // it.
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  if (!followLinks) flags |= O_NOFOLLOW;
  Descriptor fd(openat(folder, name.c_str(), flags));
  if (fd.Get() < 0) {
    error = path + ": the file cannot be read (" + std::strerror(errno) + ")";
    return CQM_ERR_FILE_NOT_FOUND;
  }
  struct stat st {};
  if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path + ": not a file";
    return CQM_ERR_FILE_NOT_FOUND;
  }
  if (st.st_size > kMaxRuleFileBytes) {
    error = path + ": not a PDF profile or action list";
    return CQM_ERR_PROFILE_INVALID;
  }
  CQMRuleText result;
  if (!ReadAll(fd.Get(), st.st_size, result.mBytes)) {
    error = path + ": the file cannot be read (" + std::strerror(errno) + ")";
    return CQM_ERR_FILE_NOT_FOUND;
  }
  if (!cql::CQLRuleFile::SniffKind(result.mBytes, result.mKind)) {
    error = path + ": not a PDF profile or action list";
    return CQM_ERR_PROFILE_INVALID;
  }
  if (parse) {
    const CQM_Result r = cql::CQLRuleFile::Parse(result.mBytes, path, result.mRules, error);
    if (r != CQM_OK) return r;
  }
  result.mPath = path;
  result.mNormalised = Normalise(result.mBytes);
  result.mDevice = st.st_dev;
  result.mInode = st.st_ino;
  result.mModified = st.st_mtim.tv_sec;
  text = std::move(result);
  return CQM_OK;
}

std::string CQMRuleText::Normalise(const std::string& bytes) {
  const size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  std::string result;
  size_t pos = start;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    size_t b = pos, e = end;
    while (b < e && std::isspace(static_cast<unsigned char>(bytes[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(bytes[e - 1]))) --e;
    // Tested after trimming, so an indented comment goes too, while a # later in a line stays. "
    // a b \r\n\n  # x\nc" gives "a b\nc\n": the last line gets a line end even if the file has
    // none.
    if (b < e && bytes[b] != '#') {
      result.append(bytes, b, e - b);
      result += '\n';
    }
    pos = end + 1;
  }
  return result;
}

}  // namespace cqm
