#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/container/GTable.h"
#include "base/error/GThrowHelpers.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/PPosixAtomicWrite.h"
#include "base/file/PPosixFolderFd.h"
#include "base/file/PPosixWriteAll.h"
#include "base/path/GPathName.h"
#include "base/process/PPosixProcess.h"
#include "base/string/GString.h"
#include "server/PPosixWatchdogService.h"

namespace {

constexpr int kErrorServiceExists = 1073;
constexpr int kErrorServiceDoesNotExist = 1060;

}  // namespace

void PPosixWriteNewUnitFile(const std::string& folder, const std::string& name, const std::string& text) {
  PPosixFolderFd directory(folder);
  if (directory.Fd() < 0) ThrowErrno(errno, GErrnoCall::kFolder);
  const int err = PPosixWriteAtomically(
      directory, name,
      [&text](int fd) {
        // The unit is read by systemd whatever this process's umask.
        if (::fchmod(fd, 0644) != 0) return errno;
        return PPosixWriteAll(fd, text.data(), text.size());
      },
      0644, false);
  if (err == EEXIST) throw PWin32SystemException(kErrorServiceExists);
  if (err != 0) ThrowErrno(err);
}

void PPosixRemoveUnitFile(const std::string& folder, const std::string& name) {
  PPosixFolderFd directory(folder);
  if (directory.Fd() < 0) {
    if (errno == ENOENT) throw PWin32SystemException(kErrorServiceDoesNotExist);
    ThrowErrno(errno, GErrnoCall::kFolder);
  }
  if (::unlinkat(directory.Fd(), name.c_str(), 0) != 0) {
    if (errno == ENOENT) throw PWin32SystemException(kErrorServiceDoesNotExist);
    ThrowErrno(errno);
  }
}

bool PPosixUnitFileExists(const std::string& folder, const std::string& name) {
  struct stat info {};
  return ::lstat((folder + "/" + name).c_str(), &info) == 0;
}

int PPosixRunAndWait(const std::string& program, const std::vector<std::string>& arguments) {
  GTable<GString> argv;
  argv.Append(GString::FromUTF8(program.c_str()));
  for (const std::string& argument : arguments) argv.Append(GString::FromUTF8(argument.c_str()));
  const pid_t pid = PPosixSpawnChild(GPathName(GString::FromUTF8(program.c_str())), argv);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string PPosixGetEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}
