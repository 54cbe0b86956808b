#include "base/debug/GQXCDebugStream.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/file/PPosixOwnAppendFile.h"
#include "base/file/PPosixWriteAll.h"
#include "base/string/GString.h"

namespace {
std::string NativeBytes(const GPathName& path) {
  GBuffer utf8 = path.GetNativePath().ToUTF8();
  return std::string(utf8.Data() != nullptr ? utf8.Data() : "", utf8.Length());
}

// Several processes append to one dump file (every "-df" without a path names the same one), so
// the file is opened for appending: each line lands whole at the end, whoever wrote last. It often
// lies in a folder that a caller named, so it is opened as a file of this user's alone.
int OpenForAppend(const GPathName& path) {
  const std::string folder = NativeBytes(path.GetParent());
  const GBuffer name = path.GetLeafName().ToUTF8();
  int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return -1;
  const int fd = PPosixOpenOwnFileForAppend(folderFd, name.CStr());
  const int err = errno;
  ::close(folderFd);
  errno = err;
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

