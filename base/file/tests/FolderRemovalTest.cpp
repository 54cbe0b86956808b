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

TEST_F(FileTest, ShortcutTargetsGoOnlyWhenFollowedAndInsideTheTree) {
  WriteFile("outside/t.pdf", "keep");
  WriteFile("tree/a.pdf", "");
  WriteFile("tree/inner/i.pdf", "");
  MakeLink(Native("outside"), "tree/out.lnk");
  // Not followed: the shortcut stands for a folder that is not empty, so it and the tree stay.
  EXPECT_FALSE(GDeleteFolderTree(Path("tree"), -1, kFolders));
  EXPECT_FALSE(Exists("tree/a.pdf"));
  EXPECT_TRUE(Exists("tree/out.lnk"));

  // The box's shortcut leads out of the box, the tree being removed there: only the link goes.
  WriteFile("tree/inner/i.pdf", "");
  MakeFolder("tree/box");
  MakeLink("../inner", "tree/box/in.lnk");
  EXPECT_TRUE(GDeleteFolderContents(Path("tree/box"), -1, kFolders | kShortcuts));
  EXPECT_FALSE(Exists("tree/box/in.lnk"));
  EXPECT_TRUE(Exists("tree/inner/i.pdf"));

  // Entered through the shortcut even where the walk itself does not descend.
  MakeLink("inner", "tree/in.lnk");
  GDeleteFolderContents(Path("tree"), -1, kShortcuts);
  EXPECT_FALSE(Exists("tree/in.lnk"));
  EXPECT_FALSE(Exists("tree/inner"));

  EXPECT_TRUE(GDeleteFolderTree(Path("tree"), -1, kFolders | kShortcuts));
  EXPECT_FALSE(Exists("tree"));
  EXPECT_EQ("keep", ReadFile("outside/t.pdf"));
}

namespace {
// The entry at which the tree is changed, the folder then swapped for a link, and its target.
struct Swap {
  std::string at;
  std::string folder;
  std::string linkTarget;
} sSwap;

void SwapFolderForLink(const GPathName& entry) {
  if (Utf8(entry.GetPathString()) != sSwap.at) return;
  std::filesystem::rename(sSwap.folder, sSwap.folder + "-moved");
  std::filesystem::create_directory_symlink(sSwap.linkTarget, sSwap.folder);
}
}  // namespace

TEST_F(FileTest, AFolderSwappedForALinkDuringTheRemovalIsNeverEntered) {
  struct Case {
    const char* at;      // the entry being dealt with when the swap happens
    const char* folder;  // the folder swapped for a link to "outside"
    int descend;
  } cases[] = {
      // Between looking at the sub-folder and entering it.
      {"tree/sub", "tree/sub", kFolders | kHidden},
      // A shortcut's target inside the tree, swapped before the shortcut is followed; the
      // target's hidden folder is not descended, so only the shortcut leads there.
      {"tree/s.lnk", "tree/.t/target", kFolders | kShortcuts},
  };
  for (const Case& c : cases) {
    WriteFile("outside/keep.pdf", "keep");
    WriteFile("outside/deep/keep2.pdf", "keep");
    WriteFile("tree/sub/a.pdf", "");
    WriteFile("tree/.t/target/b.pdf", "");
    MakeLink(".t/target", "tree/s.lnk");
    sSwap = {Native(c.at), Native(c.folder), Native("outside")};
    GSetFolderRemovalHook(&SwapFolderForLink);
    try {
      GDeleteFolderTree(Path("tree"), -1, c.descend);
    } catch (const GException&) {
    }
    GSetFolderRemovalHook(nullptr);
    EXPECT_TRUE(Exists(std::string(c.folder) + "-moved")) << c.at;
    EXPECT_EQ("keep", ReadFile("outside/keep.pdf")) << c.at;
    EXPECT_EQ("keep", ReadFile("outside/deep/keep2.pdf")) << c.at;
    std::filesystem::remove_all(Native("tree"));
  }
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
