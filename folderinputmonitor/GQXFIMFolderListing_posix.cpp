#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/error/GThrowHelpers.h"
#include "base/file/GFolderBelow.h"
#include "base/path/GPathName.h"
#include "folderinputmonitor/GQXFIMFolderListing.h"

namespace {


// The folder walked from "/" by descriptor: a link on the way is followed only when root or this
// account owns it (a folder on the path of a watched folder swapped for another user's link is
// never followed, whenever it happened); without followLink, the folder's own name is never
// followed at all. A refused link leaves errno ELOOP and names itself in stoppedAt.
int OpenFolder(const GPathName& folder, bool followLink, GPathName& stoppedAt) {
  int error = 0;
  if (followLink) {
    const int fd = GOpenFolderTrusted(folder, error, stoppedAt);
    errno = error;
    return fd;
  }
  const int parent = GOpenFolderTrusted(folder.GetParent(), error, stoppedAt, true);
  if (parent < 0) {
    errno = error;
    return -1;
  }
  const GBuffer leaf = folder.GetLeafName().ToUTF8();
  int fd;
  do {
    fd = openat(parent, leaf.CStr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  } while (fd < 0 && errno == EINTR);
  error = errno;
  close(parent);
  errno = error;
  return fd;
}

int OpenFolder(const GPathName& folder, bool followLink) {
  GPathName ignored;
  return OpenFolder(folder, followLink, ignored);
}

// The spelling of the name as text, when the bytes are valid UTF-8 and say exactly that.
bool Decode(const char* name, GString& text) {
  const size_t length = std::strlen(name);
  text = GString::FromUTF8(name, static_cast<int>(length));
  const GBuffer spelt = text.ToUTF8();
  return static_cast<size_t>(spelt.Length()) == length && std::memcmp(spelt.Data(), name, length) == 0;
}

class ScopedFd {
 public:
  explicit ScopedFd(int fd) : mFd(fd) {}
  ~ScopedFd() {
    if (mFd >= 0) close(mFd);
  }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  int Get() const { return mFd; }

 private:
  int mFd;
};

}  // namespace

void GQXFIMFolderListing::List(const GPathName& folder, bool followLink) {
  mFiles.RemoveAll();
  mFolders.RemoveAll();
  mUndecodable.RemoveAll();
  ThrowIfRelativePath(folder);
  mRefusedLink.Clear();
  const int fd = OpenFolder(folder, followLink, mRefusedLink);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR || error == ELOOP) return;
    ThrowErrno(error);
  }
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    const int error = errno;
    close(fd);
    ThrowErrno(error);
  }
  errno = 0;
  while (struct dirent* item = readdir(dir)) {
    const char* name = item->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    GString text;
    if (!Decode(name, text)) {
      mUndecodable.Append(GBuffer(name, static_cast<int>(std::strlen(name))));
      continue;
    }
    // The entry's own type, as the listing gives it, spares a look at each file; a file system
    // that does not give it is asked.
    if (item->d_type == DT_REG) {
      mFiles.Append(text);
      continue;
    }
    if (item->d_type == DT_DIR) {
      mFolders.Append(text);
      continue;
    }
    struct stat status;
    if (fstatat(dirfd(dir), name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
    if (S_ISDIR(status.st_mode)) {
      mFolders.Append(text);
    } else if (S_ISLNK(status.st_mode)) {
      struct stat target;
      if (fstatat(dirfd(dir), name, &target, 0) != 0 || !S_ISDIR(target.st_mode)) mFiles.Append(text);
    } else {
      mFiles.Append(text);
    }
  }
  closedir(dir);
}

void GQXFIMFolderListing::RemoveFolder(const GPathName& folder, const GTable<GString>& names) {
  ThrowIfRelativePath(folder);
  {
    ScopedFd fd(OpenFolder(folder, false));
    if (fd.Get() < 0) ThrowErrno(errno);
    for (int i = 0; i < names.Count(); ++i) {
      const GBuffer name = names[i].ToUTF8();
      struct stat status;
      if (fstatat(fd.Get(), name.CStr(), &status, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(status.st_mode))
        unlinkat(fd.Get(), name.CStr(), 0);
    }
  }
  // Removed by name inside its parent: a link put in the folder's place is refused (ENOTDIR)
  // instead of being followed.
  ScopedFd parent(OpenFolder(folder.GetParent(), true));
  if (parent.Get() < 0) ThrowErrno(errno);
  const GBuffer leaf = folder.GetLeafName().ToUTF8();
  if (unlinkat(parent.Get(), leaf.CStr(), AT_REMOVEDIR) != 0) ThrowErrno(errno);
}
