// Behaviour between processes: the test program starts copies of itself that hold the lock file
// or save in a loop. A child is recognised by its environment before the tests start.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/encoding/GEncoding.h"
#include "base/prefs/GPrefsFile.h"
#include "base/prefs/GSharedPrefsFile.h"
#include "testing/PrefsTestFolder.h"
#include "base/process/GLockFile.h"
#include "base/process/GLockFileGuard.h"
#include "base/stream/GBufferWriter.h"
#include "base/stream/GTextWriter.h"
#include "testing/Utf8Text.h"

extern char** environ;

namespace {
const char* const kModeVariable = "QX_PREFS_TEST_CHILD";
const char* const kPathVariable = "QX_PREFS_TEST_PATH";

// Big enough that a save takes a while, so that kills land in the middle of one.
void Fill(GPrefsStore& store, char variant) {
  std::string value(120, variant);
  for (int g = 0; g < 40; ++g) {
    for (int k = 0; k < 50; ++k) {
      store.SetValue(GBuffer(("Group" + std::to_string(g)).c_str()), GBuffer(("Key" + std::to_string(k)).c_str()),
                     GString(value.c_str()));
    }
  }
}

void Signal(const char* text) { (void)!write(STDOUT_FILENO, text, 1); }

int RunChild(const std::string& mode, const std::string& path) {
  GPathName pathName(path.c_str());
  if (mode == "hold-lock") {
    GSharedPrefsFile shared(pathName, GEncoding::GetUnicode());
    {
      GLockFileGuard lock(shared.GetLockPath(), GLockFile::kWriteLock, true);
      Signal("R");
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      PrefsTestFolder::Write(path + ".released", "x");
    }
    return 0;
  }
  if (mode == "save-loop") {
    // Two stores filled once, so that the loop spends its time saving.
    GPrefsFile a(pathName, GEncoding::GetUnicode());
    GPrefsFile b(pathName, GEncoding::GetUnicode());
    Fill(a, 'a');
    Fill(b, 'b');
    for (bool first = true;; first = false) {
      a.SetModified(true);
      a.Flush();
      if (first) Signal("R");
      b.SetModified(true);
      b.Flush();
    }
  }
  return 2;
}

struct ChildDispatch {
  ChildDispatch() {
    const char* mode = std::getenv(kModeVariable);
    const char* path = std::getenv(kPathVariable);
    if (mode != nullptr && path != nullptr) _exit(RunChild(mode, path));
  }
} gChildDispatch;

// A copy of this program in the given child mode; its standard output is a pipe whose first byte
// says it is ready.
class Child {
 public:
  Child(const std::string& mode, const std::string& path) : mPid(-1), mOutput(-1) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
    env.push_back(std::string(kModeVariable) + "=" + mode);
    env.push_back(std::string(kPathVariable) + "=" + path);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* argv[] = {program, nullptr};
    if (posix_spawn(&mPid, program, &actions, nullptr, argv, envp.data()) != 0) mPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    mOutput = pipeEnds[0];
  }
  ~Child() {
    if (mPid > 0) {
      kill(mPid, SIGKILL);
      Wait();
    }
    if (mOutput >= 0) close(mOutput);
  }
  bool WaitReady() {
    char c = 0;
    return mPid > 0 && read(mOutput, &c, 1) == 1 && c == 'R';
  }
  int Wait() {
    int status = 0;
    waitpid(mPid, &status, 0);
    mPid = -1;
    return status;
  }
  void Kill() { kill(mPid, SIGKILL); }

 private:
  pid_t mPid;
  int mOutput;
};

// What a reader finds after a save was interrupted: "a" or "b" when the file holds one whole save
// of that variant, otherwise a description of the damage.
std::string Variant(const std::string& path) {
  std::string bytes = PrefsTestFolder::Read(path);
  std::string end = Utf16LE("#ENDPREFS\r\n");
  if (bytes.size() < end.size() || bytes.compare(bytes.size() - end.size(), end.size(), end) != 0) {
    return "truncated at " + std::to_string(bytes.size());
  }
  GPrefsFile store(GPathName(path.c_str()), GEncoding::GetUnicode());
  std::string seen;
  int count = 0;
  for (int g = 0; g < 40; ++g) {
    for (int k = 0; k < 50; ++k) {
      std::string value = Utf8(store.GetValue(GBuffer(("Group" + std::to_string(g)).c_str()),
                                              GBuffer(("Key" + std::to_string(k)).c_str())));
      if (value.size() != 120) return "short value";
      if (seen.empty()) seen = value.substr(0, 1);
      if (value != std::string(120, seen[0])) return "mixed values";
      ++count;
    }
  }
  return count == 2000 ? seen : "missing entries";
}
}  // namespace

TEST(SharedPrefsProcessTest, SaveWaitsForTheExclusiveLockOfAnotherProcess) {
  PrefsTestFolder folder;
  std::string path = folder.File("Corvane.uprefs");
  GSharedPrefsFile shared(GPathName(path.c_str()), GEncoding::GetUnicode());
  shared.SetValue(GBuffer("G"), GBuffer("k"), GString("parent"));

  Child child("hold-lock", path);
  ASSERT_TRUE(child.WaitReady());
  shared.Flush();
  // The child marks its release before it lets go of the lock: the save must have waited for it.
  EXPECT_TRUE(std::filesystem::exists(path + ".released"));
  EXPECT_EQ(0, child.Wait());
  GSharedPrefsFile reread(GPathName(path.c_str()), GEncoding::GetUnicode());
  EXPECT_EQ("parent", Utf8(reread.GetValue(GBuffer("G"), GBuffer("k"))));
}

TEST(SharedPrefsProcessTest, KilledSaveLeavesTheOldOrTheNewFile) {
  PrefsTestFolder folder;
  std::string path = folder.File("state.uprefs");
  for (int round = 0; round < 20; ++round) {
    Child child("save-loop", path);
    ASSERT_TRUE(child.WaitReady());
    std::this_thread::sleep_for(std::chrono::microseconds(500 * round + 200));
    child.Kill();
    child.Wait();
    std::string variant = Variant(path);
    EXPECT_TRUE(variant == "a" || variant == "b") << "round " << round << ": " << variant;
  }
}
