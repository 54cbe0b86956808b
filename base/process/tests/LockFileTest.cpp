/*
 * Tests the lock file and its guard, both within one process and between two. For a second
 * process, ChildLock starts this same test binary with a role in an environment variable; the
 * child tries the lock and writes the outcome to an answer file, which the parent reads. mOut
 * names only the latest answer file, so the answer of a child that was not waited for has to be
 * read before the next one starts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "base/error/GException.h"
#include "base/path/GPathName.h"
#include "base/process/GLockFile.h"
#include "base/process/GLockFileGuard.h"
#include "base/process/GProcess.h"
#include "base/process/tests/ProcessTestChild.h"
#include "base/process/tests/ProcessTestSupport.h"
#include "base/string/GString.h"
#include "base/system/GStopwatch.h"

namespace {
class LockFileTest : public ::testing::Test {
 protected:
  GPathName LockPath() const { return GPathName(mFolder.File("shared.uprefslock").c_str()); }

  // Starts this test program again to take a lock with a guard; "1" obtained, "0" refused,
  // "E<code>" raised. Without waiting for the child, its answer is read later with Answer.
  std::string ChildLock(int type, bool guardWaits, const std::string& lockFile, bool waitForChild = true) {
    // A new file name per child keeps an earlier answer from being taken for this one.
    mOut = mFolder.File("answer" + std::to_string(++mChildren));
    // The child accepts exactly five fields, so a '|' in one of the paths would leave it without
    // an answer.
    std::string role = "lock|" + std::to_string(type) + "|" + (guardWaits ? "1" : "0") + "|" + lockFile + "|" + mOut;
    // The child receives its environment when it starts, so the old value may come back as soon as
    // the launch has returned.
    ScopedEnvironment environment(kChildRoleVariable, role);
    GLaunchProcess(GPathName(SelfPath().c_str()), waitForChild, GString(""));
    // After a waited launch the child has ended and its answer is either there or will not come,
    // so a single look with timeout 0 is enough.
    return waitForChild ? ReadWhenPresent(mOut, 0) : std::string();
  }
  std::string Answer(int timeoutMilliseconds) const { return ReadWhenPresent(mOut, timeoutMilliseconds); }

  TempFolder mFolder;
  std::string mOut;
  int mChildren = 0;
};

// Returns 0 when nothing is raised. That includes a refused lock, because the result of Lock is
// dropped here.
int LockCode(GLockFile& lockFile, int type) {
  try {
    lockFile.Lock(type);
  } catch (const GException& e) {
    return e.GetCode();
  }
  return 0;
}
}  // namespace

TEST_F(LockFileTest, LockStatesOfOneObject) {
  std::unique_ptr<GLockFile> lockFile(GLockFile::Create(LockPath()));
  EXPECT_TRUE(lockFile->GetPath() == LockPath());
  EXPECT_TRUE(lockFile->IsLockedAs(GLockFile::kNoLock));
  EXPECT_FALSE(lockFile->Unlock());
  EXPECT_TRUE(lockFile->Lock(GLockFile::kReadLock));
  EXPECT_EQ(0, access(mFolder.File("shared.uprefslock").c_str(), F_OK)) << "the lock file is created";
  EXPECT_FALSE(lockFile->Lock(GLockFile::kWriteLock)) << "one lock at a time";
  EXPECT_TRUE(lockFile->IsLockedAs(GLockFile::kReadLock));
  EXPECT_TRUE(lockFile->Unlock());
  EXPECT_FALSE(lockFile->Unlock());
  // An unknown lock type is refused with false instead of an exception, and the object stays
  // unlocked.
  EXPECT_FALSE(lockFile->Lock(3));
  EXPECT_TRUE(lockFile->IsLockedAs(GLockFile::kNoLock));
  EXPECT_EQ(0, access(mFolder.File("shared.uprefslock").c_str(), F_OK)) << "the lock file is never deleted";
}

// This needs locks that belong to the open file, as those of flock do. Record locks of fcntl
// belong to the process, and the second guard would get its lock.
TEST_F(LockFileTest, ObjectsInOneProcessExcludeEachOther) {
  GLockFileGuard writer(LockPath(), GLockFile::kWriteLock, false);
  ASSERT_TRUE(writer.IsLocked());
  EXPECT_TRUE(writer.HasLock(GLockFile::kWriteLock));
  EXPECT_TRUE(writer.HasLock(GLockFile::kReadLock)) << "a write lock counts as a read lock";
  GLockFileGuard reader(LockPath(), GLockFile::kReadLock, false);
  EXPECT_FALSE(reader.IsLocked());
  EXPECT_FALSE(reader.HasLock(GLockFile::kReadLock));
}

TEST_F(LockFileTest, TwoProcessesShareReadLocksButNotAWriteLock) {
  std::string lockFile = Utf8(LockPath().GetNativePath());
  {
    // Each guard lives in a block of its own, so its lock is gone before the next step. The write
    // lock of the last child would be refused if either guard still held on.
    GLockFileGuard reader(LockPath(), GLockFile::kReadLock, false);
    ASSERT_TRUE(reader.IsLocked());
    EXPECT_EQ("1", ChildLock(GLockFile::kReadLock, false, lockFile));
    EXPECT_EQ("0", ChildLock(GLockFile::kWriteLock, false, lockFile));
  }
  {
    GLockFileGuard writer(LockPath(), GLockFile::kWriteLock, false);
    ASSERT_TRUE(writer.IsLocked());
    EXPECT_EQ("0", ChildLock(GLockFile::kReadLock, false, lockFile));
    EXPECT_EQ("0", ChildLock(GLockFile::kWriteLock, false, lockFile));
  }
  EXPECT_EQ("1", ChildLock(GLockFile::kWriteLock, false, lockFile)) << "released with the guards";
}

TEST_F(LockFileTest, AWaitingGuardGetsTheLockWhenTheHolderLetsGo) {
  std::string lockFile = Utf8(LockPath().GetNativePath());
  // Held by pointer so that the test can choose the moment of release with reset.
  auto holder = std::make_unique<GLockFileGuard>(LockPath(), GLockFile::kWriteLock, false);
  ASSERT_TRUE(holder->IsLocked());
  // Waiting for the child here would hang: it waits for the very lock this process holds.
  ChildLock(GLockFile::kReadLock, true, lockFile, false);
  EXPECT_EQ("", Answer(500)) << "the child waits while the write lock is held";
  holder.reset();
  // The 20 seconds are only an upper bound; the read returns as soon as the answer file appears.
  EXPECT_EQ("1", Answer(20000));
}

TEST_F(LockFileTest, AMissingFolderRaisesAtOnceEvenWhenWaiting) {
  std::string lockFile = mFolder.File("no such folder/shared.uprefslock");
  GStopwatch watch;
  watch.Start();
  // The child asks its guard to wait, yet the missing folder must raise through it. A guard that
  // kept trying would hang this test, since ChildLock waits for the child to end.
  EXPECT_EQ("E40092", ChildLock(GLockFile::kWriteLock, true, lockFile));
  std::unique_ptr<GLockFile> local(GLockFile::Create(GPathName(lockFile.c_str())));
  // The same code comes from the lock file itself, without a guard, and the failed attempt leaves
  // the object unlocked.
  EXPECT_EQ(40092, LockCode(*local, GLockFile::kReadLock));
  EXPECT_TRUE(local->IsLockedAs(GLockFile::kNoLock));
}

TEST_F(LockFileTest, ALockFileThatCannotBeOpenedRaisesWithItsPath) {
  // A folder in the lock file's place cannot be opened as a file, whoever runs the test.
  std::string folder = mFolder.File("folder.lock");
  mkdir(folder.c_str(), 0755);
  std::unique_ptr<GLockFile> lockFile(GLockFile::Create(GPathName(folder.c_str())));
  try {
    lockFile->Lock(GLockFile::kWriteLock);
    FAIL() << "a folder was locked";
  } catch (const GException& e) {
    EXPECT_EQ(40094, e.GetCode());
    // The message is the bare path, so a caller can show which lock file is at fault.
    EXPECT_EQ(folder, Utf8(e.GetMessage()));
  }
  EXPECT_EQ("E40094", ChildLock(GLockFile::kReadLock, true, folder)) << "no endless wait";

  if (geteuid() == 0) return;  // root opens any file
  std::string denied = mFolder.File("denied.lock");
  // Mode 0000 denies the file even to its owner, which makes opening it fail for an ordinary user.
  WriteFile(denied, "", 0000);
  std::unique_ptr<GLockFile> deniedLock(GLockFile::Create(GPathName(denied.c_str())));
  EXPECT_EQ(40094, LockCode(*deniedLock, GLockFile::kReadLock));
}
