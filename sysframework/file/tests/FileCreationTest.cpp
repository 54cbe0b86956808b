/*
 * Checks on real files that creating a file leaves existing content alone, and that type and
 * creator codes end up in a "._" companion file with the expected byte layout. The last test
 * covers the search folders, which are set up once per process, so it needs to be the first in its
 * process to call initialise.
 */
#include <gtest/gtest.h>

#include <string>

#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/file/AppleDoubleFile.h"
#include "sysframework/file/NoxFileSpecFunctions.h"
#include "sysframework/file/NoxFileSupport.h"
#include "sysframework/testing/SysFileTestSupport.h"
#include "testing/FileTest.h"

using namespace NimSys;

namespace {
// Reads four bytes, the highest first, so 00 00 00 52 gives 82; the cast keeps bytes from 0x80 up
// from being sign-extended.
uint32_t Word(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}
}  // namespace

class FileCreationTest : public FileTest {};

TEST_F(FileCreationTest, CreateNeverReplaces) {
  WriteFile("exists.txt", "keep");
  NoxFileSpecFunctions functions;
  NoxFileSpec existing = SpecOf(Native("exists.txt"));
  EXPECT_FALSE(functions.createFile(existing, FourCharCode("TEXT")));
  EXPECT_EQ(183u, functions.getLastError());
  EXPECT_EQ("keep", ReadFile("exists.txt"));
  // A refused creation must leave no companion behind either.
  EXPECT_FALSE(Exists("._exists.txt"));

  NoxFileSpec invalid;
  EXPECT_FALSE(functions.createEmptyFile(invalid));
  EXPECT_EQ(1616u, functions.getLastError());

  MakeLink(Native("target.txt"), "dangling.txt");
  NoxFileSpec link = SpecOf(Native("dangling.txt"));
  EXPECT_FALSE(functions.createEmptyFile(link));  // not through a link
  EXPECT_FALSE(Exists("target.txt"));

  NoxFileSpec plain = SpecOf(Native("plain.txt"));
  EXPECT_TRUE(functions.createFile(plain, 0));
  EXPECT_EQ(0u, functions.getLastError());
  EXPECT_EQ("", ReadFile("plain.txt"));
  // A type code of zero makes no companion file.
  EXPECT_FALSE(Exists("._plain.txt"));
  EXPECT_FALSE(functions.writeAfpInfo(plain, 1, 2));
}

TEST_F(FileCreationTest, TypeCodesGoToTheAppleDoubleCompanion) {
  NoxFileSpecFunctions functions;
  NoxFileSpec prefs = SpecOf(Native("Tool Prefs"));
  ASSERT_TRUE(functions.createFile(prefs, FourCharCode("TEXT")));
  std::string companion = ReadFile("._Tool Prefs");
  // A header of 26 bytes, two entries of 12 bytes and 32 bytes of data make 82.
  ASSERT_EQ(82u, companion.size());
  EXPECT_EQ(std::string("\x00\x05\x16\x07\x00\x02\x00\x00", 8), companion.substr(0, 8));
  EXPECT_EQ(std::string("\x00\x02", 2), companion.substr(24, 2));
  EXPECT_EQ(2u, Word(companion, 26));
  // The data starts at 26 + 2 * 12 = 50; the empty resource fork shares that offset with the 32
  // bytes of the second entry.
  EXPECT_EQ(50u, Word(companion, 30));
  EXPECT_EQ(0u, Word(companion, 34));
  EXPECT_EQ(9u, Word(companion, 38));
  EXPECT_EQ(50u, Word(companion, 42));
  EXPECT_EQ(32u, Word(companion, 46));
  EXPECT_EQ(FourCharCode("TEXT"), Word(companion, 50));
  EXPECT_EQ(0u, Word(companion, 54));

  // A companion with a real resource fork keeps it when the codes change.
  std::string grown = companion.substr(0, 30) + std::string("\x00\x00\x00\x52\x00\x00\x00\x03", 8) +
                      companion.substr(38) + "RES";
  // The first entry now points to offset 82 (0x52) with length 3, just where the added "RES"
  // begins.
  WriteFile("._Tool Prefs", grown);
  EXPECT_TRUE(functions.setTypeAndCreator(prefs, FourCharCode("PDF "), FourCharCode("CARO")));
  AppleDoubleFile reread(prefs);
  ASSERT_EQ(2u, reread.getEntries().size());
  EXPECT_EQ(2u, reread.getEntries()[0].identifier);
  ASSERT_EQ(3u, reread.getEntries()[0].length);
  EXPECT_EQ("RES", std::string(reread.getEntries()[0].data->begin(), reread.getEntries()[0].data->end()));
  EXPECT_EQ(9u, reread.getEntries()[1].identifier);
  std::string updated = ReadFile("._Tool Prefs");
  EXPECT_EQ(85u, updated.size());
  // The rewritten file puts the three fork bytes first, at 50, so the codes move from 50 and 54 to
  // 53 and 57.
  EXPECT_EQ(FourCharCode("PDF "), Word(updated, 53));
  EXPECT_EQ(FourCharCode("CARO"), Word(updated, 57));

  NoxFileSpec missing = SpecOf(Native("missing"));
  EXPECT_FALSE(functions.setTypeAndCreator(missing, 1, 2));
}

TEST(FileSupportTest, InitialisesOncePerProcess) {
  NoxFileSupport first;
  NoxFileSupport second;
  first.initialise();
  second.initialise();
  ASSERT_FALSE(first.getSearchFolders().empty());
  // The list stays empty because the first object has used up the one set-up of the process.
  EXPECT_TRUE(second.getSearchFolders().empty());
  NoxFileSpec folder = first.getSearchFolders()[0];
  EXPECT_TRUE(folder.isFolder());
}
