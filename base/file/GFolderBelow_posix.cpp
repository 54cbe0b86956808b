#include "base/file/GFolderBelow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/file/PPosixSupport.h"

namespace {
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

int OpenRetrying(int dirFd, const char* name, int flags) {
  int fd;
  do {
    fd = openat(dirFd, name, flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// One component below the folder: opened, or made and then opened. A link there (whatever it
// points to) gives ELOOP, another entry that is not a folder ENOTDIR.
int OpenComponent(int folder, const std::string& name, bool create, int& error) {
  int fd = OpenRetrying(folder, name.c_str(), kFolderFlags);
  if (fd < 0 && errno == ENOENT && create) {
    // Someone else may make it at the same moment: the open after decides what stands there.
    if (mkdirat(folder, name.c_str(), 0777) != 0 && errno != EEXIST) {
      error = errno;
      return -1;
    }
    fd = OpenRetrying(folder, name.c_str(), kFolderFlags);
  }
  if (fd >= 0) return fd;
  error = errno;
  struct stat status {};
  if ((error == ENOTDIR || error == ELOOP) && fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
    error = S_ISLNK(status.st_mode) ? ELOOP : ENOTDIR;
  return -1;
}
}  // namespace

GFolderBelow::GFolderBelow(const GPathName& root, const GPathName& below, bool create) : mPath(root) {
  if (root.IsEmpty() || root.IsRelative() || (!below.IsEmpty() && below.IsAbsolute())) {
    mError = EINVAL;
    return;
  }
  const GBuffer rest = below.GetInternalString().ToUTF8();
  std::vector<std::string> components;
  std::string text(rest.CStr());
  size_t at = 0;
  while (at <= text.size()) {
    size_t slash = text.find('/', at);
    if (slash == std::string::npos) slash = text.size();
    const std::string part = text.substr(at, slash - at);
    at = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      mError = EINVAL;
      return;
    }
    components.push_back(part);
  }
  GBuffer native = PPosixNativeBytes(root);
  int fd = OpenRetrying(AT_FDCWD, native.CStr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && create) {
    // The root itself is the hot folder owner's choice and may be made the ordinary way.
    try {
      GCreateFolder(root);
    } catch (const GException&) {
    }
    fd = OpenRetrying(AT_FDCWD, native.CStr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) {
    mError = errno;
    return;
  }
  for (const std::string& part : components) {
    mPath.AppendString(GString::FromUTF8(part.c_str()));
    int error = 0;
    const int next = OpenComponent(fd, part, create, error);
    close(fd);
    if (next < 0) {
      mError = error;
      if (StoppedAtLink()) mStoppedAt = mPath;
      return;
    }
    fd = next;
  }
  mFd = fd;
}

GFolderBelow GFolderBelow::Under(const GPathName& root, const GPathName& folder, bool create) {
  if (folder.Compare(root)) return GFolderBelow(root, GPathName(), create);
  if (root.IsEmpty() || root.IsRelative() || !folder.IsUnder(root)) {
    GFolderBelow refused;
    refused.mError = EINVAL;
    refused.mPath = folder;
    return refused;
  }
  return GFolderBelow(root, folder.MakeRelative(root), create);
}

GFolderBelow::~GFolderBelow() {
  if (mFd >= 0) close(mFd);
}

GFolderBelow::GFolderBelow(GFolderBelow&& other) noexcept
    : mFd(other.mFd), mError(other.mError), mPath(other.mPath), mStoppedAt(other.mStoppedAt) {
  other.mFd = -1;
}

GFolderBelow& GFolderBelow::operator=(GFolderBelow&& other) noexcept {
  if (this != &other) {
    if (mFd >= 0) close(mFd);
    mFd = other.mFd;
    mError = other.mError;
    mPath = other.mPath;
    mStoppedAt = other.mStoppedAt;
    other.mFd = -1;
  }
  return *this;
}

GPathName GFolderBelow::Via() const {
  if (mFd < 0) return GPathName();
  std::string path = "/proc/self/fd/" + std::to_string(mFd);
  return GPathName(GString::FromUTF8(path.c_str()));
}

GPathName GFolderBelow::Via(const GString& name) const {
  GPathName folder = Via();
  if (folder.IsEmpty()) return folder;
  return GPathName(folder, name);
}
