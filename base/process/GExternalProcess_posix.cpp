#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/error/PWin32SystemException.h"
#include "base/path/GPathName.h"
#include "base/process/PPosixExternalProcessImp.h"
#include "base/process/PPosixProcess.h"
#include "base/string/GString.h"
#include "base/system/PPosixProcFS.h"

namespace {
constexpr int kFileNotFound = 2;
// SIGKILL is carried out when the process next runs in the kernel; a process stuck in an
// uninterruptible wait is left to end later.
constexpr int kKillWaitMilliseconds = 5000;

std::string Utf8(const GString& text) {
  GBuffer bytes = text.ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

std::string FileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsRegularFile(const GPathName& path) {
  struct stat info;
  return stat(Utf8(path.GetNativePath()).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool EndsWith(const std::string& text, const char* tail) {
  std::string end(tail);
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int ExitCodeOf(const siginfo_t& info) {
  return info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
}

// Direct system calls: the C library's header of these lacks C linkage in this version.
int PidfdOpen(int pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }
int PidfdSendSignal(int fd, int signal) { return static_cast<int>(syscall(SYS_pidfd_send_signal, fd, signal, nullptr, 0)); }

void Reap(pid_t pid) {
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}
}  // namespace

GExternalProcessImp* GExternalProcessImp::Create() { return new PPosixExternalProcessImp; }

GExternalProcessImp* GExternalProcessImp::Attach(int processID, const GString* executableName) {
  return new PPosixExternalProcessImp(processID, executableName);
}

PPosixExternalProcessImp::PPosixExternalProcessImp(int processID, const GString* executableName) {
  if (processID <= 0) throw PWin32SystemException(kFileNotFound);
  int fd = PidfdOpen(processID);
  if (fd < 0) throw PWin32SystemException(errno == ESRCH ? kFileNotFound : GWin32ErrorFromErrno(errno));
  mPidfd = fd;
  mProcessID = processID;
  bool same = true;
  if (executableName != nullptr) {
    // The handle is held first: a process that still runs after the name check is the one the
    // name was read from, whatever became of the id in between.
    char link[64];
    std::snprintf(link, sizeof link, "/proc/%d/exe", processID);
    std::string path;
    same = PPosixReadExecutableLink(link, path) && FileName(path) == Utf8(*executableName);
  }
  if (!same || !IsRunning()) {
    close(mPidfd);
    mPidfd = -1;
    mProcessID = -1;
    throw PWin32SystemException(kFileNotFound);
  }
}

PPosixExternalProcessImp::~PPosixExternalProcessImp() { Release(); }

void PPosixExternalProcessImp::Release() {
  if (mChild && !mEnded && mProcessID > 0) {
    // Nobody else waits for it once this object is gone.
    std::thread(Reap, static_cast<pid_t>(mProcessID)).detach();
  }
  if (mPidfd >= 0) close(mPidfd);
  mPidfd = -1;
  mProcessID = -1;
  mChild = false;
  mEnded = false;
  mExitCode = 0;
}

bool PPosixExternalProcessImp::Start(const GPathName& path, const GTable<GString>& arguments) {
  Release();
  if (!IsRegularFile(path)) return false;
  GTable<GString> argv;
  GPathName program = path;
  if (EndsWith(Utf8(path.GetNativePath()), ".sh")) {
    // A site script need not be executable; the shell reads it.
    program = GPathName("/bin/sh");
    argv.Append(GString("/bin/sh"));
  }
  argv.Append(path.GetNativePath());
  for (const GString& argument : arguments) argv.Append(argument);
  try {
    mProcessID = PPosixSpawnChild(program, argv);
  } catch (const GException&) {
    mProcessID = -1;
    return false;
  }
  mChild = true;
  // Our unreaped child cannot lose its id, so opening the handle afterwards is safe; without a
  // handle (no descriptors left) the child is still reaped and signalled by its id.
  mPidfd = PidfdOpen(mProcessID);
  return true;
}

bool PPosixExternalProcessImp::IsRunning() {
  if (mProcessID <= 0 || mEnded) return false;
  if (mChild) {
    siginfo_t info{};
    int result;
    do {
      result = mPidfd >= 0 ? waitid(P_PIDFD, static_cast<id_t>(mPidfd), &info, WEXITED | WNOHANG)
                           : waitid(P_PID, static_cast<id_t>(mProcessID), &info, WEXITED | WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0 && info.si_pid == 0) return true;
    // ECHILD: reaped elsewhere, so it has ended all the same.
    if (result == 0) mExitCode = ExitCodeOf(info);
    mEnded = true;
    return false;
  }
  pollfd item{mPidfd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&item, 1, 0);
  } while (ready < 0 && errno == EINTR);
  if (ready == 0) return true;
  mEnded = true;
  return false;
}

bool PPosixExternalProcessImp::WaitForEnd(int milliseconds) {
  if (mPidfd < 0) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
      if (!IsRunning()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !IsRunning();
  }
  pollfd item{mPidfd, POLLIN, 0};
  while (poll(&item, 1, milliseconds) < 0 && errno == EINTR) {
  }
  return !IsRunning();
}

bool PPosixExternalProcessImp::SetPriority(int code) {
  if (!IsRunning()) return false;
  // The nice value belongs to each thread; threads made later inherit it from their creator.
  char folder[64];
  std::snprintf(folder, sizeof folder, "/proc/%d/task", mProcessID);
  DIR* tasks = opendir(folder);
  if (tasks == nullptr) return setpriority(PRIO_PROCESS, static_cast<id_t>(mProcessID), code) == 0;
  bool ok = true;
  while (dirent* entry = readdir(tasks)) {
    int tid = std::atoi(entry->d_name);
    if (tid > 0 && setpriority(PRIO_PROCESS, static_cast<id_t>(tid), code) != 0) ok = false;
  }
  closedir(tasks);
  return ok;
}

bool PPosixExternalProcessImp::Kill() {
  if (mProcessID <= 0) return false;
  if (!IsRunning()) return true;
  int result = mPidfd >= 0 ? PidfdSendSignal(mPidfd, SIGKILL) : kill(mProcessID, SIGKILL);
  if (result != 0 && errno != ESRCH) return false;
  // The caller looks at the process next (a restart in the same pass): let it be gone by then.
  WaitForEnd(kKillWaitMilliseconds);
  return true;
}
