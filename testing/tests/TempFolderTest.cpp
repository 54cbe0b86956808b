/*
 * Exercises TempFolder on the real file system: where a folder is made, its mode, and how
 * completely its tree is removed. Most tests build an awkward tree, let the destructor or
 * RemoveTree take it away, and then probe the paths with lstat. Inner scopes mark the moment of
 * removal, so paths are copied out before the folder object ends. Tests that need something to
 * survive keep it in a second folder outside the removed tree.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "testing/TempFolder.h"

namespace {

// Serves as both user and group id when the test starts as root.
constexpr uid_t kNobody = 65534;

// lstat looks at the entry itself, so a link whose target is gone still counts as existing.
bool Exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

// The temporary stream closes at the end of the statement, so the file is complete before the
// caller goes on.
void MakeFile(const std::string& path) { std::ofstream(path) << "data"; }

// Sets TMPDIR for the scope and restores it after.
class ScopedTmpDir {
 public:
  explicit ScopedTmpDir(const std::string& value) {
    const char* old = std::getenv("TMPDIR");
    mHad = old != nullptr;
    // Copied, because the setenv below may invalidate the pointer getenv returned.
    if (mHad) mOld = old;
    setenv("TMPDIR", value.c_str(), 1);
  }
  ~ScopedTmpDir() {
    if (mHad) {
      setenv("TMPDIR", mOld.c_str(), 1);
    } else {
      // An unset variable and an empty one are different states, so the absence is restored too.
      unsetenv("TMPDIR");
    }
  }

 private:
  bool mHad = false;
  std::string mOld;
};

}  // namespace

// Declaration order matters: the two inner folders go first, then TMPDIR is restored, and the
// outer folder that holds them goes last.
TEST(TempFolderTest, IsFreshUnderTmpDirAndNamedAfterItsPrefix) {
  TempFolder outer;
  ASSERT_FALSE(outer.Path().empty());
  ScopedTmpDir tmp(outer.Path());
  TempFolder first("qx-prefix");
  TempFolder second("qx-prefix");
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(0u, first.Path().rfind(outer.Path() + "/qx-prefix-", 0)) << first.Path();
  EXPECT_NE(first.Path(), second.Path());
  struct stat status;
  ASSERT_EQ(0, lstat(first.Path().c_str(), &status));
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_EQ(0700u, status.st_mode & 07777) << "other local users see nothing of a test's files";
}

TEST(TempFolderTest, RemovesFoldersATestMadeUnreadableOrReadOnly) {
  TempFolder folder;
  const std::string path = folder.File("tree");
  std::vector<std::string> made{path};
  ASSERT_EQ(0, mkdir(path.c_str(), 0700));
  // Modes that each stop a plain recursive removal by a user without root rights.
  const struct {
    // Mode 0 denies everything, 0500 blocks unlinking entries, 0300 blocks listing them, and 0600
    // lists names but blocks reaching them.
    const char* name;
    mode_t mode;
  } cases[] = {{"none", 0}, {"readonly", 0500}, {"nolist", 0300}, {"nosearch", 0600}};
  for (const auto& each : cases) {
    const std::string sub = path + "/" + each.name;
    ASSERT_EQ(0, mkdir(sub.c_str(), 0700));
    ASSERT_EQ(0, mkdir((sub + "/deeper").c_str(), 0700));
    for (const char* file : {"/file", "/.hidden", "/deeper/file"}) MakeFile(sub + file);
    made.insert(made.end(), {sub, sub + "/deeper", sub + "/file", sub + "/.hidden", sub + "/deeper/file"});
  }
  // Root passes every mode bit, so under root the tree goes to a user who has to get the rights back.
  const bool asOtherUser = geteuid() == 0;
  if (asOtherUser) {
    for (const std::string& each : made) ASSERT_EQ(0, lchown(each.c_str(), kNobody, kNobody)) << each;
  }
  for (const auto& each : cases) {
    const std::string sub = path + "/" + each.name;
    // The deeper folder is changed first: once its parent has lost search permission, an ordinary
    // user could no longer reach it.
    ASSERT_EQ(0, chmod((sub + "/deeper").c_str(), each.mode));
    ASSERT_EQ(0, chmod(sub.c_str(), each.mode));
  }
  ASSERT_EQ(0, chmod(path.c_str(), 0500));

  if (asOtherUser) {
    // Removing the tree's top entry needs write and search rights on its parent, which root
    // created with mode 0700.
    ASSERT_EQ(0, chmod(folder.Path().c_str(), 0777));
    const pid_t child = fork();
    // The group changes first, since after giving up root the process could no longer change it.
    // _exit keeps the child from running the parent's destructors and removing the folder itself.
    if (child == 0) _exit(setgid(kNobody) == 0 && setuid(kNobody) == 0 && TempFolder::RemoveTree(path) ? 0 : 1);
    ASSERT_GT(child, 0);
    int status = -1;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  } else {
    EXPECT_TRUE(TempFolder::RemoveTree(path));
  }
  EXPECT_FALSE(Exists(path));
}

TEST(TempFolderTest, RemovesLinksButNothingTheyPointTo) {
  TempFolder outside;
  const std::string kept = outside.File("kept");
  ASSERT_EQ(0, mkdir(kept.c_str(), 0700));
  MakeFile(kept + "/file");
  MakeFile(outside.File("file"));
  std::string path;
  {
    TempFolder folder;
    path = folder.Path();
    ASSERT_EQ(0, symlink(kept.c_str(), folder.File("to-folder").c_str()));
    ASSERT_EQ(0, symlink(kept.c_str(), folder.File("to-folder.lnk").c_str()));
    ASSERT_EQ(0, symlink(outside.File("file").c_str(), folder.File("to-file").c_str()));
    // A folder the link points to keeps its mode too: only the tree's own folders get rights back.
    ASSERT_EQ(0, chmod(kept.c_str(), 0500));
  }
  EXPECT_FALSE(Exists(path));
  EXPECT_TRUE(Exists(kept + "/file"));
  EXPECT_TRUE(Exists(outside.File("file")));
  struct stat status;
  ASSERT_EQ(0, lstat(kept.c_str(), &status));
  EXPECT_EQ(0500u, status.st_mode & 07777);
}

TEST(TempFolderTest, RemoveTreeAcceptsOnlyAbsolutePathsAndAMissingTreeIsGone) {
  TempFolder folder;
  // A missing tree counts as success because the wanted end state already holds; the empty and
  // relative paths below are refused instead.
  EXPECT_TRUE(TempFolder::RemoveTree(folder.File("missing")));
  EXPECT_FALSE(TempFolder::RemoveTree(""));
  EXPECT_FALSE(TempFolder::RemoveTree("relative/path"));
  ASSERT_EQ(0, mkdir(folder.File("sub").c_str(), 0700));
  MakeFile(folder.File("sub/file"));
  EXPECT_TRUE(TempFolder::RemoveTree(folder.File("sub")));
  EXPECT_FALSE(Exists(folder.File("sub")));
  EXPECT_TRUE(Exists(folder.Path()));
}

TEST(TempFolderTest, RemovesEntriesWhoseNamesAreNotUtf8) {
  std::string path;
  {
    TempFolder folder;
    path = folder.Path();
    // The byte 0xff never occurs in UTF-8. The '-' also ends the hex escape, which would otherwise
    // swallow any following hex digits.
    ASSERT_EQ(0, mkdir(folder.File("bad\xff-folder").c_str(), 0700));
    MakeFile(folder.File("bad\xff-folder/bad\xfe\xc3-file"));
    // A lone continuation byte, so the whole name is invalid.
    MakeFile(folder.File("\x80"));
  }
  EXPECT_FALSE(Exists(path));
}
