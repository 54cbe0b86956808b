/*
 * Starts two real shell children while a guard is in scope and checks, once the guard is gone,
 * that both were ended and reaped and that nothing in the second child's process group still runs.
 * The spawn helper supplies the pids; a null signal and a scan of /proc then give the verdict.
 * Both probes must run after the inner scope closes, because the guard's destructor does the work
 * being judged.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/ChildProcessGuard.h"

extern char** environ;

namespace {

// A child in its own group also starts a grandchild there, as a server starts its helpers.
pid_t StartSleeper(bool ownGroup) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (ownGroup) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means the child's own pid becomes the group id, so the returned pid also names the
    // group for LivingMembers.
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  const char* argv[] = {"/bin/sh", "-c", ownGroup ? "sleep 30 & exec sleep 30" : "exec sleep 30", nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, &attributes, const_cast<char**>(argv), environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  return pid;
}

// Signal 0 delivers nothing and a zombie still accepts it, so ESRCH shows the child was reaped,
// not just killed.
bool IsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Processes of the group that still run; a killed one may stay a zombie until its new parent
// reaps it.
int LivingMembers(pid_t group) {
  int living = 0;
  DIR* proc = opendir("/proc");
  while (dirent* entry = proc != nullptr ? readdir(proc) : nullptr) {
    const std::string stat = "/proc/" + std::string(entry->d_name) + "/stat";
    std::ifstream in(stat);
    std::string line;
    if (!std::getline(in, line)) continue;
    // The command name may itself contain spaces or ')', so parsing starts after the last one: "12
    // (a) b) S 1 12" leaves " S 1 12".
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 1));
    char state = 0;
    int parent = 0;
    int processGroup = 0;
    if (fields >> state >> parent >> processGroup && processGroup == group && state != 'Z') ++living;
  }
  if (proc != nullptr) closedir(proc);
  return living;
}

}  // namespace

TEST(ChildProcessGuardTest, KillsAndReapsEveryChildAndTheGroupsTheyLead) {
  std::vector<pid_t> children;
  {
    ChildProcessGuard guard;
    children.push_back(StartSleeper(false));
    children.push_back(StartSleeper(true));
    for (pid_t pid : children) ASSERT_GT(pid, 0);
  }
  for (pid_t pid : children) EXPECT_TRUE(IsGone(pid)) << pid << " was not reaped";
  EXPECT_EQ(0, LivingMembers(children[1])) << "a grandchild in the group lives on";
  EXPECT_EQ(0, ChildProcessGuard::EndAllChildren());
}
