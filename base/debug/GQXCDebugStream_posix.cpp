#include "base/debug/GQXCDebugStream.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/file/PPosixWriteAll.h"
#include "base/string/GString.h"

namespace {
std::string NativeBytes(const GPathName& path) {
  GBuffer utf8 = path.GetNativePath().ToUTF8();
  return std::string(utf8.Data() != nullptr ? utf8.Data() : "", utf8.Length());
}

// The dump file often lies in a folder that a caller named (a support dump's folder), where
// someone else may have put a link or a pipe under the file's name. So the file is opened in the
// folder's descriptor without following a link in its name, without waiting for a reader, and
// only a regular file is written to; it is the user's alone.
//
// Several processes append to one dump file (every "-df" without a path names the same one), so
// the file is opened for appending: each line lands whole at the end, whoever wrote last.
int OpenForAppend(const GPathName& path) {
  const std::string folder = NativeBytes(path.GetParent());
  const GBuffer name = path.GetLeafName().ToUTF8();
  int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return -1;
  int fd;
  do {
    fd = ::openat(folderFd, name.CStr(),
                  O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
  } while (fd < 0 && errno == EINTR);
  int err = errno;
  ::close(folderFd);
  if (fd < 0) {
    errno = err;
    return -1;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}
}  // namespace

bool GQXCDebugStream::AppendToFile(const GPathName& path, const GBuffer& bytes, bool& wasEmpty) {
  if (path.IsEmpty() || path.GetLeafStart() < 0) return false;
  int fd = OpenForAppend(path);
  if (fd < 0 && errno == ENOENT) {
    // A fresh debug folder has no "Dump" folder yet.
    try {
      GCreateFolder(path.GetParent());
    } catch (const GException&) {
      return false;
    }
    fd = OpenForAppend(path);
  }
  if (fd < 0) return false;
  struct stat info;
  wasEmpty = ::fstat(fd, &info) == 0 && info.st_size == 0;
  const bool ok = PPosixWriteAll(fd, bytes.Data(), static_cast<size_t>(bytes.Length())) == 0;
  ::close(fd);
  return ok;
}

int GQXCDebugStream::OpenConsole() {
  if (!mConsoleTaken) {
    mConsoleTaken = true;
    // A process started from a terminal writes there; one without a terminal has no console and
    // cannot get one, so its console lines go nowhere.
    if (::isatty(STDOUT_FILENO)) {
      mConsoleHandle = STDOUT_FILENO;
    } else {
      mConsoleHandle = ::open("/dev/tty", O_WRONLY | O_CLOEXEC | O_NOCTTY);
    }
  }
  return mConsoleHandle;
}

void GQXCDebugStream::WriteToHandle(int handle, const char* data, int n) {
  if (handle >= 0 && n > 0) PPosixWriteAll(handle, data, static_cast<size_t>(n));
}

