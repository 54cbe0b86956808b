#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCSoapText.h"
#include "server/GQXCDumpFile.h"
#include "server/PPosixFolderFd.h"

namespace {

using GQXCSoapText::FromString;

// Text mode of the dumps: every line end is CR LF.
std::string WithCrLf(const GString& text) {
  const std::string plain = FromString(text);
  std::string out;
  out.reserve(plain.size() + plain.size() / 16);
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == '\n' && (i == 0 || plain[i - 1] != '\r')) out += '\r';
    out += plain[i];
  }
  return out;
}

// Dumps go only into an absolute folder.
std::string AbsoluteFolder(const GString& folder) {
  const std::string path = FromString(folder);
  return !path.empty() && path[0] == '/' ? path : std::string();
}

}  // namespace

bool GQXCDumpFile::IsUsableFolder(const GString& folder) { return PPosixFolderFd(AbsoluteFolder(folder)).Fd() >= 0; }

bool GQXCDumpFile::Append(const GString& folder, const char* name, const GString& text) {
  PPosixFolderFd directory(AbsoluteFolder(folder));
  if (directory.Fd() < 0) return false;
  // A pipe planted under the name would hold the open until someone reads it.
  const int fd =
      ::openat(directory.Fd(), name, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat info {};
  const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && PPosixWriteAll(fd, WithCrLf(text));
  ::close(fd);
  return ok;
}

bool GQXCDumpFile::Replace(const GString& folder, const char* name, const GString& text) {
  PPosixFolderFd directory(AbsoluteFolder(folder));
  if (directory.Fd() < 0) return false;
  const std::string temporary = std::string(".") + name + "." + std::to_string(::getpid()) + ".tmp";
  ::unlinkat(directory.Fd(), temporary.c_str(), 0);
  const int fd =
      ::openat(directory.Fd(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = PPosixWriteAll(fd, WithCrLf(text)) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  // A rename replaces whatever has the name, a link included, and never writes through it.
  if (ok) ok = ::renameat(directory.Fd(), temporary.c_str(), directory.Fd(), name) == 0;
  if (!ok) ::unlinkat(directory.Fd(), temporary.c_str(), 0);
  return ok;
}
