/*
 * Decides whether a job's input file may be opened and copies a file so judged into an already
 * open folder. Judge turns a path into a verdict, the path to open and the device and inode
 * numbers of the file found there. CopyJudged takes those three values back and compares the
 * numbers with the file it really opened, so Judge has to come first. Failures come back as a
 * verdict with a reason from Judge, and as an errno value from CopyJudged.
 */
#include "processing/interface/GQXLPInputFile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/file/PPosixSupport.h"
#include "base/string/GBuffer.h"

namespace {

// The path with every link resolved, or empty when it cannot be resolved (a dangling link).
std::string Resolved(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return std::string();
  std::string text(resolved);
  free(resolved);
  return text;
}

bool IsInside(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  // The closing slash keeps siblings apart: for folder "/in" the prefix is "/in/", which
  // "/input/a.pdf" does not match.
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  return path.compare(0, prefix.size(), prefix) == 0;
}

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

// Writes all of the bytes, through short writes and interruptions; the errno value or 0.
int WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += written;
    length -= static_cast<size_t>(written);
  }
  return 0;
}

GString Text(const std::string& utf8) { return GString::FromUTF8(utf8.c_str(), static_cast<int>(utf8.size())); }

}  // namespace

bool GQXLPInputFile::IsLink(const GPathName& file) {
  struct stat own {};
  return lstat(PPosixNativeBytes(file).CStr(), &own) == 0 && S_ISLNK(own.st_mode);
}

GQXLPInputFile::Verdict GQXLPInputFile::Judge(const GPathName& file, const GPathName& inputFolder) {
  mOpenPath = file;
  mDevice = 0;
  mInode = 0;
  mReason.Clear();
  const std::string path(PPosixNativeBytes(file).CStr());
  struct stat own {};
  // With no file status there is nothing to judge; the numbers stay 0, which CopyJudged rejects.
  if (lstat(path.c_str(), &own) != 0) return kNotChecked;
  if (!S_ISLNK(own.st_mode)) {
    mDevice = static_cast<uint64_t>(own.st_dev);
    mInode = static_cast<uint64_t>(own.st_ino);
    return kOpen;
  }
  const std::string target = Resolved(path);
  struct stat aim {};
  if (target.empty() || stat(target.c_str(), &aim) != 0) {
    mReason = GString("it is a symbolic link whose target cannot be reached, and it is not opened.");
    return kRefused;
  }
  // Resolved like the target, so that both sides of the prefix comparison are free of links. An
  // empty tree contains nothing, which leaves the owner check to decide alone.
  const std::string tree = inputFolder.IsEmpty() ? std::string() : Resolved(PPosixNativeBytes(inputFolder).CStr());
  if (own.st_uid != aim.st_uid && !IsInside(target, tree)) {
    mReason = GString(
        "it is a symbolic link to a file that the link's owner does not own, outside the input folder, and it is not "
        "opened.");
    return kRefused;
  }
  mOpenPath = GPathName(Text(target));
  mDevice = static_cast<uint64_t>(aim.st_dev);
  mInode = static_cast<uint64_t>(aim.st_ino);
  return kOpen;
}

int GQXLPInputFile::CopyJudged(const GPathName& openPath, uint64_t device, uint64_t inode, int folderFd,
                               const GString& name) {
  if (device == 0 && inode == 0) return ESTALE;
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the type is checked only
  // afterwards.
  const Descriptor source(open(PPosixNativeBytes(openPath).CStr(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (source.Get() < 0) return errno;
  struct stat status {};
  if (fstat(source.Get(), &status) != 0) return errno;
  // Checked on the open descriptor, not on the path, so a file put at the same path after Judge
  // gives ESTALE.
  if (!S_ISREG(status.st_mode) || static_cast<uint64_t>(status.st_dev) != device ||
      static_cast<uint64_t>(status.st_ino) != inode)
    return ESTALE;
  const GBuffer leaf = name.ToUTF8();
  const std::string target(leaf.CStr(), static_cast<size_t>(leaf.Length()));
  if (target.empty() || target.find('/') != std::string::npos || target == "." || target == "..") return EINVAL;
  // O_EXCL leaves an existing file untouched and gives EEXIST, on which FileCopyOfOriginal tries
  // another name.
  const Descriptor copy(openat(folderFd, target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (copy.Get() < 0) return errno;
  int error = 0;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(source.Get(), buffer, sizeof(buffer));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno;
      break;
    }
    if (got == 0) break;
    error = WriteAll(copy.Get(), buffer, static_cast<size_t>(got));
    if (error != 0) break;
  }
  // The copy stays at 0600 until its bytes are complete. The mask drops execute and set-ID bits:
  // 0755 becomes 0644.
  if (error == 0 && fchmod(copy.Get(), status.st_mode & 0666) != 0) error = errno;
  if (error == 0 && fsync(copy.Get()) != 0) error = errno;
  // A copy cut short is never left as if it were the original.
  if (error != 0) unlinkat(folderFd, target.c_str(), 0);
  return error;
}
