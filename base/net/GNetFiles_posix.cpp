/*
 * Gives the network wrappers their files through POSIX calls: path names become UTF-8 byte
 * strings, and opened files come back as streams that own a descriptor and close it when
 * destroyed. Opening, creating, reading and writing throw on a system error, whereas deleting,
 * sizing and changing permissions report a failure by their result or pass over it.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/error/GErrorContext.h"
#include "base/error/GThrowHelpers.h"
#include "base/net/GNetFiles.h"
#include "base/path/GPathName.h"
#include "base/stream/GInputStream.h"
#include "base/stream/GOutputStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

namespace {
std::string Native(const GPathName& path) {
  GBuffer bytes = path.GetNativePath().ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

class FileInput : public GInputStream {
 public:
  explicit FileInput(int fd) : mFd(fd) {}
  ~FileInput() override { close(mFd); }
  // May deliver fewer than n bytes, so callers go by the result; the end of the file is -1, not 0.
  int Read(GBuffer& buffer, int n) override {
    char* data = buffer.Prepare(n);
    ssize_t got;
    do {
      got = read(mFd, data, static_cast<size_t>(n));
    } while (got < 0 && errno == EINTR);
    if (got < 0) ThrowErrno(errno);
    buffer.SetLength(static_cast<int>(got));
    return got == 0 ? -1 : static_cast<int>(got);
  }
  void Rewind() override { lseek(mFd, 0, SEEK_SET); }

 private:
  int mFd;
};

class FileOutput : public GOutputStream {
 public:
  explicit FileOutput(int fd) : mFd(fd) {}
  ~FileOutput() override { close(mFd); }
  int Write(const GBuffer& buffer) override {
    const char* data = buffer.Data();
    int left = buffer.Length();
    // One write may take only part of the data: of 10 bytes it may accept 4, and the next round
    // then offers the remaining 6. An interrupted call is repeated from the same position.
    while (left > 0) {
      ssize_t n = write(mFd, data, static_cast<size_t>(left));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ThrowErrno(errno);
      data += n;
      left -= static_cast<int>(n);
    }
    return buffer.Length();
  }
  void Flush() override { fsync(mFd); }

 private:
  int mFd;
};
}  // namespace

bool GNetTryDeleteFile(const GPathName& path) {
  if (path.IsRelative()) return false;
  // A file that was not there counts as deleted.
  return unlink(Native(path).c_str()) == 0 || errno == ENOENT;
}

int64_t GNetGetFileSize(const GPathName& path) {
  struct stat info;
  return stat(Native(path).c_str(), &info) == 0 ? info.st_size : -1;
}

void GNetClearReadOnly(const GPathName& path) {
  struct stat info;
  std::string native = Native(path);
  // Adds the owner's write bit and keeps the others, so mode 0444 becomes 0644.
  if (stat(native.c_str(), &info) == 0) chmod(native.c_str(), info.st_mode | S_IWUSR);
}

std::unique_ptr<GInputStream> GNetOpenFileInput(const GPathName& path) {
  GErrorContext::Scope scope(path);
  int fd = open(Native(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowErrno(errno);
  return std::unique_ptr<GInputStream>(new FileInput(fd));
}

std::unique_ptr<GOutputStream> GNetCreateFileOutput(const GPathName& path) {
  ThrowIfRelativePath(path);
  GErrorContext::Scope scope(path);
  // Comes before the open, because O_CREAT makes the file but not its folders.
  GNetCreateFolder(path.GetParent());
  int fd = open(Native(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) ThrowErrno(errno);
  return std::unique_ptr<GOutputStream>(new FileOutput(fd));
}

void GNetCreateFolder(const GPathName& folder) {
  std::string native = Native(folder);
  // Makes each prefix that ends before a slash, then the whole path: "/a/b" gives "/a" at i = 2
  // and "/a/b" at i = 4. Starting at 1 skips the root's slash.
  for (size_t i = 1; i <= native.size(); ++i) {
    if (i == native.size() || native[i] == '/') {
      std::string part = native.substr(0, i);
      if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) ThrowErrno(errno);
    }
  }
}

void GNetGetMailFolder(GPathName& folder) {
  const char* tmp = std::getenv("TMPDIR");
  folder = GPathName(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp");
}
