#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/file/PPosixAtomicWrite.h"
#include "base/file/PPosixFolderFd.h"
#include "base/file/PPosixWriteAll.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCSoapText.h"
#include "server/GQXCDumpFile.h"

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
  const std::string bytes = WithCrLf(text);
  const bool ok =
      ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && PPosixWriteAll(fd, bytes.data(), bytes.size()) == 0;
  ::close(fd);
  return ok;
}

bool GQXCDumpFile::Replace(const GString& folder, const char* name, const GString& text) {
  PPosixFolderFd directory(AbsoluteFolder(folder));
  if (directory.Fd() < 0) return false;
  const std::string bytes = WithCrLf(text);
  // A link planted under the name is replaced itself, never written through.
  return PPosixWriteAtomically(directory, name, bytes.data(), bytes.size(), 0644, true) == 0;
}
