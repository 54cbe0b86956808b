/*
 * Pairs each path recorded for a job with the parent folder it was written under and copies
 * permission bits down that path. Grant first compares the two paths as text, then walks from the
 * parent one component at a time through open descriptors, so checks and mode changes act on the
 * same object. Failures end that path's walk silently, and the other paths are still handled.
 */
#include "processing/interface/GQXLPOutputModes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "common/job/GQXCJobStatusInfo.h"

namespace {

std::string Native(const GPathName& path) {
  const GBuffer bytes = path.GetLongNativePath().ToUTF8();
  // An empty buffer becomes an empty string without its CStr() being used.
  return std::string(bytes.Length() == 0 ? "" : bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

class Fd {
 public:
  explicit Fd(int fd) : mFd(fd) {}
  ~Fd() {
    if (mFd >= 0) ::close(mFd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return mFd; }

 private:
  int mFd;
};

void Grant(const GPathName& file, const GPathName& root) {
  if (file.IsEmpty() || root.IsEmpty()) return;
  std::string rootPath = Native(root);
  while (rootPath.size() > 1 && rootPath.back() == '/') rootPath.pop_back();
  const std::string filePath = Native(file);
  // The slash test stops sibling matches: with root /hot/out, /hot/out/a/b.pdf passes and yields a
  // and b.pdf, while /hot/outer/b.pdf is refused.
  if (filePath.size() <= rootPath.size() + 1 || filePath.compare(0, rootPath.size(), rootPath) != 0 ||
      filePath[rootPath.size()] != '/')
    return;
  std::vector<std::string> parts;
  for (size_t start = rootPath.size() + 1; start <= filePath.size();) {
    size_t end = filePath.find('/', start);
    if (end == std::string::npos) end = filePath.size();
    const std::string part = filePath.substr(start, end - start);
    if (part == "." || part == "..") return;
    if (!part.empty()) parts.push_back(part);
    start = end + 1;
  }
  if (parts.empty()) return;

  Fd top(::open(rootPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat status {};
  if (top.Get() < 0 || ::fstat(top.Get(), &status) != 0) return;
  const mode_t folderMode = status.st_mode & 0777;
  const uid_t self = ::geteuid();
  // Each descriptor must stay open while the next openat resolves against it.
  std::vector<std::unique_ptr<Fd>> chain;
  int current = top.Get();
  mode_t currentMode = folderMode;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    chain.emplace_back(new Fd(::openat(current, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)));
    const int next = chain.back()->Get();
    if (next < 0 || ::fstat(next, &status) != 0) return;
    if (status.st_uid == self && (status.st_mode & 0777) != folderMode) ::fchmod(next, folderMode);
    // A folder owned by someone else keeps its mode, and its contents then follow that mode
    // instead of the root's.
    currentMode = status.st_uid == self ? folderMode : (status.st_mode & 0777);
    current = next;
  }
  // O_NONBLOCK keeps the open from hanging if the name is a FIFO; S_ISREG below then rejects it.
  Fd leaf(::openat(current, parts.back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (leaf.Get() < 0 || ::fstat(leaf.Get(), &status) != 0) return;
  if (S_ISREG(status.st_mode) && status.st_uid == self) ::fchmod(leaf.Get(), currentMode & 0666);
}

}  // namespace

void GQXLPGrantOutputModes(const GQXCJobStatusInfo& statusInfo) {
  Grant(statusInfo.mResult, statusInfo.mResultParent);
  Grant(statusInfo.mReportPDF, statusInfo.mReportParent);
  Grant(statusInfo.mReportXML, statusInfo.mReportParent);
  Grant(statusInfo.mOriginal, statusInfo.mOriginalParent);
}
