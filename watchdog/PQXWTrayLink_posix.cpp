#include "watchdog/PQXWTrayLink.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {
void CloseQuietly(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}
}  // namespace

PQXWTrayLink::~PQXWTrayLink() { Stop(); }

bool PQXWTrayLink::HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && display[0] != '\0';
}

bool PQXWTrayLink::Start(const std::string& program, const std::string& tip, const std::string& openText,
                         const std::string& quitText) {
  if (mPid > 0 || access(program.c_str(), X_OK) != 0) return false;
  int toTray[2] = {-1, -1};
  int fromTray[2] = {-1, -1};
  if (pipe2(toTray, O_CLOEXEC) != 0) return false;
  if (pipe2(fromTray, O_CLOEXEC) != 0) {
    CloseQuietly(&toTray[0]);
    CloseQuietly(&toTray[1]);
    return false;
  }
  // The program gets the two pipe ends as its standard input and output and nothing else of
  // ours (every descriptor of the watchdog is close-on-exec); its errors go where ours go.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toTray[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromTray[1], STDOUT_FILENO);
  // The watchdog ignores SIGPIPE and handles SIGTERM, SIGINT and SIGHUP; the icon program gets
  // the defaults back, so that a session's end or a kill ends it as any program.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP}) sigaddset(&defaults, signal);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<std::string> items{program, tip, openText, quitText};
  std::vector<char*> argv;
  for (std::string& item : items) argv.push_back(&item[0]);
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  CloseQuietly(&toTray[0]);
  CloseQuietly(&fromTray[1]);
  if (error != 0) {
    CloseQuietly(&toTray[1]);
    CloseQuietly(&fromTray[0]);
    return false;
  }
  fcntl(fromTray[0], F_SETFL, fcntl(fromTray[0], F_GETFL) | O_NONBLOCK);
  mPid = pid;
  mToTray = toTray[1];
  mFromTray = fromTray[0];
  return true;
}

std::vector<PQXWTrayLink::Action> PQXWTrayLink::TakeActions() {
  std::vector<Action> actions;
  if (mFromTray < 0) return actions;
  char buffer[512];
  for (;;) {
    const ssize_t count = read(mFromTray, buffer, sizeof buffer);
    if (count > 0) {
      mPending.append(buffer, static_cast<size_t>(count));
      // A program that talks without end is not the icon; it is not listened to any more.
      if (mPending.size() > 4096) {
        mPending.clear();
        CloseQuietly(&mFromTray);
        break;
      }
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    // The program has gone (or closed its output): nothing more comes.
    if (count == 0) CloseQuietly(&mFromTray);
    break;
  }
  size_t end = 0;
  while ((end = mPending.find('\n')) != std::string::npos) {
    const std::string line = mPending.substr(0, end);
    mPending.erase(0, end + 1);
    const size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    Action action;
    action.kind = line.substr(0, space);
    char* rest = nullptr;
    const long code = std::strtol(line.c_str() + space + 1, &rest, 10);
    if (rest == line.c_str() + space + 1 || *rest != '\0') continue;
    action.code = static_cast<int>(code);
    actions.push_back(action);
  }
  return actions;
}

void PQXWTrayLink::Stop() {
  CloseQuietly(&mToTray);
  CloseQuietly(&mFromTray);
  if (mPid <= 0) return;
  // The end of its input ends the program; one that does not end is killed.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  while (waitpid(mPid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(mPid, SIGKILL);
      waitpid(mPid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  mPid = -1;
}
