/*
 * Checks how the names of IPC objects are put together and mapped to files, which folders are
 * accepted for those files, and how sessions are found. The mapping is tested on plain strings,
 * while the folder and session tests create real shared memory blocks under mFolder, the folder of
 * the fixture.
 */
#include <sys/stat.h>

#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/ipc/GIPCNames.h"
#include "base/ipc/GIPCSessions.h"
#include "base/ipc/GSharedMemory.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "testing/IPCTestSupport.h"
#include "testing/StreamTestBytes.h"
#include "testing/Utf8Text.h"

using IPCNamesTest = IPCTest;


// Numbers without an entry, such as 4, give empty text instead of an error. After Destroy even a
// known number does, so that check comes last.
TEST_F(IPCNamesTest, NameTableAndPrefixes) {
  EXPECT_EQ("P", Utf8(GIPCName(1)));
  EXPECT_EQ("MQ", Utf8(GIPCName(101)));
  EXPECT_EQ("GIPC", Utf8(GIPCName(201)));
  EXPECT_EQ("GIPCTest", Utf8(GIPCName(202)));
  EXPECT_EQ("", Utf8(GIPCName(4)));
  EXPECT_STREQ("CvnShL", GIPCKindPrefix(3));
  EXPECT_STREQ("", GIPCKindPrefix(4));
  EXPECT_EQ(253, GIPCMaxNameLength());
  EXPECT_EQ("Global\\CvnMtxX", Utf8(GIPCMutexName(kGIPCMutex, "X")));
  EXPECT_EQ("Global\\", Utf8(GIPCSessions::GetSessionPrefix(-1)));
  EXPECT_EQ("Session\\12\\", Utf8(GIPCSessions::GetSessionPrefix(12)));
  GIPCNameTable::Destroy();
  EXPECT_EQ("", Utf8(GIPCName(1)));
}

// Only a leading "Global\" or "Session\" with a number selects a folder. In the rest, dots,
// slashes and backslashes are escaped, so "..\..\etc" becomes one file name and cannot climb out.
// "Session\x\Y" has no number and is escaped as a whole.
TEST_F(IPCNamesTest, NamesMapToFilesThatStayInTheirFolder) {
  struct Case {
    const char* name;
    const char* folder;
    const char* file;
  } cases[] = {
      {"Global\\CvnMtxA_b-1", "Global", "CvnMtxA_b-1.lock"},
      {"Session\\3\\CvnShDP12MQ7", "Session/3", "CvnShDP12MQ7.lock"},
      {"CvnDefPlain", "", "CvnDefPlain.lock"},
      {"Global\\..\\..\\etc", "Global", "%2E%2E%5C%2E%2E%5Cetc.lock"},
      {"Session\\x\\Y", "", "Session%5Cx%5CY.lock"},
      {"Global\\a/b.c", "Global", "a%2Fb%2Ec.lock"},
  };
  for (const Case& c : cases) {
    GBuffer folder;
    GBuffer file;
    GIPCFolder::MapName(GString::FromUTF8(c.name), ".lock", folder, file);
    EXPECT_EQ(c.folder, Bytes(folder)) << c.name;
    EXPECT_EQ(c.file, Bytes(file)) << c.name;
  }
  GBuffer folder;
  GBuffer file;
  // Nothing is left for a file name after the prefix.
  EXPECT_THROW(GIPCFolder::MapName("Global\\", ".lock", folder, file), GException);
  // 251 characters and the 5 of ".lock" make 256, one more than the 255 bytes that common file
  // systems allow for a name.
  EXPECT_THROW(GIPCFolder::MapName(GString(std::string(251, 'x').c_str()), ".lock", folder, file), GException);
}

TEST_F(IPCNamesTest, FolderOpenToOthersIsRefused) {
  GSharedMemory block;
  bool created = false;
  block.CreateOrOpen("Global\\", "Private", 8, created);
  block.Close();
  struct stat st;
  ASSERT_EQ(0, stat(mFolder.c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);

  ASSERT_EQ(0, chmod(mFolder.c_str(), 0755));
  EXPECT_THROW(block.CreateOrOpen("Global\\", "Private", 8, created), GException);
  // Restored so that the link is the only reason left for the refusal below.
  ASSERT_EQ(0, chmod(mFolder.c_str(), 0700));

  std::string link = mFolder + "-link";
  ASSERT_EQ(0, symlink(mFolder.c_str(), link.c_str()));
  // The link leads to the very folder that was accepted before, so it is refused for being a link.
  setenv(GIPCFolder::kEnvironmentVariable, link.c_str(), 1);
  EXPECT_THROW(block.CreateOrOpen("Global\\", "Private", 8, created), GException);
  unlink(link.c_str());
}

TEST_F(IPCNamesTest, SessionListStartsGlobalAndHoldsSessionsWithObjects) {
  GSharedMemory block;
  bool created = false;
  // The block stays open while the list is read, since closing its last user would remove the file
  // that makes session 42 visible.
  block.CreateOrOpen("Session\\42\\", "Here", 8, created);
  GTable<int> ids;
  GIPCSessions::GetSessionIDs(ids);
  ASSERT_GE(ids.Count(), 2);
  EXPECT_EQ(-1, ids[0]);
  EXPECT_TRUE(ids.Contains(42));
  EXPECT_TRUE(ids.Contains(GIPCSessions::GetCurrentSessionID()));
}
