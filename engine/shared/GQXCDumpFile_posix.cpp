/*
 * Writes dump texts into a folder, adding to a file or replacing it whole. Both ways open the
 * folder once and name files relative to that descriptor, so renaming the folder midway cannot
 * split the work between two places. Failed system calls come back as false.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCSoapText.h"
#include "engine/shared/GQXCDumpFile.h"

namespace {

using GQXCSoapText::FromString;

// Text mode of the dumps: every line end is CR LF.
std::string WithCrLf(const GString& text) {
  const std::string plain = FromString(text);
  std::string out;
  out.reserve(plain.size() + plain.size() / 16);
  for (size_t i = 0; i < plain.size(); ++i) {
    // A line end that already has its CR is left alone: "a\nb\r\n" becomes "a\r\nb\r\n".
    if (plain[i] == '\n' && (i == 0 || plain[i - 1] != '\r')) out += '\r';
    out += plain[i];
  }
  return out;
}

// Owns the descriptor, hence no copies, which would close it twice. An empty or relative path is
// not opened and leaves -1, just like a failed open.
class Folder {
 public:
  explicit Folder(const GString& folder) : mFd(-1) {
    const std::string path = FromString(folder);
    if (!path.empty() && path[0] == '/') mFd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  ~Folder() {
    if (mFd >= 0) ::close(mFd);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  int Fd() const { return mFd; }

 private:
  int mFd;
};

// A write may take just part of the bytes, so it goes on from where the last one stopped. An
// interrupted call is repeated; a result of 0 counts as failure, which keeps the loop from
// spinning.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool GQXCDumpFile::IsUsableFolder(const GString& folder) { return Folder(folder).Fd() >= 0; }

bool GQXCDumpFile::Append(const GString& folder, const char* name, const GString& text) {
  Folder directory(folder);
  if (directory.Fd() < 0) return false;
  const int fd = ::openat(directory.Fd(), name, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat info {};
  // Checks the opened file itself, not its name, so what was checked is what gets written; a
  // device or pipe is left unwritten.
  const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && WriteAll(fd, WithCrLf(text));
  ::close(fd);
  return ok;
}

bool GQXCDumpFile::Replace(const GString& folder, const char* name, const GString& text) {
  Folder directory(folder);
  if (directory.Fd() < 0) return false;
  // The temporary file lies in the target's folder so that the rename can swap it in as one step.
  // For "a.txt" and process 42 it is ".a.txt.42.tmp"; a leftover of that name is removed first, as
  // O_EXCL would fail on it.
  const std::string temporary = std::string(".") + name + "." + std::to_string(::getpid()) + ".tmp";
  ::unlinkat(directory.Fd(), temporary.c_str(), 0);
  const int fd =
      ::openat(directory.Fd(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // Flushed before the rename, so that the final name does not come to stand for contents that
  // never reached the disk.
  bool ok = WriteAll(fd, WithCrLf(text)) && ::fsync(fd) == 0;
  // The close comes first in the condition so that it runs even after a failed write.
  ok = ::close(fd) == 0 && ok;
  // A rename replaces whatever has the name, a link included, and never writes through it.
  if (ok) ok = ::renameat(directory.Fd(), temporary.c_str(), directory.Fd(), name) == 0;
  if (!ok) ::unlinkat(directory.Fd(), temporary.c_str(), 0);
  return ok;
}
