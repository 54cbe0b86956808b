#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <dirent.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/error/PWin32SystemException.h"
#include "base/path/GPathName.h"
#include "base/process/PPosixExternalProcessImp.h"
#include "base/process/PPosixProcess.h"
#include "base/string/GString.h"
#include "base/string/GUTF8String.h"
#include "base/system/PPosixProcFS.h"

namespace {
constexpr int kFileNotFound = 2;
// SIGKILL is carried out when the process next runs in the kernel; a process stuck in an
// uninterruptible wait is left to end later.
constexpr int kKillWaitMilliseconds = 5000;

bool IsRegularFile(const GPathName& path) {
  struct stat info;
  return stat(GUTF8String(path.GetNativePath()).c_str(), &info) == 0 && S_ISREG(info.st_mode);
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

// Field 22 of /proc/<pid>/stat: the start time in clock ticks after boot; 0 when unreadable. The
// command name (field 2) may hold blanks and parentheses, so the count starts after its last ')'.
uint64_t ReadStartTime(int pid) {
  char file[64];
  std::snprintf(file, sizeof file, "/proc/%d/stat", pid);
  FILE* f = std::fopen(file, "re");
  if (f == nullptr) return 0;
  char line[1024];
  const size_t length = std::fread(line, 1, sizeof line - 1, f);
  std::fclose(f);
  line[length] = '\0';
  const char* field = std::strrchr(line, ')');
  if (field == nullptr) return 0;
  // Field 3 follows the parenthesis; 19 more blanks lead to field 22.
  for (int number = 2; number < 22 && field != nullptr; ++number) field = std::strchr(field + 1, ' ');
  if (field == nullptr) return 0;
  return std::strtoull(field + 1, nullptr, 10);
}

// The real and the effective user of the process are both this program's effective user.
bool RunsAsThisUser(int pid) {
  char file[64];
  std::snprintf(file, sizeof file, "/proc/%d/status", pid);
  FILE* f = std::fopen(file, "re");
  if (f == nullptr) return false;
  char line[256];
  bool same = false;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    unsigned long real = 0;
    unsigned long effective = 0;
    if (std::sscanf(line, "Uid: %lu %lu", &real, &effective) == 2) {
      same = real == geteuid() && effective == geteuid();
      break;
    }
  }
  std::fclose(f);
  return same;
}

// The process runs the file at the path: the kernel records the executable with every link
// resolved, so the path given is resolved the same way before the two are compared.
bool RunsExecutable(int pid, const GPathName& executablePath) {
  char resolved[PATH_MAX];
  if (realpath(GUTF8String(executablePath.GetNativePath()).c_str(), resolved) == nullptr) return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/%d/exe", pid);
  std::string running;
  return PPosixReadExecutableLink(link, running) && running == resolved;
}

void Reap(pid_t pid) {
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}
}  // namespace

GExternalProcessImp* GExternalProcessImp::Create() { return new PPosixExternalProcessImp; }

GExternalProcessImp* GExternalProcessImp::Attach(int processID, const GPathName* executablePath, uint64_t startTime) {
  return new PPosixExternalProcessImp(processID, executablePath, startTime);
}

PPosixExternalProcessImp::PPosixExternalProcessImp(int processID, const GPathName* executablePath, uint64_t startTime) {
  if (processID <= 0) throw PWin32SystemException(kFileNotFound);
  int fd = PidfdOpen(processID);
  if (fd < 0) throw PWin32SystemException(errno == ESRCH ? kFileNotFound : GWin32ErrorFromErrno(errno));
  mPidfd = fd;
  mProcessID = processID;
  // The handle is held first: a process that still runs after the marks were read is the one they
  // were read from, whatever became of the id in between.
  mStartTime = ReadStartTime(processID);
  bool same = true;
  if (executablePath != nullptr)
    same = mStartTime != 0 && mStartTime == startTime && RunsAsThisUser(processID) &&
           RunsExecutable(processID, *executablePath);
  if (!same || !IsRunning()) {
    close(mPidfd);
    mPidfd = -1;
    mProcessID = -1;
    mStartTime = 0;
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
  mStartTime = 0;
}

bool PPosixExternalProcessImp::Start(const GPathName& path, const GTable<GString>& arguments) {
  Release();
  if (!IsRegularFile(path)) return false;
  GTable<GString> argv;
  GPathName program = path;
  if (EndsWith(GUTF8String(path.GetNativePath()), ".sh")) {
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
  // Our unreaped child cannot lose its id, so reading its start time and opening the handle
  // afterwards is safe; without a handle (no descriptors left) the child is still reaped and
  // signalled by its id.
  mStartTime = ReadStartTime(mProcessID);
  mPidfd = PidfdOpen(mProcessID);
  return true;
}

uint64_t PPosixExternalProcessImp::GetStartTime() const { return mStartTime; }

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
