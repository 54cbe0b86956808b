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
    Save("QX_ROOT", mSavedRoot, mHadRoot);
    Save("TMPDIR", mSavedTemp, mHadTemp);
    setenv("QX_ROOT", Native("root").c_str(), 1);
    MakeFolder("tmp");
    setenv("TMPDIR", Native("tmp").c_str(), 1);
    GClearSpecialFolderPaths();
  }
  void TearDown() override {
    Restore("QX_ROOT", mSavedRoot, mHadRoot);
    Restore("TMPDIR", mSavedTemp, mHadTemp);
    GClearSpecialFolderPaths();
    FileTest::TearDown();
  }

  static std::string UserName() {
    struct passwd* entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_name : std::to_string(getuid());
  }

 private:
  static void Save(const char* name, std::string& value, bool& had) {
    const char* current = getenv(name);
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
  bool mHadRoot = false;
  bool mHadTemp = false;
};
}  // namespace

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
  GPathName debug;
  GGetDebugFolder(debug);
  EXPECT_EQ(Path("tmp/CorvaneDebug"), debug);

  char self[4096];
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
