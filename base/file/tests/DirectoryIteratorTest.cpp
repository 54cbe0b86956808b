/*
 * Checks folder listings over a small tree with nested folders, hidden entries, a shortcut and a
 * plain link. One mask chooses what is reported and another what is entered, and paths are
 * compared relative to the test folder. Sibling order is not relied on, so listings are mostly
 * compared as sets with a count beside them, and the depth-first order has a check of its own. The
 * last part drives the iterator and walker directly for their states, reset and comparison.
 */
#include <algorithm>
#include <set>
#include <vector>

#include "base/file/GDirectoryIterator.h"
#include "base/file/GDirectoryWalker.h"
#include "testing/FileTest.h"

namespace {
constexpr int kFiles = GDirectoryIterator::kFiles;
constexpr int kFolders = GDirectoryIterator::kFolders;
constexpr int kShortcuts = GDirectoryIterator::kShortcuts;
constexpr int kHidden = GDirectoryIterator::kHidden;

class DirectoryTest : public FileTest {
 protected:
  // tree/ holds files, a sub-folder chain, hidden entries, a shortcut and a plain link to a
  // folder outside it.
  void SetUp() override {
    FileTest::SetUp();
    WriteFile("tree/a.txt", "");
    WriteFile("tree/b/b1.txt", "");
    WriteFile("tree/b/c/c1.txt", "");
    WriteFile("tree/.hidden/h.txt", "");
    WriteFile("tree/.dot.txt", "");
    WriteFile("tree/z.txt", "");
    WriteFile("outside/o.txt", "");
    MakeLink(Native("outside"), "tree/short.lnk");
    MakeLink(Native("outside"), "tree/plain");
  }

  // The listing as paths relative to the test folder, in order.
  std::vector<std::string> List(const std::string& folder, int report, int descend) {
    std::vector<std::string> listed;
    for (GDirectoryWalker walker(Path(folder), report, descend); walker != GDirectoryWalker::End(); walker.Advance()) {
      // Cuts off the root and its slash: with a root of "/tmp/t", "/tmp/t/tree/a.txt" loses 7
      // characters and becomes "tree/a.txt". Shortcut targets lie under the same root, so they are
      // cut alike.
      listed.push_back(Utf8(walker.Current().GetPathString()).substr(mRoot.size() + 1));
    }
    return listed;
  }

  // A set hides entries listed twice, which is why callers also check the size of the list.
  static std::set<std::string> Set(const std::vector<std::string>& listed) {
    return std::set<std::string>(listed.begin(), listed.end());
  }

  // Every listed folder's entries follow it directly, without anything else in between.
  static void ExpectDepthFirst(const std::vector<std::string>& listed) {
    for (size_t i = 0; i < listed.size(); ++i) {
      // The slash keeps a neighbour such as "tree/bx" from counting as an entry of "tree/b".
      std::string prefix = listed[i] + "/";
      size_t j = i + 1;
      while (j < listed.size() && listed[j].compare(0, prefix.size(), prefix) == 0) ++j;
      // j now stands just past the folder's own block. After "tree/b", "tree/b/c", "tree/z.txt", a
      // later "tree/b/b1.txt" would be an entry cut off from its folder.
      for (size_t k = j; k < listed.size(); ++k) {
        EXPECT_NE(0, listed[k].compare(0, prefix.size(), prefix)) << listed[k] << " is apart from " << listed[i];
      }
    }
  }
};
}  // namespace

TEST_F(DirectoryTest, FilesOfTheWholeTreeWithoutHiddenOnesOrLinks) {
  // Folders are entered but not reported. With neither the hidden nor the shortcut bit in the
  // masks, .hidden, .dot.txt and the target of short.lnk stay out.
  std::vector<std::string> listed = List("tree", kFiles, kFolders);
  EXPECT_EQ(std::set<std::string>({"tree/a.txt", "tree/b/b1.txt", "tree/b/c/c1.txt", "tree/z.txt"}), Set(listed));
  EXPECT_EQ(4u, listed.size());
}

TEST_F(DirectoryTest, EverythingOfOneFolderNeverDotEntries) {
  // -1 sets every bit, so all kinds are reported, while 0 enters nothing.
  std::vector<std::string> listed = List("tree", -1, 0);
  EXPECT_EQ(std::set<std::string>({"tree/a.txt", "tree/b", "tree/.hidden", "tree/.dot.txt", "tree/z.txt",
                                   "tree/short.lnk", "tree/plain"}),
            Set(listed));
  EXPECT_EQ(7u, listed.size());
}

TEST_F(DirectoryTest, FoldersComeBeforeTheirContentsAndShortcutsBeforeTheirTargets) {
  std::vector<std::string> listed = List("tree", -1, -1);
  EXPECT_EQ(std::set<std::string>({"tree/a.txt", "tree/b", "tree/b/b1.txt", "tree/b/c", "tree/b/c/c1.txt",
                                   "tree/.hidden", "tree/.hidden/h.txt", "tree/.dot.txt", "tree/z.txt",
                                   "tree/short.lnk", "outside", "outside/o.txt", "tree/plain"}),
            Set(listed));
  EXPECT_EQ(13u, listed.size());
  ExpectDepthFirst(listed);
  auto shortcut = std::find(listed.begin(), listed.end(), "tree/short.lnk");
  // Makes sure two more entries follow before they are indexed.
  ASSERT_LE(shortcut + 3, listed.end());
  EXPECT_EQ("outside", shortcut[1]);
  EXPECT_EQ("outside/o.txt", shortcut[2]);
}

TEST_F(DirectoryTest, APlainLinkIsReportedButNeverEntered) {
  std::vector<std::string> listed = List("tree", kFolders | kFiles, kFolders | kHidden);
  EXPECT_EQ(1, std::count(listed.begin(), listed.end(), "tree/plain"));
  for (const std::string& path : listed) EXPECT_NE(0u, path.find("tree/plain/")) << path;
  // The hidden bit filters entries that are met on the way, not the folder the listing starts
  // from.
  EXPECT_EQ(std::set<std::string>({"tree/.hidden/h.txt"}),
            Set(List("tree/.hidden", kFiles, 0)));
}

TEST_F(DirectoryTest, AShortcutFolderListsItsTarget) {
  EXPECT_EQ(std::vector<std::string>({"outside/o.txt"}), List("tree/short.lnk", kFiles, 0));
}

TEST_F(DirectoryTest, MissingFoldersListNothingRelativePathsAreRefused) {
  EXPECT_TRUE(List("missing", -1, -1).empty());
  EXPECT_TRUE(List("tree/a.txt", -1, -1).empty());
  GDirectoryIterator iterator;
  EXPECT_EQ(40068, RaisedBy([&] { iterator.Start(GPathName("tree"), -1, 0); }));
  GPathName out = Path("stale");
  // After a refused start there is nothing to list, so Next gives false.
  EXPECT_FALSE(iterator.Next(out));
}

TEST_F(DirectoryTest, IteratorStatesAndReset) {
  GDirectoryIterator iterator;
  EXPECT_EQ(GDirectoryIterator::kEnded, iterator.GetState());
  EXPECT_TRUE(iterator.Start(Path("tree/b"), -1, kFolders));
  // Start already looks for the first entry, before any call to Next.
  EXPECT_EQ(GDirectoryIterator::kFirstEntry, iterator.GetState());
  GPathName out;
  int steps = 0;
  bool sawSubFolderState = false;
  while (iterator.Next(out)) {
    ++steps;
    sawSubFolderState |= iterator.GetState() == GDirectoryIterator::kInSubFolder;
  }
  // The three are b1.txt, c and c/c1.txt; the last one is found inside the sub-folder.
  EXPECT_EQ(3, steps);
  EXPECT_TRUE(sawSubFolderState);
  // The Next that finds nothing also clears the path it was given.
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_EQ(GDirectoryIterator::kEnded, iterator.GetState());

  iterator.Start(Path("tree"), -1, 0);
  EXPECT_TRUE(iterator.Next(out));
  iterator.Reset();
  // Reset ends the listing early, although tree/ still had entries to give.
  EXPECT_FALSE(iterator.Next(out));
}

TEST_F(DirectoryTest, WalkersCompareByPathAndState) {
  GDirectoryWalker first(Path("tree/b"), kFiles, 0);
  GDirectoryWalker second(Path("tree/b"), kFiles, 0);
  EXPECT_TRUE(first == second);
  EXPECT_FALSE(first == GDirectoryWalker::End());
  // tree/b holds a single file to report, so one step reaches the end.
  first.Advance();
  EXPECT_TRUE(first == GDirectoryWalker::End());
  EXPECT_FALSE(first == second);
  EXPECT_TRUE(GDirectoryWalker(Path("missing"), -1, 0) == GDirectoryWalker::End());
}

TEST_F(DirectoryTest, NamesThatAreNotUtf8ArePassedOverAndNeverTouched) {
  // Byte names a path cannot spell: a lone continuation byte, a cut-off sequence, an over-long "/".
  for (const char* name : {"\x80", "ab\xC3", "\xC0\xAF"}) {
    WriteFile("odd/good.txt", "");
    WriteFile(std::string("odd/") + name, "kept");
    WriteFile(std::string("odd/sub") + name + "/inner.txt", "kept");
    // Neither the oddly named file nor the oddly named folder is reported, and inner.txt stays out
    // although folders are entered.
    EXPECT_EQ(std::vector<std::string>({"odd/good.txt"}), List("odd", -1, kFolders)) << name[0];
    EXPECT_EQ("kept", ReadFile(std::string("odd/") + name));
  }
}
