/*
 * Starts a program with posix_spawn and reads its standard output through a pipe. WaitForLine
 * takes lines from that pipe, while WaitForExit, IsRunning and Kill share the process state. A
 * child can be waited for only once, so whichever of them collects it sets mExited and keeps the
 * status for later calls.
 */
#include "testing/ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

ChildProgram::ChildProgram(const std::vector<std::string>& arguments)
    : mPid(-1), mOutput(-1), mStatus(0), mExited(false) {
  int pipeEnds[2];
  // Neither pipe end survives the exec under its own number; only the copy made on standard output
  // does. Without a pipe nothing is started and mPid stays -1.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  std::vector<char*> argv;
  // The pointers refer to the caller's strings, which live until the spawn has returned.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // posix_spawn does not search PATH, so the first argument must be a path to the program.
  if (posix_spawn(&mPid, argv[0], &actions, nullptr, argv.data(), environ) != 0) mPid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  mOutput = pipeEnds[0];
}

ChildProgram::~ChildProgram() {
  Kill();
  if (mOutput >= 0) ::close(mOutput);
}

bool ChildProgram::WaitForLine(const std::string& text, std::string& line, int timeoutMilliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  for (;;) {
    // Lines already received are checked before waiting. Lines without the text are used up; what
    // follows the match stays in mPending for the next call.
    for (size_t end = mPending.find('\n'); end != std::string::npos; end = mPending.find('\n')) {
      line = mPending.substr(0, end);
      mPending.erase(0, end + 1);
      if (line.find(text) != std::string::npos) return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || mOutput < 0) return false;
    pollfd ready{mOutput, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[512];
    const ssize_t got = ::read(mOutput, buffer, sizeof buffer);
    if (got <= 0) return false;
    mPending.append(buffer, static_cast<size_t>(got));
  }
}

int ChildProgram::WaitForExit(int timeoutMilliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  while (!mExited && mPid > 0) {
    if (::waitpid(mPid, &mStatus, WNOHANG) == mPid) {
      mExited = true;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!mExited) return -1;
  // A program ended by SIGKILL, signal 9, gives 128 + 9 = 137.
  return WIFEXITED(mStatus) ? WEXITSTATUS(mStatus) : 128 + WTERMSIG(mStatus);
}

bool ChildProgram::IsRunning() {
  if (mExited || mPid <= 0) return false;
  if (::waitpid(mPid, &mStatus, WNOHANG) == mPid) mExited = true;
  return !mExited;
}

void ChildProgram::Kill() {
  // IsRunning also collects a program that has already ended, so no signal goes to a process id
  // the system may have given to another process.
  if (IsRunning()) {
    ::kill(mPid, SIGKILL);
    ::waitpid(mPid, &mStatus, 0);
    mExited = true;
  }
}
