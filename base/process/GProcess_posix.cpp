/*
 * Answers what lies at a path, looks programs up in PATH and starts them with posix_spawn. Both
 * ways of starting go through Spawn, which builds the argument vector, applies SpawnAttributes and
 * raises when the program cannot start. They differ in who reaps the child: PPosixSpawn waits
 * itself or leaves it to a detached thread, while PPosixSpawnChild passes that duty to its caller.
 */
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "base/container/GTable.h"
#include "base/error/GErrorContext.h"
#include "base/error/PWin32SystemException.h"
#include "base/path/GPathName.h"
#include "base/process/GProcess.h"
#include "base/process/PPosixProcess.h"
#include "base/string/GString.h"

extern char** environ;

namespace {
std::string NativeUtf8(const GPathName& path) {
  GBuffer bytes = path.GetLongNativePath().ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

// The regular-file test is needed because a folder that may be searched passes the X_OK check too.
// AT_EACCESS checks with the effective ids, which are the ones exec goes by.
bool IsExecutableFile(const std::string& file) {
  struct stat info;
  return stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && faccessat(AT_FDCWD, file.c_str(), X_OK, AT_EACCESS) == 0;
}

// Only an interrupting signal repeats the wait; another error, such as ECHILD, ends it. The exit
// status is dropped.
void WaitFor(pid_t pid) {
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Spawn attributes of a fresh process: default signal handling (a server that ignores SIGPIPE
// must not pass that on), nothing blocked, and without waiting a session of its own.
class SpawnAttributes {
 public:
  explicit SpawnAttributes(bool ownSession) {
    posix_spawnattr_init(&mAttributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // An ignored SIGCHLD survives exec, and the new program's own children would then vanish
    // before it could wait for them.
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&mAttributes, &none);
    posix_spawnattr_setsigdefault(&mAttributes, &defaults);
    // posix_spawn uses the mask and the default set only when these flags ask for them.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (ownSession) flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&mAttributes, flags);
    posix_spawn_file_actions_init(&mActions);
    // The new program inherits no descriptors beyond 0 to 2 (held lock files among them).
    posix_spawn_file_actions_addclosefrom_np(&mActions, 3);
  }
  ~SpawnAttributes() {
    posix_spawn_file_actions_destroy(&mActions);
    posix_spawnattr_destroy(&mAttributes);
  }
  // The destructor destroys both system objects, so a copy would destroy them a second time.
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* Attributes() const { return &mAttributes; }
  const posix_spawn_file_actions_t* Actions() const { return &mActions; }

 private:
  posix_spawnattr_t mAttributes;
  posix_spawn_file_actions_t mActions;
};
}  // namespace

bool GIsApplication(const GPathName& path) {
  GErrorContext::Scope scope(path);
  return IsExecutableFile(NativeUtf8(path));
}

PPosixFileType PPosixGetFileType(const GPathName& path) {
  struct stat info;
  // Every failure of stat counts as missing, also a dangling link or a parent folder that may not
  // be searched.
  if (stat(NativeUtf8(path).c_str(), &info) != 0) return PPosixFileType::kMissing;
  if (S_ISREG(info.st_mode)) return PPosixFileType::kFile;
  if (S_ISDIR(info.st_mode)) return PPosixFileType::kFolder;
  return PPosixFileType::kOther;
}

bool PPosixFindProgramInPath(const GString& name, GPathName& program) {
  const char* searchPath = std::getenv("PATH");
  if (searchPath == nullptr) return false;
  GBuffer leaf = name.ToUTF8();
  std::string folders = searchPath;
  size_t start = 0;
  // For "/a:/b" (size 5) the first pass takes "/a" and sets start to 3, the second takes "/b" and
  // sets start to 6, which ends the loop. A trailing ':' leaves start equal to the size and yields
  // one last empty entry, which is skipped.
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    start = end + 1;
    if (folder.empty() || folder[0] != '/') continue;  // relative entries depend on the current folder
    std::string candidate = folder + "/" + leaf.CStr();
    if (IsExecutableFile(candidate)) {
      program = GPathName(candidate.c_str());
      return true;
    }
  }
  return false;
}

namespace {
// Starts the program in a session of its own unless the caller waits for it.
pid_t Spawn(const GPathName& program, const GTable<GString>& argv, bool ownSession) {
  std::vector<std::string> items;
  items.reserve(static_cast<size_t>(argv.Count()));
  for (const GString& item : argv) {
    GBuffer bytes = item.ToUTF8();
    items.emplace_back(bytes.CStr(), static_cast<size_t>(bytes.Length()));
  }
  std::vector<char*> pointers;
  // Pointers are taken only once items is complete, since a growing vector moves its strings and
  // short ones hold their characters inside themselves. items must also outlive the posix_spawn
  // call.
  for (std::string& item : items) pointers.push_back(&item[0]);
  pointers.push_back(nullptr);

  SpawnAttributes attributes(ownSession);
  pid_t pid = -1;
  std::string file = NativeUtf8(program);
  // posix_spawn returns its error number instead of setting errno. It does not search PATH, and
  // the child gets the environment as it is at this moment.
  int err = posix_spawn(&pid, file.c_str(), attributes.Actions(), attributes.Attributes(), pointers.data(), environ);
  if (err != 0) throw PWin32SystemException(GWin32ErrorFromErrno(err));
  return pid;
}
}  // namespace

void PPosixSpawn(const GPathName& program, const GTable<GString>& argv, bool wait) {
  pid_t pid = Spawn(program, argv, !wait);
  if (wait) {
    WaitFor(pid);
  } else {
    // Nobody else waits for a program started this way; a thread of its own reaps it when it ends.
    std::thread(WaitFor, pid).detach();
  }
}

// No reaping thread is started here, because it would compete with the caller for the child's exit
// status.
int PPosixSpawnChild(const GPathName& program, const GTable<GString>& argv) { return Spawn(program, argv, true); }
