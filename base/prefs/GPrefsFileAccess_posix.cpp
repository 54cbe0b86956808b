#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "base/error/GErrorContext.h"
#include "base/error/GThrowHelpers.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefsFileAccess.h"
#include "base/string/GString.h"

namespace {
std::string Native(const GPathName& path) {
  GBuffer utf8 = path.GetNativePath().ToUTF8();
  return std::string(utf8.Data() != nullptr ? utf8.Data() : "", utf8.Length());
}

std::string ParentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LeafOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void CreateFolders(const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) ThrowErrno(ENOTDIR);
    return;
  }
  std::string parent = ParentOf(folder);
  if (parent != folder) CreateFolders(parent);
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) ThrowErrno(errno);
}

// A link is replaced through to its target, so the link itself survives the save.
std::string ResolveLink(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string target(resolved);
  free(resolved);
  return target;
}

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Removes the temporary file unless the rename took it.
class TemporaryFile {
 public:
  TemporaryFile() : mDescriptor(-1) {}
  ~TemporaryFile() {
    if (mDescriptor >= 0) close(mDescriptor);
    if (!mPath.empty()) unlink(mPath.c_str());
  }
  void Create(const std::string& folder, const std::string& leaf, mode_t mode) {
    static std::atomic<unsigned> counter{0};
    for (;;) {
      mPath = folder + "/." + leaf + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
      mDescriptor = open(mPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
      if (mDescriptor >= 0) return;
      int err = errno;
      mPath.clear();
      if (err != EEXIST) ThrowErrno(err);
    }
  }
  int Descriptor() const { return mDescriptor; }
  const std::string& Path() const { return mPath; }
  void Close() {
    int fd = mDescriptor;
    mDescriptor = -1;
    if (close(fd) != 0) ThrowErrno(errno);
  }
  void Renamed() { mPath.clear(); }

 private:
  int mDescriptor;
  std::string mPath;
};
}  // namespace

bool GPrefsFileAccess::IsFile(const GPathName& path) {
  struct stat st;
  return stat(Native(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void GPrefsFileAccess::ReadAll(const GPathName& path, GBuffer& bytes) {
  GErrorContext::Scope scope(path);
  bytes.SetLength(0);
  int fd = open(Native(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowErrno(errno);
  char chunk[16384];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      close(fd);
      ThrowErrno(err);
    }
    if (n == 0) break;
    bytes.Append(chunk, static_cast<int>(n));
  }
  close(fd);
}

void GPrefsFileAccess::CreateParentFolder(const GPathName& path) {
  GErrorContext::Scope scope(path);
  CreateFolders(ParentOf(Native(path)));
}

void GPrefsFileAccess::WriteReplacing(const GPathName& path, const GBuffer& bytes, bool ownerOnly) {
  GErrorContext::Scope scope(path);
  std::string target = ResolveLink(Native(path));
  std::string folder = ParentOf(target);
  CreateFolders(folder);

  struct stat old;
  bool exists = stat(target.c_str(), &old) == 0;
  TemporaryFile temp;
  temp.Create(folder, LeafOf(target), ownerOnly ? 0600 : 0666);
  if (exists) {
    // The owner only when running as root: rewriting a user's file must not take it away.
    if (geteuid() == 0) (void)!fchown(temp.Descriptor(), old.st_uid, old.st_gid);
    mode_t mode = old.st_mode & 07777;
    if (ownerOnly) mode &= 0700;
    if (fchmod(temp.Descriptor(), mode) != 0) ThrowErrno(errno);
  }
  WriteAll(temp.Descriptor(), bytes.Data(), static_cast<size_t>(bytes.Length()));
  if (fsync(temp.Descriptor()) != 0) ThrowErrno(errno);
  temp.Close();
  if (rename(temp.Path().c_str(), target.c_str()) != 0) ThrowErrno(errno);
  temp.Renamed();
  // The rename itself reaches the disk with the folder.
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}
