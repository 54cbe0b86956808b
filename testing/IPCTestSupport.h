#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/ipc/GIPCFolder.h"
#include "base/ipc/GIPCNames.h"
#include "testing/TempFolder.h"

// Every test gets its own IPC folder, so that tests and a user's own processes never meet.
class IPCFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mTemp = std::make_unique<TempFolder>("qx-ipc-test");
    mFolder = mTemp->Path();
    ASSERT_FALSE(mFolder.empty());
    setenv(GIPCFolder::kEnvironmentVariable, mFolder.c_str(), 1);
  }
  void TearDown() override {
    unsetenv(GIPCFolder::kEnvironmentVariable);
    EXPECT_TRUE(TempFolder::RemoveTree(mFolder)) << mFolder;
    mTemp.reset();
  }
  std::string mFolder;

 private:
  std::unique_ptr<TempFolder> mTemp;
};

// The same with the table of inter-process names, as library start-up makes it.
class IPCTest : public IPCFolderTest {
 protected:
  void SetUp() override {
    IPCFolderTest::SetUp();
    GIPCNameTable::Create();
  }
  void TearDown() override {
    GIPCNameTable::Destroy();
    IPCFolderTest::TearDown();
  }
};

// Two pipes between a test and a forked child: each side sends single bytes to the other.
class ChildChannel {
 public:
  ChildChannel() {
    EXPECT_EQ(0, pipe(mToChild));
    EXPECT_EQ(0, pipe(mToParent));
  }
  ~ChildChannel() {
    for (int fd : {mToChild[0], mToChild[1], mToParent[0], mToParent[1]}) close(fd);
  }
  // Runs the body in a child process, which ends with the body's result as its exit code.
  pid_t Fork(const std::function<int(ChildChannel&)>& body) {
    pid_t pid = fork();
    if (pid == 0) {
      int code = 90;
      try {
        code = body(*this);
      } catch (...) {
        code = 91;
      }
      _exit(code);
    }
    return pid;
  }
  void TellChild(char c) { ASSERT_EQ(1, write(mToChild[1], &c, 1)); }
  void TellParent(char c) {
    if (write(mToParent[1], &c, 1) != 1) _exit(92);
  }
  char FromChild() { return Read(mToParent[0]); }
  char FromParent() { return Read(mToChild[0]); }
  void SendToParent(const std::string& text) {
    if (write(mToParent[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(93);
  }

 private:
  static char Read(int fd) {
    char c = 0;
    return read(fd, &c, 1) == 1 ? c : 0;
  }
  int mToChild[2];
  int mToParent[2];
};

inline int WaitForExit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline void KillAndReap(pid_t pid) {
  kill(pid, SIGKILL);
  WaitForExit(pid);
}

// Polls until the condition holds or the time runs out.
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 10000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}
