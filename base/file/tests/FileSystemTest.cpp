/*
 * Runs the file functions on real files below a folder made for each test, and checks the outcome
 * through plain system calls and the fixture's helpers. RaisedBy turns a failure into a number,
 * the Windows error for system exceptions and the exception's own code otherwise, while 0 means
 * that nothing was raised. Many tests also check what a refused call leaves behind: the source,
 * the target and the path passed in for the result. The last group uses a second fixture, which
 * registers the file kinds as well, for the calls that take an extension from a kind.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/file/GAlias.h"
#include "base/file/GFileAttributes.h"
#include "base/file/GFileKind.h"
#include "base/file/GFileSystem.h"
#include "base/file/GFolderBelow.h"
#include "base/file/GSpecialFolders.h"
#include "base/file/GVolume.h"
#include "base/error/PWin32SystemException.h"
#include "testing/DurabilityFaults.h"
#include "testing/FileTest.h"
#include "testing/TempFolder.h"
#include "base/time/GDateTime.h"

namespace {
// Uses lstat, so a link reports its own mode and not that of its target. A path that cannot be
// read gives 0.
mode_t ModeOf(const std::string& native) {
  struct stat status;
  return lstat(native.c_str(), &status) == 0 ? status.st_mode : 0;
}
}  // namespace

TEST_F(FileTest, ExistenceOfFilesFoldersAndLinks) {
  WriteFile("file.pdf", "x");
  MakeFolder("folder");
  MakeLink(Native("folder"), "to-folder.lnk");
  MakeLink(Native("gone.pdf"), "to-missing.lnk");
  MakeLink(Native("folder"), "plain-to-folder");
  MakeLink(Native("gone.pdf"), "plain-dangling");
  // Links count as what they lead to, whether or not they are named .lnk. A link whose target is
  // missing still counts as a file, never as a folder.
  struct Case {
    const char* relative;
    bool file;
    bool folder;
  } cases[] = {
      {"file.pdf", true, false},        {"folder", false, true},         {"missing", false, false},
      {"missing/deeper", false, false}, {"file.pdf/below", false, false}, {"to-folder.lnk", false, true},
      {"to-missing.lnk", true, false},  {"plain-to-folder", false, true}, {"plain-dangling", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.file, GFileExists(Path(c.relative))) << c.relative;
    EXPECT_EQ(c.folder, GFolderExists(Path(c.relative))) << c.relative;
  }
  // The empty path passes as an existing folder, while the GSafeFileExists check below answers
  // false for it.
  EXPECT_TRUE(GFolderExists(GPathName()));
  EXPECT_FALSE(GSafeFileExists(GPathName()));
  EXPECT_FALSE(GSafeFileExists(GPathName("file.pdf")));
  EXPECT_TRUE(GSafeFileExists(Path("file.pdf")));
  EXPECT_FALSE(IsExistingFolder(GPathName("folder")));
  EXPECT_TRUE(IsExistingFolder(Path("folder")));
}

TEST_F(FileTest, CreateFolderMakesEveryMissingAncestorOnce) {
  GPathName nested = Path("a/b/c");
  // The result tells whether this call made the folder: false when the folder, or a file of that
  // name, is already there. Only a file in the place of an ancestor raises an error.
  EXPECT_TRUE(GCreateFolder(nested));
  EXPECT_TRUE(GFolderExists(nested));
  EXPECT_FALSE(GCreateFolder(nested));
  WriteFile("file", "x");
  EXPECT_FALSE(GCreateFolder(Path("file")));
  EXPECT_EQ(3, RaisedBy([&] { GCreateFolder(Path("file/sub")); }));
}

TEST_F(FileTest, CreateNewFileNeverTouchesAnExistingOne) {
  // The missing parent x is made on the way.
  EXPECT_TRUE(GCreateNewFile(Path("x/new.txt")));
  EXPECT_EQ("", ReadFile("x/new.txt"));
  WriteFile("x/new.txt", "kept");
  EXPECT_FALSE(GCreateNewFile(Path("x/new.txt")));
  EXPECT_EQ("kept", ReadFile("x/new.txt"));
  // A folder of that name also gives false, not an exception.
  EXPECT_FALSE(GCreateNewFile(Path("x")));
}

TEST_F(FileTest, UniqueFilesTakeTheXFieldBeforeTheExtension) {
  GPathName first;
  GPathName second;
  // Three X give three digits, so the leaf has 7 + 3 + 4 = 14 characters, such as Report_042.pdf.
  // The file is created by the call, which is what keeps the second call from getting the same
  // name.
  GMakeUniquePath(Path("out/Report_XXX.pdf"), true, first);
  GMakeUniquePath(Path("out/Report_XXX.pdf"), true, second);
  for (const GPathName* made : {&first, &second}) {
    std::string leaf = Utf8(made->GetLeafName());
    ASSERT_EQ(14u, leaf.size()) << leaf;
    EXPECT_EQ("Report_", leaf.substr(0, 7));
    EXPECT_EQ(std::string::npos, leaf.substr(7, 3).find_first_not_of("0123456789")) << leaf;
    EXPECT_EQ(".pdf", leaf.substr(10));
    EXPECT_TRUE(GFileExists(*made));
  }
  EXPECT_NE(first, second);
  EXPECT_EQ(Path("out"), first.GetParent());
}

TEST_F(FileTest, UniqueNamesWithoutAnXGetFiveDigits) {
  GPathName folder;
  GMakeUniquePath(Path("Job"), false, folder);
  std::string leaf = Utf8(folder.GetLeafName());
  // Without an X, five digits are put after the stem: 3 + 5 = 8 characters.
  EXPECT_EQ(8u, leaf.size());
  EXPECT_EQ("Job", leaf.substr(0, 3));
  EXPECT_TRUE(GFolderExists(folder));

  GPathName file;
  GMakeUniquePath(Path("Scan.tif"), true, file);
  leaf = Utf8(file.GetLeafName());
  EXPECT_EQ("Scan", leaf.substr(0, 4));
  // The digits go before the extension: Scan takes positions 0 to 3, the digits 4 to 8, and .tif
  // starts at 9.
  EXPECT_EQ(".tif", leaf.substr(9));

  // "_X" wins over an earlier 'X'.
  GMakeUniquePath(Path("XL_XX"), false, folder);
  // Only the XX after the underscore is replaced; the X at the start of the name stays.
  EXPECT_EQ("XL_", Utf8(folder.GetLeafName()).substr(0, 3));
}

TEST_F(FileTest, UniqueNameFailsWhenEveryNumberIsTaken) {
  // A single X leaves ten possible names, 0 to 9, and all of them are taken here.
  for (int i = 0; i < 10; ++i) WriteFile("Report_" + std::to_string(i) + ".pdf", "");
  // Starts with a value so that the check below can tell that a failure empties the result.
  GPathName out = Path("stale");
  EXPECT_EQ(40063, RaisedBy([&] { GMakeUniquePath(Path("Report_X.pdf"), true, out); }));
  EXPECT_TRUE(out.IsEmpty());
  // A relative template is refused with a code of its own, before the question of free names
  // matters.
  EXPECT_EQ(40068, RaisedBy([&] { GMakeUniquePath(GPathName("Report_X.pdf"), true, out); }));
}

TEST_F(FileTest, CopyKeepsContentAndRefusesToOverwriteUnlessAsked) {
  WriteFile("a.pdf", "new content");
  chmod(Native("a.pdf").c_str(), 0640);
  GCopyFile(Path("a.pdf"), Path("deep/er/b.pdf"), false);
  EXPECT_EQ("new content", ReadFile("deep/er/b.pdf"));
  // The permission bits travel with the content: 0640 on the source gives 0640 on the copy, in
  // folders that the copy had to make.
  EXPECT_EQ(0640u, ModeOf(Native("deep/er/b.pdf")) & 0777);

  WriteFile("c.pdf", "old");
  // An existing target without the overwrite flag raises 80 and keeps its old content.
  EXPECT_EQ(80, RaisedBy([&] { GCopyFile(Path("a.pdf"), Path("c.pdf"), false); }));
  EXPECT_EQ("old", ReadFile("c.pdf"));
  GCopyFile(Path("a.pdf"), Path("c.pdf"), true);
  EXPECT_EQ("new content", ReadFile("c.pdf"));
  // The description names both full paths before the system's message.
  EXPECT_EQ("Copying " + Native("missing") + " to " + Native("d.pdf") + ": The system cannot find the file specified.",
            DescriptionOf([&] { GCopyFile(Path("missing"), Path("d.pdf"), false); }));
  // No temporary file is left behind by the failures.
  for (const char* leaf : {"deep/er", ""}) {
    for (const auto& entry : std::filesystem::directory_iterator(Native(leaf))) {
      // None of the files made by this test starts with a dot, so a leaf that does would be a
      // leftover of a copy.
      EXPECT_NE('.', entry.path().filename().string()[0]) << entry.path();
    }
  }
}

TEST_F(FileTest, CopyThroughShortcuts) {
  WriteFile("Report.pdf", "report");
  MakeLink(Native("Report.pdf"), "Report.pdf.lnk");
  GPathName copied;
  // The leaf in the new folder comes from the shortcut's target, so the copy is Report.pdf and not
  // Report.pdf.lnk.
  GCopyFileInto(Path("Report.pdf.lnk"), Path("out"), copied, false);
  EXPECT_EQ(Path("out/Report.pdf"), copied);
  EXPECT_EQ("report", ReadFile("out/Report.pdf"));
  // Copying onto a shortcut writes to its target.
  WriteFile("other.pdf", "other");
  GCopyFile(Path("other.pdf"), Path("Report.pdf.lnk"), true);
  EXPECT_EQ("other", ReadFile("Report.pdf"));
  // The shortcut itself must survive: only the file behind it was overwritten.
  EXPECT_TRUE(GIsAlias(Path("Report.pdf.lnk")));
}

TEST_F(FileTest, MoveNeverReplacesUnlessAsked) {
  WriteFile("in/job.pdf", "job");
  WriteFile("out/job.pdf", "older");
  // The target is read-only so that the refused move can be shown to leave its attribute alone as
  // well as its content.
  chmod(Native("out/job.pdf").c_str(), 0444);
  GPathName moved;
  EXPECT_EQ(183, RaisedBy([&] { GMove(Path("in/job.pdf"), Path("out"), moved, false); }));
  // The result names the intended target even though the move was refused, so a filled result does
  // not mean success.
  EXPECT_EQ(Path("out/job.pdf"), moved);
  EXPECT_EQ("job", ReadFile("in/job.pdf"));
  EXPECT_EQ("older", ReadFile("out/job.pdf"));
  EXPECT_TRUE(GTestFileAttributes(Path("out/job.pdf"), kGFileAttributeReadOnly, true));

  chmod(Native("in/job.pdf").c_str(), 0444);
  // With the flag set, a read-only target does not stop the replacement, and the file that arrives
  // is read-only too.
  GMove(Path("in/job.pdf"), Path("out"), moved, true);
  EXPECT_EQ("job", ReadFile("out/job.pdf"));
  EXPECT_FALSE(Exists("in/job.pdf"));
  EXPECT_TRUE(GTestFileAttributes(moved, kGFileAttributeReadOnly, true));

  // The same object serves as source and as result, so the call has to cope with its source path
  // being overwritten. The missing folders of the target are made.
  GMove(moved, Path("new/folder"), moved, false);
  EXPECT_EQ(Path("new/folder/job.pdf"), moved);
  EXPECT_EQ("job", ReadFile("new/folder/job.pdf"));
}

TEST_F(FileTest, MovingAFolderOrAMissingPathIsFileNotFound) {
  MakeFolder("folder");
  // Only files can be moved: a folder as source is reported with the same error as a missing path,
  // and it stays where it is.
  EXPECT_EQ(2, RaisedBy([&] { GMove(Path("folder"), Path("out"), false); }));
  EXPECT_EQ(2, RaisedBy([&] { GMove(Path("missing"), Path("out"), false); }));
  EXPECT_EQ("Moving " + Native("missing") + " to " + Native("out/missing") +
                ": The system cannot find the file specified.",
            DescriptionOf([&] { GMove(Path("missing"), Path("out"), false); }));
  EXPECT_TRUE(Exists("folder"));
}

TEST_F(FileTest, MoveAcrossFileSystemsCopiesSyncsThenRemoves) {
  const std::string elsewhere = TempFolder::OtherFileSystemThan(mRoot);
  // Needs a real second file system, as a move within one would not take the path that copies.
  if (elsewhere.empty()) GTEST_SKIP() << "no second file system to move to";
  TempFolder otherFileSystem("qx-move", elsewhere);
  ASSERT_FALSE(otherFileSystem.Path().empty());
  std::string otherRoot = otherFileSystem.File("moved");
  GPathName other(otherRoot.c_str());
  WriteFile("job.pdf", std::string(300000, 'j'));
  // One billion seconds after the epoch falls in 2001. A copy that did not carry the modification
  // time over would show the current year below.
  struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  utimensat(AT_FDCWD, Native("job.pdf").c_str(), old, 0);
  GPathName moved;
  GMove(Path("job.pdf"), other, moved, false);
  EXPECT_FALSE(Exists("job.pdf"));
  GDateTime time;
  GGetModificationTime(moved, time);
  EXPECT_EQ(2001, time.GetYear());
  WriteFile("job.pdf", "second");
  // The refusal to replace holds across file systems too, with the same error 183, and the source
  // stays.
  EXPECT_EQ(183, RaisedBy([&] { GMove(Path("job.pdf"), other, moved, false); }));
  EXPECT_TRUE(Exists("job.pdf"));
  // A shortcut moves as a shortcut, not as a copy of what it points to.
  MakeLink(Native("job.pdf"), "job.lnk");
  GMove(Path("job.lnk"), other, moved, false);
  EXPECT_FALSE(Exists("job.lnk"));
  EXPECT_TRUE(GIsAlias(moved));
  // The link's text is an absolute path, so it still leads to the file in the first file system
  // after the link has moved.
  EXPECT_EQ(Path("job.pdf"), GResolveIfAlias(moved));
}

// A move across file systems removes its source only once the copy and its name are on the disk:
// a sync that fails keeps the source and leaves no copy; a file system that cannot sync a folder
// (EINVAL) does not hold the move up.
TEST_F(FileTest, MoveAcrossFileSystemsKeepsItsSourceWhenTheCopyDoesNotReachTheDisk) {
  const std::string elsewhere = TempFolder::OtherFileSystemThan(mRoot);
  if (elsewhere.empty()) GTEST_SKIP() << "no second file system to move to";
  TempFolder otherFileSystem("qx-move", elsewhere);
  ASSERT_FALSE(otherFileSystem.Path().empty());
  const std::string target = otherFileSystem.File("moved");
  struct Case {
    const char* what;
    // Selects which sync fails: that of the folder when true, that of the file when false.
    bool folder;
    int error;
    bool moves;
  } cases[] = {
      {"the file's sync fails", false, EIO, false},
      {"the folder's sync fails", true, EIO, false},
      {"the folder cannot be synced at all", true, EINVAL, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without a target folder, so a file moved by an earlier case cannot count
    // for a later one.
    std::filesystem::remove_all(target);
    WriteFile("job.pdf", "the original");
    GPathName moved;
    {
      // Through the folder held open, as the processors move originals; the failure names the
      // folder, not the path through its descriptor.
      const GFolderBelow held(GPathName(otherFileSystem.Path().c_str()), GPathName("moved"), true);
      // Lives only to the end of this block, as the held folder does, so the checks after it run
      // when both are gone.
      const DurabilityFaults faults = DurabilityFaults::FailingSyncs(c.folder, c.error);
      // Run once per case, through either RaisedBy or DescriptionOf, because a move that succeeds
      // uses up the source.
      const auto move = [&] { GMoveIntoHeldFolder(Path("job.pdf"), Path("job.pdf"), held, GString("job.pdf"), moved); };
      if (c.moves) {
        // EINVAL from the folder's sync is tolerated, so nothing may be raised.
        EXPECT_EQ(0, RaisedBy(move));
      } else {
        // The expected message is built from the same errno, by way of its Windows error, and
        // loses its line end as it does in the exception's text.
        GString system;
        GWin32SystemText(GWin32ErrorFromErrno(c.error), system);
        PWin32SystemException::RemoveTrailingLineEnd(system);
        EXPECT_EQ("Moving " + Native("job.pdf") + " to " + target + "/job.pdf: " + Utf8(system), DescriptionOf(move));
      }
    }
    // The source is gone exactly when the move succeeded, so one complete copy exists in every
    // case.
    EXPECT_EQ(!c.moves, Exists("job.pdf"));
    std::vector<std::string> there;
    for (const auto& entry : std::filesystem::directory_iterator(target)) there.push_back(entry.path().filename());
    // Compares the whole listing, so a partial or temporary file left in the target folder would
    // fail the test as well.
    EXPECT_EQ(c.moves ? std::vector<std::string>{"job.pdf"} : std::vector<std::string>{}, there);
  }
}

TEST_F(FileTest, RenameKeepsAShortcutsExtensionAndNeverReplaces) {
  WriteFile("Report.pdf", "r");
  MakeLink(Native("Report.pdf"), "Report.lnk");
  GPathName shortcut = Path("Report.lnk");
  // The new name is given without an extension and the shortcut's .lnk is added, as it would
  // otherwise stop being a shortcut. The path passed in is updated to the new name.
  GRename(shortcut, "Summary");
  EXPECT_EQ(Path("Summary.lnk"), shortcut);
  EXPECT_TRUE(GIsAlias(shortcut));

  GPathName file = Path("Report.pdf");
  WriteFile("Taken.pdf", "t");
  EXPECT_EQ(183, RaisedBy([&] { GRename(file, "Taken.pdf"); }));
  // A failed rename leaves the caller's path on the old name, which is still the right one.
  EXPECT_EQ(Path("Report.pdf"), file);
  EXPECT_EQ("t", ReadFile("Taken.pdf"));
  GRename(file, "Final.pdf");
  EXPECT_EQ("r", ReadFile("Final.pdf"));

  MakeFolder("folder");
  GPathName folder = Path("folder");
  EXPECT_EQ(2, RaisedBy([&] { GRename(folder, "other"); }));
  // The new name must be a plain leaf: one that leads to another folder is refused.
  EXPECT_EQ(40068, RaisedBy([&] { GRename(file, "../escape.pdf"); }));
}

TEST_F(FileTest, DeleteFileRemovesFilesAndLinksButNeverFolders) {
  WriteFile("read-only.txt", "x");
  chmod(Native("read-only.txt").c_str(), 0444);
  // Read-only does not protect a file from this call; false then means that there was nothing to
  // delete.
  EXPECT_TRUE(GDeleteFile(Path("read-only.txt")));
  EXPECT_FALSE(GDeleteFile(Path("read-only.txt")));

  MakeFolder("folder");
  WriteFile("folder/inside.txt", "x");
  MakeLink(Native("folder"), "to-folder.lnk");
  MakeLink(Native("folder/inside.txt"), "to-file");
  EXPECT_FALSE(GDeleteFile(Path("folder")));
  // A shortcut to a folder is treated as the folder it leads to, so it is left in place. The link
  // to a file below is removed, and its target stays.
  EXPECT_FALSE(GDeleteFile(Path("to-folder.lnk")));
  EXPECT_TRUE(Exists("to-folder.lnk"));
  EXPECT_TRUE(GDeleteFile(Path("to-file")));
  EXPECT_EQ("x", ReadFile("folder/inside.txt"));

  // Unlike GDeleteFile, this one reports success for a file that is already missing, and false for
  // a relative path.
  EXPECT_TRUE(GTryDeleteFile(Path("missing")));
  EXPECT_FALSE(GTryDeleteFile(GPathName("relative.txt")));
}

TEST_F(FileTest, DeleteFolderRemovesEmptyFoldersAndLinksToFolders) {
  MakeFolder("empty");
  EXPECT_TRUE(GDeleteFolder(Path("empty")));
  EXPECT_FALSE(GDeleteFolder(Path("empty")));

  WriteFile("full/file.txt", "x");
  // A folder with entries raises 145, but a read-only one, as set up next, gives a plain false and
  // keeps its attribute.
  EXPECT_EQ(145, RaisedBy([&] { GDeleteFolder(Path("full")); }));
  chmod(Native("full").c_str(), 0555);
  EXPECT_FALSE(GDeleteFolder(Path("full")));
  EXPECT_TRUE(GTestFileAttributes(Path("full"), kGFileAttributeReadOnly, false));

  MakeLink(Native("full"), "plain");
  MakeLink(Native("full"), "short.lnk");
  // For a link, only the link is removed, so it does not matter that the folder behind it is full
  // and read-only.
  EXPECT_TRUE(GDeleteFolder(Path("plain")));
  EXPECT_TRUE(GDeleteFolder(Path("short.lnk")));
  EXPECT_FALSE(Exists("plain"));
  EXPECT_FALSE(Exists("short.lnk"));
  EXPECT_EQ("x", ReadFile("full/file.txt"));
  WriteFile("file.txt", "x");
  EXPECT_FALSE(GDeleteFolder(Path("file.txt")));
}

TEST_F(FileTest, AttributesReadOnlyAndHidden) {
  WriteFile(".hidden", "x");
  WriteFile("plain.txt", "x");
  MakeLink(Native("plain.txt"), "plain.lnk");
  // A leading dot is what makes a file hidden, so the attribute follows from the name.
  EXPECT_TRUE(GIsHidden(Path(".hidden")));
  EXPECT_FALSE(GIsHidden(Path("plain.txt")));
  EXPECT_TRUE(GTestFileAttributes(Path("plain.txt"), kGFileAttributeArchive, false));
  // The last argument tells whether to follow the shortcut: false looks at the link itself, true
  // at its target, which is a plain file.
  EXPECT_TRUE(GTestFileAttributes(Path("plain.lnk"), kGFileAttributeReparsePoint, false));
  EXPECT_FALSE(GTestFileAttributes(Path("plain.lnk"), kGFileAttributeReparsePoint, true));

  GSetReadOnly(Path("plain.lnk"), true);  // follows the shortcut
  EXPECT_EQ(0u, ModeOf(Native("plain.txt")) & 0222);
  EXPECT_TRUE(GTestFileAttributes(Path("plain.txt"), kGFileAttributeReadOnly, false));
  GSetReadOnly(Path("plain.txt"), false);
  // Setting read-only clears all three write bits, but taking it back gives only the owner's: 0200
  // out of 0222.
  EXPECT_EQ(0200u, ModeOf(Native("plain.txt")) & 0222);
  // Hidden cannot be switched on through attributes, as it depends on the name; the call raises
  // 50.
  EXPECT_EQ(50, RaisedBy([&] { GChangeFileAttributes(Path("plain.txt"), kGFileAttributeHidden, true, false); }));
  EXPECT_EQ(2, RaisedBy([&] { GIsHidden(Path("missing")); }));
}

TEST_F(FileTest, FileTimesAreUtcAndSetWith777Milliseconds) {
  WriteFile("f.txt", "x");
  GDateTime time(5, 11, 2009, 23, 59, 58, true);
  GSetFileTime(Path("f.txt"), false, time);
  struct stat status;
  ASSERT_EQ(0, stat(Native("f.txt").c_str(), &status));
  // Day, month and year are passed in that order. The next midnight is 14554 days after the epoch,
  // 14554 * 86400 = 1257465600, and 23:59:58 is two seconds earlier.
  EXPECT_EQ(1257465598, status.st_mtim.tv_sec);
  // The date passed in has whole seconds, and the fraction is always written as 777 milliseconds.
  EXPECT_EQ(777000000, status.st_mtim.tv_nsec);

  // The fields read are UTC whatever zone the date carries, and the zone stays.
  GDateTime read(1, 1, 2000, 0, 0, 0, -1, 5, 30);
  GGetModificationTime(Path("f.txt"), read);
  EXPECT_EQ(time, read);
  EXPECT_EQ(23, read.GetHour());
  EXPECT_EQ(58, read.GetSecond());
  EXPECT_EQ(-1, read.GetZoneSign());
  EXPECT_EQ(5, read.GetZoneHours());
  EXPECT_EQ(30, read.GetZoneMinutes());
  GGetCreationTime(Path("f.txt"), read);
  // Setting the modification time to 2009 must not show up in the creation time.
  EXPECT_GE(read.GetYear(), 2020);
  // The flag asks for the creation time, which can be read but not set.
  EXPECT_EQ(50, RaisedBy([&] { GSetFileTime(Path("f.txt"), true, time); }));
  EXPECT_EQ(2, RaisedBy([&] { GGetModificationTime(Path("missing"), read); }));
}

TEST_F(FileTest, MountRootsAndDriveTypes) {
  GPathName root;
  // For a network path the root is the server and the share, worked out for a server that the test
  // does not set up.
  EXPECT_TRUE(GGetMountRoot(GPathName("//srv/share/x/y"), root));
  EXPECT_EQ(GPathName("//srv/share"), root);
  EXPECT_FALSE(GGetMountRoot(GPathName("//srv"), root));
  // The result still held //srv/share from the call before, so a failure has to empty it.
  EXPECT_TRUE(root.IsEmpty());
  EXPECT_EQ(kDriveRemote, GGetDriveType(GPathName("//srv/share/x"), false));
  EXPECT_FALSE(GGetMountRoot(GPathName("relative/x"), root));
  EXPECT_EQ(kDriveUnknown, GGetDriveType(GPathName("relative/x"), false));

  // None of these folders exists; the root is still found, and it must be an existing folder above
  // the test folder.
  EXPECT_TRUE(GGetMountRoot(Path("not/yet/there"), root));
  EXPECT_TRUE(Path().BeginsWith(root));
  EXPECT_TRUE(GFolderExists(root));
  struct stat shm;
  // Checked only where the system has this memory-backed mount. The file x need not exist.
  if (stat("/dev/shm", &shm) == 0) {
    EXPECT_TRUE(GGetMountRoot(GPathName("/dev/shm/x"), root));
    EXPECT_EQ(GPathName("/dev/shm"), root);
    EXPECT_EQ(kDriveRAMDisk, GGetDriveType(GPathName("/dev/shm/x"), false));
  }
}

TEST_F(FileTest, ShortcutsAreLinksNamedLnk) {
  WriteFile("target.pdf", "t");
  WriteFile("not-a-link.lnk", "t");
  MakeLink("target.pdf", "relative.lnk");
  MakeLink(Native("target.pdf"), "upper.LNK");
  EXPECT_TRUE(GIsAlias(Path("relative.lnk")));
  // The extension is compared with regard to case, and the name alone is not enough:
  // not-a-link.lnk is a regular file and no shortcut.
  EXPECT_FALSE(GIsAlias(Path("upper.LNK")));
  EXPECT_FALSE(GIsAlias(Path("not-a-link.lnk")));
  EXPECT_FALSE(GIsAlias(Path("missing.lnk")));
  GPathName target;
  // The link's text is relative; it is taken from the folder that holds the link, and the result
  // is a full path.
  GResolveAlias(Path("relative.lnk"), target);
  EXPECT_EQ(Path("target.pdf"), target);
  // A path that is no shortcut comes back unchanged, even though upper.LNK is a link.
  EXPECT_EQ(Path("upper.LNK"), GResolveIfAlias(Path("upper.LNK")));
  EXPECT_EQ(40068, RaisedBy([&] { GResolveIfAlias(GPathName("relative.lnk")); }));

  GPathName made = Path("made");
  // Adds .lnk to the name and writes it back to the path, so the second call below meets the
  // existing shortcut.
  GCreateAlias(Path("target.pdf"), made);
  EXPECT_EQ(Path("made.lnk"), made);
  EXPECT_EQ(Path("target.pdf"), GResolveIfAlias(made));
  EXPECT_EQ(183, RaisedBy([&] { GCreateAlias(Path("target.pdf"), made); }));
}

TEST_F(FileTest, InUseWhenMissingAFolderOrOpenForWriting) {
  MakeFolder("folder");
  WriteFile("free.txt", "x");
  // True means that the file cannot be used now, which covers a missing path and a folder as well.
  EXPECT_TRUE(GIsFileInUse(Path("missing")));
  EXPECT_TRUE(GIsFileInUse(Path("folder")));
  EXPECT_FALSE(GIsFileInUse(Path("free.txt")));
  // A copy that pauses holds no lock, only its file open for writing; a reader does not count.
  const std::string native = Native("free.txt");
  const int reader = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(GIsFileInUse(Path("free.txt")));
  // Opening for writing is enough; nothing is written. The state ends once the descriptor is
  // closed, as the last check shows.
  const int writer = ::open(native.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  EXPECT_TRUE(GIsFileInUse(Path("free.txt")));
  ::close(writer);
  ::close(reader);
  EXPECT_FALSE(GIsFileInUse(Path("free.txt")));
}

namespace {
// Adds the registered file kinds to the temporary folder. The kinds are global, so they are
// cleared before and after each test.
class FileKindPathTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    GClearFileKinds();
    GRegisterFileKinds();
  }
  void TearDown() override {
    GClearFileKinds();
    FileTest::TearDown();
  }
  // Valid only between SetUp and TearDown, because the reference points into the table that both
  // of them clear.
  const GFileKind& Pdf() const { return *GFindFileKind(1); }
};
}  // namespace

TEST_F(FileKindPathTest, NewFileOfKindTakesTheKindsExtensionWhenAsked) {
  GPathName path = Path("a/Report.txt");
  // The extension .txt is replaced by the kind's in the caller's path, and the file is made under
  // that name only.
  EXPECT_TRUE(GCreateNewFileOfKind(path, Pdf(), true));
  EXPECT_EQ(Path("a/Report.pdf"), path);
  EXPECT_TRUE(Exists("a/Report.pdf"));
  EXPECT_FALSE(Exists("a/Report.txt"));
  // The path now reads Report.pdf, which exists, so nothing is made.
  EXPECT_FALSE(GCreateNewFileOfKind(path, Pdf(), true));

  GPathName plain = Path("a/Notes");
  EXPECT_TRUE(GCreateNewFileOfKind(plain, Pdf(), false));
  EXPECT_EQ(Path("a/Notes"), plain);
}

TEST_F(FileKindPathTest, UniqueFilesOfAKindCarryItsExtension) {
  GPathName file;
  // The digits fill the X field and the kind's extension replaces .txt, so .pdf starts at 7 + 3 =
  // 10.
  GMakeUniquePath(Path("out/Report_XXX.txt"), true, file, Pdf(), true);
  std::string leaf = Utf8(file.GetLeafName());
  EXPECT_EQ("Report_", leaf.substr(0, 7));
  EXPECT_EQ(".pdf", leaf.substr(10));
  EXPECT_TRUE(GFileExists(file));

  GMakeUniquePath(Path("out/Scan"), true, file, Pdf(), true);
  leaf = Utf8(file.GetLeafName());
  // Four letters, five digits and the added .pdf make 13 characters.
  EXPECT_EQ(13u, leaf.size()) << leaf;
  EXPECT_EQ(".pdf", leaf.substr(9));
  EXPECT_TRUE(GFileExists(file));

  // A folder never takes the extension; without the flag the template's stays.
  GPathName folder;
  GMakeUniquePath(Path("out/Job"), false, folder, Pdf(), true);
  EXPECT_EQ(8u, Utf8(folder.GetLeafName()).size());
  EXPECT_TRUE(GFolderExists(folder));
  GMakeUniquePath(Path("out/Log_XX.txt"), true, file, Pdf(), false);
  // Log_ and two digits take 6 characters, and the template's own extension follows.
  EXPECT_EQ(".txt", Utf8(file.GetLeafName()).substr(6));

  // The names taken are those with the kind's extension, not the template's.
  for (int i = 0; i < 10; ++i) WriteFile("full/Report_" + std::to_string(i) + ".pdf", "");
  GPathName out = Path("stale");
  // No .txt file is there, yet the call fails, since the ten .pdf names are the ones it would have
  // to use.
  EXPECT_EQ(40063, RaisedBy([&] { GMakeUniquePath(Path("full/Report_X.txt"), true, out, Pdf(), true); }));
  EXPECT_TRUE(out.IsEmpty());
}

TEST_F(FileKindPathTest, RenameToAKindsExtension) {
  WriteFile("Report.txt", "r");
  MakeLink(Native("Report.txt"), "Report.lnk");
  GPathName file = Path("Report.txt");
  // The flag adds the kind's extension to the new name; without it, as in the next rename, the
  // name is taken as given.
  GRename(file, "Final", Pdf(), true);
  EXPECT_EQ(Path("Final.pdf"), file);
  EXPECT_EQ("r", ReadFile("Final.pdf"));
  GRename(file, "Draft.txt", Pdf(), false);
  EXPECT_EQ(Path("Draft.txt"), file);

  // A shortcut keeps ".lnk" after the kind's extension.
  GPathName shortcut = Path("Report.lnk");
  GRename(shortcut, "Summary", Pdf(), true);
  EXPECT_EQ(Path("Summary.pdf.lnk"), shortcut);
  EXPECT_TRUE(GIsAlias(shortcut));
}

TEST_F(FileKindPathTest, KindByExtensionFollowsShortcuts) {
  WriteFile("settings.joboptions", "j");
  MakeLink(Native("settings.joboptions"), "settings.lnk");
  struct Case {
    const char* relative;
    int number;
    const char* extension;
  } cases[] = {
      {"missing/Report.PDF", 1, "pdf"},
      {"settings.lnk", 12, "joboptions"},
      {"settings.joboptions", 12, "joboptions"},
      {"data.zzq", 0, "zzq"},
  };
  for (const Case& c : cases) {
    GFileKind kind = GGetFileKindByExtension(Path(c.relative));
    EXPECT_EQ(c.number, kind.GetNumber()) << c.relative;
    EXPECT_EQ(c.extension, Utf8(kind.GetExtension())) << c.relative;
  }
  // The lookup of zzq also added its kind to the table, where number 0 now finds it.
  ASSERT_NE(nullptr, GFindFileKind(0));
  EXPECT_EQ("zzq", Utf8(GFindFileKind(0)->GetExtension()));
}
