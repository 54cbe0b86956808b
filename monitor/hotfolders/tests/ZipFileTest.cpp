// Export archives: what goes in, what comes out, and what an archive from elsewhere cannot do.

#include <filesystem>
#include <string>
#include <vector>

#include "HotFolderTestSupport.h"
#include "base/startup/GLibraryStartup.h"
#include "monitor/hotfolders/GQXMTZipFile.h"
#include "testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Checks GQXMTZipFile by round trips on real files below one temporary folder. A test writes its
// sources with Make, packs them through one object in an inner scope, then opens the same path
// with a second object, unzips it and compares the resulting tree with Listing. The scope matters:
// the packing object is gone before the archive is read or added to again. The library is started
// and shut down around each test.
class ZipFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(GLibraryStartup()); }
  void TearDown() override { GLibraryShutdown(); }
  // Returns the full path of the written file, so a call can stand directly as the source argument
  // of AddFileToZip.
  std::string Make(const std::string& relative, const std::string& bytes) {
    WriteFile(mRoot.Path() + "/" + relative, bytes);
    return mRoot.Path() + "/" + relative;
  }
  // Every file below the folder, relative to it, sorted.
  std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> files;
    // The iterator would throw on a missing folder. An empty result therefore doesn't show that
    // the folder exists.
    if (!fs::exists(folder)) return files;
    // The folder must come without a trailing slash, as the cut drops one more character than its
    // length: for "/r/back", "/r/back/x/b.txt" is cut at 8 and gives "x/b.txt".
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path().string().substr(folder.size() + 1));
    // Directory iteration has no fixed order, and the tests compare against fixed lists.
    std::sort(files.begin(), files.end());
    return files;
  }
  TempFolder mRoot{"qx-zip"};
};

TEST_F(ZipFileTest, AFolderTreeComesBackFileForFileWithoutItsEmptyFolders) {
  // One file is exactly 1024 bytes and b.txt is 5000, which is four such blocks and 904 bytes, so
  // content with and without a partial last block is compared.
  const std::string chunk(1024, 'k');
  Make("tree/a.txt", "alpha");
  Make("tree/exact.bin", chunk);
  Make("tree/sub/deeper/b.txt", std::string(5000, 'b'));
  Make("tree/sub/\xC3\xA4rger.txt", "umlaut");
  fs::create_directories(mRoot.Path() + "/tree/empty");
  {
    GQXMTZipFile zip(Path(mRoot.Path() + "/out/archive.zip"));
    ASSERT_TRUE(zip.AddFolderToZip(Path(mRoot.Path() + "/tree"), Path("HotfolderExport")));
    // Closed explicitly to check the result; the other tests leave closing to the end of the
    // scope.
    ASSERT_TRUE(zip.CloseZip());
  }
  EXPECT_TRUE(fs::is_regular_file(mRoot.Path() + "/out/archive.zip")) << "the missing folder of the archive is made";
  GQXMTZipFile zip(Path(mRoot.Path() + "/out/archive.zip"));
  ASSERT_TRUE(zip.Unzip(Path(mRoot.Path() + "/back")));
  EXPECT_EQ(Listing(mRoot.Path() + "/back"),
            (std::vector<std::string>{"HotfolderExport/a.txt", "HotfolderExport/exact.bin",
                                      "HotfolderExport/sub/deeper/b.txt", "HotfolderExport/sub/\xC3\xA4rger.txt"}));
  EXPECT_EQ(chunk, ReadFile(mRoot.Path() + "/back/HotfolderExport/exact.bin"));
  EXPECT_EQ(std::string(5000, 'b'), ReadFile(mRoot.Path() + "/back/HotfolderExport/sub/deeper/b.txt"));
  EXPECT_FALSE(fs::exists(mRoot.Path() + "/back/HotfolderExport/empty"));
}

TEST_F(ZipFileTest, AnExistingArchiveIsAddedToAndUnzippingReplacesLongerFilesWhole) {
  const std::string archive = mRoot.Path() + "/a.zip";
  {
    GQXMTZipFile zip(Path(archive));
    ASSERT_TRUE(zip.AddFileToZip(Path(Make("one.txt", "1")), Path("one.txt")));
  }
  {
    GQXMTZipFile zip(Path(archive));
    ASSERT_TRUE(zip.AddFileToZip(Path(Make("two.txt", "22")), Path("dir/two.txt")));
  }
  // Without truncation, the unzipped "1" would be followed by 4095 leftover x characters.
  Make("dest/one.txt", std::string(4096, 'x'));
  GQXMTZipFile zip(Path(archive));
  ASSERT_TRUE(zip.Unzip(Path(mRoot.Path() + "/dest")));
  EXPECT_EQ("1", ReadFile(mRoot.Path() + "/dest/one.txt"));
  EXPECT_EQ("22", ReadFile(mRoot.Path() + "/dest/dir/two.txt"));
}

TEST_F(ZipFileTest, AFileThatCannotBeReadFailsThePackingButTheOthersStillGoIn) {
  Make("tree/b.txt", "b");
  // A link to nothing: no user, root included, can read it.
  fs::create_symlink(mRoot.Path() + "/gone", mRoot.Path() + "/tree/a-unreadable.txt");
  {
    GQXMTZipFile zip(Path(mRoot.Path() + "/a.zip"));
    // The result is false although b.txt is packed, so a caller can't take false to mean that the
    // archive is empty.
    EXPECT_FALSE(zip.AddFolderToZip(Path(mRoot.Path() + "/tree"), Path("x")));
  }
  GQXMTZipFile zip(Path(mRoot.Path() + "/a.zip"));
  ASSERT_TRUE(zip.Unzip(Path(mRoot.Path() + "/back")));
  EXPECT_EQ(Listing(mRoot.Path() + "/back"), std::vector<std::string>{"x/b.txt"});
}

TEST_F(ZipFileTest, AnArchiveWithANameThatLeavesTheDestinationWritesNothing) {
  struct Case {
    const char* name;
  };
  // From dest/inner the first two names both resolve to dest/x, which is why the check below lists
  // dest and not just the destination.
  const Case cases[] = {{"../x"}, {"a/../../x"}, {"/tmp/absolute.txt"}};
  for (const Case& c : cases) {
    const std::string archive = mRoot.Path() + "/crafted.zip";
    // Packing adds to an existing archive, so the previous round's bad name would otherwise fail
    // this round too.
    fs::remove(archive);
    {
      GQXMTZipFile zip(Path(archive));
      // The harmless entry goes in first and must not be written either: one bad name rejects the
      // whole archive before any output.
      ASSERT_TRUE(zip.AddFileToZip(Path(Make("ok.txt", "ok")), Path("ok.txt")));
      ASSERT_TRUE(zip.AddFileToZip(Path(Make("x", "evil")), Path(c.name)));
    }
    const std::string destination = mRoot.Path() + "/dest/inner";
    fs::remove_all(mRoot.Path() + "/dest");
    fs::create_directories(destination);
    GQXMTZipFile zip(Path(archive));
    EXPECT_FALSE(zip.Unzip(Path(destination))) << c.name;
    EXPECT_TRUE(Listing(mRoot.Path() + "/dest").empty()) << c.name;
  }
  // Something else may own a file of that name in the shared folder, so only this test's content
  // counts as a failure.
  EXPECT_FALSE(fs::exists("/tmp/absolute.txt") && ReadFile("/tmp/absolute.txt") == "evil");
}

TEST_F(ZipFileTest, NestedNamesMakeTheirFoldersButNoLinkIsFollowed) {
  const std::string archive = mRoot.Path() + "/nested.zip";
  {
    GQXMTZipFile zip(Path(archive));
    ASSERT_TRUE(zip.AddFileToZip(Path(Make("c.txt", "c")), Path("A/B/c.txt")));
  }
  GQXMTZipFile zip(Path(archive));
  ASSERT_TRUE(zip.Unzip(Path(mRoot.Path() + "/plain")));
  EXPECT_EQ("c", ReadFile(mRoot.Path() + "/plain/A/B/c.txt"));

  // A link planted where the archive makes a folder would lead the file elsewhere.
  fs::create_directories(mRoot.Path() + "/elsewhere");
  fs::create_directories(mRoot.Path() + "/planted");
  fs::create_directory_symlink(mRoot.Path() + "/elsewhere", mRoot.Path() + "/planted/A");
  // The same object has just unpacked this archive into a plain folder, so the refusal comes from
  // the link and not from the archive.
  EXPECT_FALSE(zip.Unzip(Path(mRoot.Path() + "/planted")));
  // Lists the link's target itself, because the recursive iterator doesn't descend into linked
  // folders by default.
  EXPECT_TRUE(Listing(mRoot.Path() + "/elsewhere").empty());
}

TEST_F(ZipFileTest, MissingOrEmptyArchivesUnzipToNothing) {
  GQXMTZipFile missing(Path(mRoot.Path() + "/none.zip"));
  EXPECT_FALSE(missing.Unzip(Path(mRoot.Path() + "/d1")));
  {
    GQXMTZipFile empty(Path(mRoot.Path() + "/empty.zip"));
    // Opened for packing but given no entries; unzipping such an archive reports failure, just as
    // a missing one does.
    ASSERT_TRUE(empty.OpenFileToZip());
  }
  GQXMTZipFile empty(Path(mRoot.Path() + "/empty.zip"));
  EXPECT_FALSE(empty.Unzip(Path(mRoot.Path() + "/d2")));
  GQXMTZipFile folder(Path(mRoot.Path()));
  EXPECT_FALSE(folder.OpenFileToZip()) << "a folder is no archive";
}

}  // namespace
