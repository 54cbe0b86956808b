#include "testing/ChildProcessGuard.h"

#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {
constexpr const char* kDieWithParent = "QX_DIE_WITH_PARENT";

// The parent's id from /proc/<pid>/stat; the command name in parentheses may hold blanks.
int ParentOf(int pid) {
  char file[64];
  std::snprintf(file, sizeof file, "/proc/%d/stat", pid);
  FILE* stat = std::fopen(file, "re");
  if (stat == nullptr) return -1;
  char line[1024];
  const bool read = std::fgets(line, sizeof line, stat) != nullptr;
  std::fclose(stat);
  if (!read) return -1;
  const char* close = std::strrchr(line, ')');
  char state = 0;
  int parent = -1;
  if (close == nullptr || std::sscanf(close + 1, " %c %d", &state, &parent) != 2) return -1;
  return parent;
}

std::vector<int> Children() {
  std::vector<int> children;
  const int self = static_cast<int>(getpid());
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return children;
  while (dirent* entry = readdir(proc)) {
    const int pid = std::atoi(entry->d_name);
    if (pid > 0 && ParentOf(pid) == self) children.push_back(pid);
  }
  closedir(proc);
  return children;
}

// Another waiter (a reaping thread of the process code) may take the child first: then the
// wait fails with ECHILD and the child is gone all the same.
void Reap(int pid) {
  for (int waited = 0; waited < 5000; waited += 5) {
    int status = 0;
    const pid_t result = waitpid(pid, &status, WNOHANG);
    if (result == pid || (result < 0 && errno != EINTR)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
}  // namespace

ChildProcessGuard::ChildProcessGuard(bool dieWithParent) : mDieWithParent(dieWithParent) {
  if (mDieWithParent) setenv(kDieWithParent, std::to_string(getpid()).c_str(), 1);
}

ChildProcessGuard::~ChildProcessGuard() {
  EndAllChildren();
  if (mDieWithParent) unsetenv(kDieWithParent);
}

int ChildProcessGuard::EndAllChildren() {
  int found = 0;
  // Children that start more while they are killed are caught by the next round.
  for (int round = 0; round < 10; ++round) {
    const std::vector<int> children = Children();
    if (children.empty()) break;
    for (int pid : children) {
      if (getpgid(pid) == pid) kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
    }
    for (int pid : children) Reap(pid);
    found += static_cast<int>(children.size());
  }
  return found;
}
