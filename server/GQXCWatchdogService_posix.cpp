#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/container/GTable.h"
#include "base/error/PWin32SystemException.h"
#include "base/path/GPathName.h"
#include "base/process/PPosixProcess.h"
#include "base/string/GString.h"
#include "server/PPosixFolderFd.h"
#include "server/PPosixWatchdogService.h"

namespace {

constexpr int kErrorServiceExists = 1073;
constexpr int kErrorServiceDoesNotExist = 1060;

[[noreturn]] void ThrowErrno(int err, GErrnoCall call = GErrnoCall::kGeneral) {
  const int win32 = GWin32ErrorFromErrno(err, call);
  throw PWin32SystemException(win32 != 0 ? win32 : GWin32ErrorFromErrno(EIO));
}

}  // namespace

void PPosixWriteNewUnitFile(const std::string& folder, const std::string& name, const std::string& text) {
  PPosixFolderFd directory(folder);
  if (directory.Fd() < 0) ThrowErrno(errno, GErrnoCall::kFolder);
  struct stat info {};
  if (::fstatat(directory.Fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    throw PWin32SystemException(kErrorServiceExists);
  }
  const std::string temporary = "." + name + "." + std::to_string(::getpid()) + ".tmp";
  ::unlinkat(directory.Fd(), temporary.c_str(), 0);
  const int fd =
      ::openat(directory.Fd(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) ThrowErrno(errno, GErrnoCall::kCreateFile);
  int err = 0;
  // The unit is read by systemd whatever this process's umask.
  if (::fchmod(fd, 0644) != 0 || !PPosixWriteAll(fd, text) || ::fsync(fd) != 0) err = errno != 0 ? errno : EIO;
  ::close(fd);
  if (err == 0 && ::renameat2(directory.Fd(), temporary.c_str(), directory.Fd(), name.c_str(), RENAME_NOREPLACE) != 0) {
    err = errno;
  }
  if (err != 0) {
    ::unlinkat(directory.Fd(), temporary.c_str(), 0);
    if (err == EEXIST) throw PWin32SystemException(kErrorServiceExists);
    ThrowErrno(err);
  }
  ::fsync(directory.Fd());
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
