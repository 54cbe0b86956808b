/*
 * Checks the lookup of special folders and files by four-character selector. Each test points
 * QX_ROOT at its own folder, so the results can be compared with paths under mRoot and nothing is
 * created in the user's real folders. Most expectations build on the application data folder,
 * which AppData() creates and returns with a closing "/".
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "sysframework/core/NimSysConvert.h"
#include "sysframework/file/NoxSpecialFolders.h"
#include "sysframework/testing/SysFileTestSupport.h"
#include "testing/FileTest.h"

using namespace NimSys;

// Every machine and user folder lies under QX_ROOT, here the test's own folder.
class SpecialFoldersTest : public FileTest {
 protected:
  void SetUp() override {
    // The base class has to run first, because mRoot is used below.
    FileTest::SetUp();
    const char* old = getenv("QX_ROOT");
    // The old value is copied before setenv(), which may invalidate the pointer that getenv()
    // returned. mHadRoot tells an empty variable from one that was not set, so TearDown() can
    // restore either.
    mOldRoot = old != nullptr ? old : "";
    mHadRoot = old != nullptr;
    setenv("QX_ROOT", mRoot.c_str(), 1);
  }
  void TearDown() override {
    if (mHadRoot) {
      setenv("QX_ROOT", mOldRoot.c_str(), 1);
    } else {
      unsetenv("QX_ROOT");
    }
    FileTest::TearDown();
  }

  std::string AppData() {
    NoxFileSpec spec;
    EXPECT_EQ(0, getSystemFolder(kNoxCsidlAppData, true, spec));
    return PathOf(spec);
  }

  std::string mOldRoot;
  bool mHadRoot = false;
};

TEST_F(SpecialFoldersTest, FoldersBySelector) {
  std::string appData = AppData();
  // rfind() with position 0 can only match at the start, so this tests for a prefix.
  EXPECT_EQ(0u, appData.rfind(mRoot + "/", 0));
  NoxFileSpec spec;
  EXPECT_TRUE(getSpecialFolder(spec, FourCharCode("pref"), false));
  EXPECT_EQ(appData, PathOf(spec));

  // Without the create flag a known selector fails while its folder is missing, and the spec is
  // cleared.
  EXPECT_FALSE(getSpecialFolder(spec, FourCharCode("alog"), false));
  EXPECT_FALSE(spec.isValid());
  EXPECT_TRUE(getSpecialFolder(spec, FourCharCode("alog"), true));
  EXPECT_EQ(appData + "Dravenholt/Logs/", PathOf(spec));
  EXPECT_TRUE(getSpecialFolder(spec, FourCharCode("conf"), true));
  EXPECT_EQ(appData + "Dravenholt/Application Settings/", PathOf(spec));
  EXPECT_TRUE(getSpecialFolder(spec, FourCharCode("tapd"), true));
  std::string shared = PathOf(spec);
  std::string tail = "/Dravenholt/" + WideToUtf8(getExecutableName()) + "/";
  // The tail must stand at the very end; what comes before it is left open.
  EXPECT_EQ(shared.size() - tail.size(), shared.rfind(tail)) << shared;
  EXPECT_TRUE(getSpecialFolder(spec, FourCharCode("temp"), false));
  EXPECT_TRUE(spec.isFolder());

  NoxFileSpec kept = SpecOf(mRoot + "/");
  // An unknown selector also fails, but leaves the spec as it was, even with the create flag.
  EXPECT_FALSE(getSpecialFolder(kept, FourCharCode("zzzz"), true));
  EXPECT_EQ(mRoot + "/", PathOf(kept));
}

TEST_F(SpecialFoldersTest, ProgramFilesAndFolders) {
  char self[4096];
  // readlink() writes no terminating zero, so the string below is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  std::string program(self, static_cast<size_t>(n));
  // The + 1 keeps the closing "/", as folder specs have it.
  std::string programFolder = program.substr(0, program.rfind('/') + 1);
  EXPECT_EQ(program.substr(program.rfind('/') + 1), WideToUtf8(getExecutableName()));
  EXPECT_FALSE(isBundleLayout());

  NoxFileSpec spec;
  EXPECT_TRUE(getApplicationSpec(spec));
  EXPECT_EQ(program, PathOf(spec));
  EXPECT_TRUE(getApplicationFolder(spec, FourCharCode("bina"), false));
  EXPECT_EQ(programFolder, PathOf(spec));
  EXPECT_FALSE(getApplicationFolder(spec, FourCharCode("what"), false));

  std::string appData = AppData();
  EXPECT_TRUE(getSpecialFile(spec, FourCharCode("prff"), false));
  EXPECT_EQ(appData + WideToUtf8(getExecutableName()) + " Prefs", PathOf(spec));
  // getSpecialFile() succeeds by naming the place; the file itself need not exist.
  EXPECT_FALSE(spec.exists());
  EXPECT_TRUE(getSpecialFile(spec, FourCharCode("logf"), true));
  EXPECT_EQ(appData + "Dravenholt/Logs/" + WideToUtf8(getExecutableName()) + " Logs", PathOf(spec));
}
