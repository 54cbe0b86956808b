#include "base/file/GDirectoryIterator.h"
#include "base/file/GFolderRemoval.h"
#include "testing/FileTest.h"

namespace {
constexpr int kFiles = GDirectoryIterator::kFiles;
constexpr int kFolders = GDirectoryIterator::kFolders;
constexpr int kShortcuts = GDirectoryIterator::kShortcuts;
constexpr int kHidden = GDirectoryIterator::kHidden;
}  // namespace

TEST_F(FileTest, DeletingATreeRemovesLinksToOutsideFoldersButNotTheFolders) {
  WriteFile("outside/keep.pdf", "keep");
  WriteFile("outside/sub/keep2.pdf", "keep");
  WriteFile("tree/a.pdf", "");
  WriteFile("tree/.hidden/b.pdf", "");
  WriteFile("tree/sub/c.pdf", "");
  MakeLink(Native("outside"), "tree/link");
  MakeLink(Native("outside"), "tree/sub/deeper-link");
  MakeLink(Native("outside/keep.pdf"), "tree/file-link");
  MakeLink(Native("nothing-there"), "tree/dangling");

  EXPECT_TRUE(GDeleteFolderTree(Path("tree"), -1, kFolders | kHidden));
  EXPECT_FALSE(Exists("tree"));
  EXPECT_EQ("keep", ReadFile("outside/keep.pdf"));
  EXPECT_EQ("keep", ReadFile("outside/sub/keep2.pdf"));
}

TEST_F(FileTest, ATreeThatIsALinkLosesOnlyTheLink) {
  WriteFile("outside/keep.pdf", "keep");
  MakeLink(Native("outside"), "tree");
  MakeLink(Native("outside"), "tree.lnk");
  EXPECT_TRUE(GDeleteFolderTree(Path("tree"), -1, -1));
  EXPECT_TRUE(GDeleteFolderTree(Path("tree.lnk"), -1, kFolders));
  EXPECT_FALSE(Exists("tree"));
  EXPECT_FALSE(Exists("tree.lnk"));
  EXPECT_EQ("keep", ReadFile("outside/keep.pdf"));
}

TEST_F(FileTest, ShortcutTargetsGoOnlyWhenShortcutsAreFollowed) {
  WriteFile("target/t.pdf", "");
  WriteFile("tree/a.pdf", "");
  MakeLink(Native("target"), "tree/s.lnk");
  // Not followed: the shortcut stands for a folder that is not empty, so it and the tree stay.
  EXPECT_FALSE(GDeleteFolderTree(Path("tree"), -1, kFolders));
  EXPECT_FALSE(Exists("tree/a.pdf"));
  EXPECT_TRUE(Exists("tree/s.lnk"));
  EXPECT_TRUE(Exists("target/t.pdf"));

  EXPECT_TRUE(GDeleteFolderTree(Path("tree"), -1, kFolders | kShortcuts));
  EXPECT_FALSE(Exists("tree"));
  EXPECT_FALSE(Exists("target"));
}

TEST_F(FileTest, DotDSStoreFilesAlwaysGo) {
  WriteFile("tree/.DS_Store", "");
  WriteFile("tree/sub/.DS_Store", "");
  EXPECT_TRUE(GDeleteFolderTree(Path("tree"), kFolders, kFolders));
  EXPECT_FALSE(Exists("tree"));
}

TEST_F(FileTest, FilesOnlyEmptiesTheTreeAndKeepsItsFolders) {
  WriteFile("tree/a.pdf", "");
  WriteFile("tree/sub/b.pdf", "");
  WriteFile("tree/sub/deeper/c.pdf", "");
  EXPECT_FALSE(GDeleteFolderContents(Path("tree"), kFiles, kFolders));
  EXPECT_FALSE(Exists("tree/a.pdf"));
  EXPECT_FALSE(Exists("tree/sub/b.pdf"));
  EXPECT_FALSE(Exists("tree/sub/deeper/c.pdf"));
  EXPECT_TRUE(Exists("tree/sub/deeper"));
}

TEST_F(FileTest, EmptyFoldersGoWithoutDescendingFullOnesStay) {
  MakeFolder("tree/empty");
  WriteFile("tree/full/x.pdf", "");
  EXPECT_FALSE(GDeleteFolderContents(Path("tree"), kFolders, 0));
  EXPECT_FALSE(Exists("tree/empty"));
  EXPECT_TRUE(Exists("tree/full/x.pdf"));
}

TEST_F(FileTest, ATreeWithEntriesThatMustStayIsReportedAsRemaining) {
  WriteFile("tree/.keep", "");
  WriteFile("tree/a.pdf", "");
  EXPECT_FALSE(GDeleteFolderTree(Path("tree"), kFiles | kFolders, kFolders));
  EXPECT_TRUE(Exists("tree/.keep"));
  EXPECT_FALSE(Exists("tree/a.pdf"));

  EXPECT_FALSE(GDeleteFolderTree(Path("missing"), -1, -1));
  EXPECT_EQ(40068, RaisedBy([&] { GDeleteFolderTree(GPathName("tree"), -1, -1); }));
  EXPECT_EQ(40068, RaisedBy([&] { GDeleteFolderContents(GPathName("tree"), -1, -1); }));
}
