#include "base/file/GFolderBelow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/error/GErrorContext.h"
#include "base/error/GException.h"
#include "base/error/PWin32SystemException.h"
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

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    if (slash > at) parts.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  return parts;
}

constexpr int kMaxLinkHops = 40;
constexpr int kMovingMessage = 40075;
}  // namespace

int GOpenFolderTrusted(const GPathName& folder, int& outError, GPathName& outStoppedAt, bool pathOnly) {
  outError = 0;
  outStoppedAt.Clear();
  const GBuffer native = PPosixNativeBytes(folder);
  const std::string path(native.Length() > 0 ? native.CStr() : "");
  if (path.empty() || path[0] != '/') {
    outError = EINVAL;
    return -1;
  }
  const uid_t self = geteuid();
  // The folders on the way are only searched, never read: O_PATH, as a path given whole needs.
  constexpr int kWalkFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = OpenRetrying(AT_FDCWD, "/", kWalkFlags);
  if (fd < 0) {
    outError = errno;
    return -1;
  }
  std::vector<std::string> pending = Components(path);
  std::reverse(pending.begin(), pending.end());
  std::string walked;
  int hops = 0;
  while (!pending.empty()) {
    const std::string part = pending.back();
    pending.pop_back();
    if (part == ".") continue;
    const int next = OpenRetrying(fd, part.c_str(), kWalkFlags);
    if (next >= 0) {
      close(fd);
      fd = next;
      walked += "/" + part;
      continue;
    }
    int error = errno;
    struct stat status {};
    const bool link = (error == ELOOP || error == ENOTDIR) &&
                      fstatat(fd, part.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
    // A link of root's or of this account is an administrator's or the server's own choice; one
    // of anyone else could be turned elsewhere by that user at any time.
    if (link && (status.st_uid == 0 || status.st_uid == self) && ++hops <= kMaxLinkHops) {
      std::vector<char> target(static_cast<size_t>(status.st_size > 0 ? status.st_size : 255) + 2);
      const ssize_t length = readlinkat(fd, part.c_str(), target.data(), target.size() - 1);
      if (length > 0 && static_cast<size_t>(length) < target.size() - 1) {
        const std::string aim(target.data(), static_cast<size_t>(length));
        std::vector<std::string> more = Components(aim);
        for (auto it = more.rbegin(); it != more.rend(); ++it) pending.push_back(*it);
        if (aim[0] == '/') {
          const int top = OpenRetrying(AT_FDCWD, "/", kWalkFlags);
          if (top < 0) {
            error = errno;
            close(fd);
            outError = error;
            return -1;
          }
          close(fd);
          fd = top;
          walked.clear();
        }
        continue;
      }
      error = ELOOP;
    }
    close(fd);
    if (link) {
      error = ELOOP;
      outStoppedAt = GPathName(GString::FromUTF8((walked + "/" + part).c_str()));
    } else if (error == ENOTDIR) {
      outStoppedAt = GPathName(GString::FromUTF8((walked + "/" + part).c_str()));
    }
    outError = error;
    return -1;
  }
  if (pathOnly) return fd;
  // The folder itself, opened for reading through the descriptor the walk ended on.
  const int opened = OpenRetrying(fd, ".", kFolderFlags & ~O_NOFOLLOW);
  outError = opened < 0 ? errno : 0;
  close(fd);
  return opened;
}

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
  int error = 0;
  int fd = GOpenFolderTrusted(root, error, mStoppedAt);
  if (fd < 0 && error == ENOENT && create) {
    // The root itself is the hot folder owner's choice and may be made the ordinary way.
    try {
      GCreateFolder(root);
    } catch (const GException&) {
    }
    fd = GOpenFolderTrusted(root, error, mStoppedAt);
  }
  if (fd < 0) {
    mError = error;
    if (!StoppedAtLink()) mStoppedAt.Clear();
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

void GMoveIntoHeldFolder(const GPathName& source, const GPathName& shownSource, const GFolderBelow& held,
                         const GString& name, GPathName& outNewPath) {
  try {
    GMove(source, held.Via(), name, outNewPath, false);
  } catch (const PWin32SystemException& exception) {
    const GPathName shownTarget(held.Path(), name);
    GErrorContext::Scope scope(kMovingMessage, shownSource, shownTarget);
    // Made anew under this frame, so that it carries these names.
    throw PWin32SystemException(exception.GetWin32Error());
  }
}
