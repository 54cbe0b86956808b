/*
 * Checks that special folders are derived from the environment, made when asked for, held between
 * calls and replaced by registration. The fixture points the environment into the test's own
 * folder and clears the held paths before and after each test, because a path computed earlier
 * would outlive the variable it came from. The tests compare the answers with paths below that
 * folder; the last one plants unfit debug folders and expects a refusal.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "testing/FileTest.h"

namespace {
// Runs with QX_ROOT and TMPDIR inside the test's own folder, and restores both afterwards.
class SpecialFoldersTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    // Saving has to come before the first setenv, or TearDown would put the test's own values
    // back.
    Save("QX_ROOT", mSavedRoot, mHadRoot);
    Save("TMPDIR", mSavedTemp, mHadTemp);
    Save("XDG_RUNTIME_DIR", mSavedRuntime, mHadRuntime);
    setenv("QX_ROOT", Native("root").c_str(), 1);
    MakeFolder("tmp");
    setenv("TMPDIR", Native("tmp").c_str(), 1);
    MakeFolder("run");
    setenv("XDG_RUNTIME_DIR", Native("run").c_str(), 1);
    GClearSpecialFolderPaths();
  }
  void TearDown() override {
    Restore("QX_ROOT", mSavedRoot, mHadRoot);
    Restore("TMPDIR", mSavedTemp, mHadTemp);
    Restore("XDG_RUNTIME_DIR", mSavedRuntime, mHadRuntime);
    GClearSpecialFolderPaths();
    FileTest::TearDown();
  }

  // An account without a passwd entry goes by its numeric id, so id 1000 would give the expected
  // home root/home/1000.
  static std::string UserName() {
    struct passwd* entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_name : std::to_string(getuid());
  }

 private:
  static void Save(const char* name, std::string& value, bool& had) {
    const char* current = getenv(name);
    // Tells an unset variable from one set to empty text, which Restore must treat differently.
    had = current != nullptr;
    value = had ? current : "";
  }
  static void Restore(const char* name, const std::string& value, bool had) {
    if (had) {
      setenv(name, value.c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  std::string mSavedRoot;
  std::string mSavedTemp;
  std::string mSavedRuntime;
  bool mHadRoot = false;
  bool mHadTemp = false;
  bool mHadRuntime = false;
};
}  // namespace

// None of these folders is planted first, so the existence check on root/opt shows that asking for
// a folder makes it. Numbers 33 and 35 lie one level below the folders of -3 and -4.
TEST_F(SpecialFoldersTest, MachineAndUserFoldersLieUnderTheRootAndAreCreated) {
  std::string home = "root/home/" + UserName();
  struct Case {
    int number;
    std::string relative;
  } cases[] = {
      {-1, "root/usr"},
      {-3, "root/var/lib/quarrix"},
      {-4, home + "/.config"},
      {-7, "root/usr/bin"},
      {33, "root/var/lib/quarrix/Corvane Prefs Folder"},
      {35, home + "/.config/Corvane Prefs Folder"},
  };
  for (const Case& c : cases) EXPECT_EQ(Path(c.relative), GGetSpecialFolderPath(c.number)) << c.number;
  GPathName folder;
  GGetMyDocumentsFolder(folder);
  EXPECT_EQ(Path(home + "/Documents"), folder);
  GGetDesktopFolder(folder);
  EXPECT_EQ(Path(home + "/Desktop"), folder);
  GGetProgramFilesFolder(folder);
  EXPECT_EQ(Path("root/opt"), folder);
  EXPECT_TRUE(GFolderExists(folder));
  GGetRootFolder(folder);
  EXPECT_EQ(Path("root"), folder);
  EXPECT_EQ(40072, RaisedBy([&] { GGetSpecialFolder(99, folder); }));
}

TEST_F(SpecialFoldersTest, TemporaryProgramAndResourceFolders) {
  GPathName temp;
  GGetTempFolder(temp);
  EXPECT_EQ(Path("tmp"), temp);
  EXPECT_EQ(temp, GGetSpecialFolderPath(-2));
  // The debug folder is private to the user and only made when a debug file is written.
  GPathName debug;
  GGetDebugFolder(debug);
  EXPECT_TRUE(debug.IsEmpty());
  GGetUserDebugFolder(debug);
  EXPECT_EQ(Path("run/quarrix-debug"), debug);
  struct stat status {};
  // lstat looks at the entry itself, so a link could not pass with the mode of its target.
  ASSERT_EQ(0, lstat(Native("run/quarrix-debug").c_str(), &status));
  EXPECT_EQ(0700u, status.st_mode & 0777u);
  GGetDebugFolder(debug);
  EXPECT_EQ(Path("run/quarrix-debug/CorvaneDebug"), debug);

  char self[4096];
  // readlink writes no terminating zero, so one byte is kept back for it.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  GPathName program(self);
  EXPECT_EQ(program, GGetSpecialFolderPath(-5));
  EXPECT_EQ(program, GGetSpecialFolderPath(-6));  // the base library is linked into the program
  GPathName resources = program.GetParent();
  resources.AppendString("Resources");
  EXPECT_EQ(resources, GGetSpecialFolderPath(11));
  resources.AppendString("lng");
  EXPECT_EQ(resources, GGetSpecialFolderPath(22));

  // No clearing call is needed here: the temporary folder follows the environment at once, unlike
  // number -3 in the next test.
  unsetenv("TMPDIR");
  GGetTempFolder(temp);
  EXPECT_EQ(GPathName("/tmp"), temp);
}

TEST_F(SpecialFoldersTest, EntriesAreComputedOnceAndRegistrationsReplaceThem) {
  EXPECT_TRUE(GGetSpecialFolderPath(3108).IsEmpty());
  GSetSpecialFolderPath(3108, Path("server"));
  EXPECT_EQ(Path("server"), GGetSpecialFolderPath(3108));

  GPathName before = GGetSpecialFolderPath(-3);
  setenv("QX_ROOT", Native("other").c_str(), 1);
  EXPECT_EQ(before, GGetSpecialFolderPath(-3));
  GSetSpecialFolderPath(-3, Path("replaced"));
  EXPECT_EQ(Path("replaced"), GGetSpecialFolderPath(-3));
  // Clearing drops both kinds of entry: -3 is computed again from the new root, and the registered
  // 3108 is empty again.
  GClearSpecialFolderPaths();
  EXPECT_EQ(Path("other/var/lib/quarrix"), GGetSpecialFolderPath(-3));
  EXPECT_TRUE(GGetSpecialFolderPath(3108).IsEmpty());
}

TEST_F(SpecialFoldersTest, CurrentFolder) {
  GPathName current;
  GGetCurrentFolder(current);
  char cwd[4096];
  ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
  EXPECT_EQ(GPathName(cwd), current);
}

TEST_F(SpecialFoldersTest, ADebugFolderOthersCouldReachIsRefused) {
  MakeFolder("elsewhere");
  // The link's target has the right mode, so the refusal must come from the link itself.
  ASSERT_EQ(0, chmod(Native("elsewhere").c_str(), 0700));
  const std::string folder = Native("run/quarrix-debug");
  struct Case {
    const char* what;
    int mode;      // a folder of this mode, or a link to "elsewhere" when 0
    uid_t owner;   // changed only when the tests run as root
  } cases[] = {
      {"a link", 0, 0},
      {"open to others", 0755, 0},
      {"another user's", 0700, 65534},
  };
  for (const Case& c : cases) {
    if (c.owner != 0 && geteuid() != 0) continue;
    if (c.mode == 0) {
      MakeLink(Native("elsewhere"), "run/quarrix-debug");
    } else {
      ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
      // The umask can cut down the mode given to mkdir; chmod sets the exact bits, so 0755 really
      // is open to others.
      ASSERT_EQ(0, chmod(folder.c_str(), static_cast<mode_t>(c.mode)));
      if (c.owner != 0) {
        ASSERT_EQ(0, chown(folder.c_str(), c.owner, c.owner));
      }
    }
    GPathName path;
    EXPECT_EQ(0u, DescriptionOf([&] { GGetUserDebugFolder(path); }).find("The debug folder " + folder)) << c.what;
    EXPECT_EQ(0u, DescriptionOf([&] { GGetDebugFolder(path); }).find("The debug folder " + folder)) << c.what;
    // Removes a planted link without touching its target, and frees the name for the next case.
    std::filesystem::remove(folder);
  }
}
