/*
 * Gives tests a scratch folder, file and text helpers, a free loopback port and a child process
 * whose standard output they can read. WaitForLine takes the child's output from a pipe and keeps
 * what it has not yet used in mPending. WaitForExit, IsRunning and Kill share mStatus and mExited:
 * whichever of them reaps the process stores its status there, and the others then no longer wait
 * for it, since a process can be reaped only once.
 */
#include "SharedTestSupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

TempFolder::TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qx-shared-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable, terminated copy. If it
  // fails, mPath stays empty and the destructor removes nothing.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) != nullptr) mPath = buffer.data();
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!mPath.empty()) std::filesystem::remove_all(mPath, ignored);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
}

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  // Goes on behind each match, so overlaps do not count: "aa" is found twice in "aaaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = -1;
  // The port is still 0 here, which lets the kernel pick a free one; getsockname then tells which.
  // Any failure leaves -1.
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

ChildProgram::ChildProgram(const std::vector<std::string>& arguments)
    : mPid(-1), mOutput(-1), mStatus(0), mExited(false) {
  int pipeEnds[2];
  // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 makes as its standard
  // output does not inherit the flag.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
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
    // Lines without the text are dropped: with "a\nready\nb" pending, a search for "ready"
    // discards "a" and leaves "b" for the next call.
    for (size_t end = mPending.find('\n'); end != std::string::npos; end = mPending.find('\n')) {
      line = mPending.substr(0, end);
      mPending.erase(0, end + 1);
      if (line.find(text) != std::string::npos) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || mOutput < 0) return false;
    pollfd ready{mOutput, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[512];
    const ssize_t got = ::read(mOutput, buffer, sizeof buffer);
    // End of output or a read error; an unfinished last line is not matched.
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
  // A child ended by a signal reports as in a shell: SIGKILL, 9, gives 137.
  return WIFEXITED(mStatus) ? WEXITSTATUS(mStatus) : 128 + WTERMSIG(mStatus);
}

bool ChildProgram::IsRunning() {
  if (mExited || mPid <= 0) return false;
  if (::waitpid(mPid, &mStatus, WNOHANG) == mPid) mExited = true;
  return !mExited;
}

void ChildProgram::Kill() {
  // Once reaped, the process number may belong to another process, so only a child still unreaped
  // is signalled.
  if (IsRunning()) {
    ::kill(mPid, SIGKILL);
    ::waitpid(mPid, &mStatus, 0);
    mExited = true;
  }
}
