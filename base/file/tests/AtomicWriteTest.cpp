/*
 * Exercises saves that go through a hidden temporary in the target's folder, and records that are
 * written into spare files and turned back into spares. The fixture supplies a target folder and a
 * file outside it, which shows whether a link was followed. Most tests save and then look at the
 * name, the bytes and any dot entries left behind. The functions that take an open folder return
 * errno values, while the portable calls raise.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/file/GFileSystem.h"
#include "base/file/GSpareFiles.h"
#include "base/file/PPosixAtomicWrite.h"
#include "base/file/PPosixFolderFd.h"
#include "testing/DurabilityFaults.h"
#include "testing/FileTest.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

namespace {

class AtomicWriteTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    MakeFolder("dir");
    WriteFile("outside.txt", "outside");
  }

  int Write(const std::string& name, const std::string& bytes, bool replace, unsigned mode = 0644) {
    // Opens the folder anew for each save; tests that need one descriptor over several steps open
    // their own.
    PPosixFolderFd folder(Native("dir"));
    return PPosixWriteAtomically(folder, name, bytes.data(), bytes.size(), mode, replace);
  }

  // The hidden entries of the folder: temporaries a save left behind.
  std::vector<std::string> Hidden() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Native("dir"))) {
      std::string name = entry.path().filename().string();
      // The directory iterator leaves out "." and "..", so a hit is a real entry. Spares with dot
      // names are counted as well as temporaries.
      if (name[0] == '.') names.push_back(name);
    }
    return names;
  }

  bool IsLink(const std::string& relative) const {
    // lstat looks at the link itself, so a dangling link is still found; stat would answer for the
    // target.
    struct stat status;
    return lstat(Native(relative).c_str(), &status) == 0 && S_ISLNK(status.st_mode);
  }
};

TEST_F(AtomicWriteTest, ReplacesOnlyWhenAllowedAndNeverFollowsALink) {
  enum Before { kNothing, kFile, kLink, kDanglingLink };
  struct Case {
    const char* what;
    Before before;
    bool replace;
    int error;
    bool linkStays;  // else the name ends up a plain file with the new bytes
  };
  const Case cases[] = {
      {"new file, replace", kNothing, true, 0, false},
      {"new file, no replace", kNothing, false, 0, false},
      {"existing file, replace", kFile, true, 0, false},
      {"existing file, no replace", kFile, false, EEXIST, false},
      {"link, replace", kLink, true, 0, false},
      {"link, no replace", kLink, false, EEXIST, true},
      {"dangling link, replace", kDanglingLink, true, 0, false},
      {"dangling link, no replace", kDanglingLink, false, EEXIST, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing a link takes the link and not its target, and removing a missing name is no error,
    // so each case starts without the entry.
    std::filesystem::remove(Native("dir/a.txt"));
    std::filesystem::remove(Native("missing.txt"));
    if (c.before == kFile) WriteFile("dir/a.txt", "old");
    if (c.before == kLink) MakeLink(Native("outside.txt"), "dir/a.txt");
    // The target must not exist: if the save followed the link, missing.txt would appear and the
    // check below would catch it.
    if (c.before == kDanglingLink) MakeLink(Native("missing.txt"), "dir/a.txt");

    EXPECT_EQ(c.error, Write("a.txt", "new", c.replace));
    if (c.linkStays) {
      EXPECT_TRUE(IsLink("dir/a.txt"));
    } else if (c.error == 0) {
      EXPECT_FALSE(IsLink("dir/a.txt"));
      EXPECT_EQ("new", ReadFile("dir/a.txt"));
    } else {
      // Only the plain file that may not be replaced gets here, and its old bytes must have
      // survived.
      EXPECT_EQ("old", ReadFile("dir/a.txt"));
    }
    EXPECT_EQ("outside", ReadFile("outside.txt"));
    EXPECT_FALSE(Exists("missing.txt"));
    EXPECT_TRUE(Hidden().empty());
  }
}

TEST_F(AtomicWriteTest, ModeIsTheGivenOneLessTheUmask) {
  // The umask belongs to the whole process, so the test fixes it and puts it back at the end. With
  // 022, 0666 becomes 0644, while 0600 and 0640 have no bits to lose.
  const mode_t saved = umask(022);
  const struct {
    unsigned mode;
    unsigned expected;
  } cases[] = {{0600, 0600}, {0640, 0640}, {0666, 0644}};
  for (const auto& c : cases) {
    EXPECT_EQ(0, Write("m.txt", "x", true, c.mode));
    struct stat status;
    ASSERT_EQ(0, stat(Native("dir/m.txt").c_str(), &status));
    // The mask drops the file type from st_mode and keeps the permission and special bits.
    EXPECT_EQ(c.expected, status.st_mode & 07777) << std::oct << c.mode;
  }
  umask(saved);
}

TEST_F(AtomicWriteTest, NamesThatAreNotOnePlainEntryAreRefused) {
  for (const char* name : {"", ".", "..", "sub/a.txt"}) EXPECT_EQ(EINVAL, Write(name, "x", true)) << name;
  // The longest name a file system takes still leaves room for its temporary's.
  const std::string longest(255, 'n');
  // A temporary spelled like ".name.0.tmp" around all 255 bytes would be 262 long, more than
  // common file systems allow, so the save has to manage without the whole name.
  EXPECT_EQ(0, Write(longest, "long", false));
  EXPECT_EQ("long", ReadFile("dir/" + longest));
  EXPECT_TRUE(Hidden().empty());
}

TEST_F(AtomicWriteTest, LeftoversOfTheSameNameGoAndEverythingElseStays) {
  WriteFile("dir/.report.txt.0.tmp", "killed save");
  WriteFile("dir/.report.txt.15.tmp", "killed save");
  WriteFile("dir/.report.txt.3.tmp", "save in progress");
  WriteFile("dir/.other.txt.0.tmp", "another file's");
  WriteFile("dir/.report.txt.x.0.tmp", "the leftover of report.txt.x");
  WriteFile("dir/.report.txt.16.tmp", "not a slot");
  MakeLink(Native("outside.txt"), "dir/.report.txt.7.tmp");
  // A shared lock on the file in slot 3 plays the save in progress. flock belongs to the open
  // file, so it holds against another descriptor even in the same process.
  const int busy = open(Native("dir/.report.txt.3.tmp").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(busy, 0);
  ASSERT_EQ(0, flock(busy, LOCK_SH));

  // Slot 0 is taken when this save starts, so it clears the leftovers: 0 and 15 go, 3 is locked, 7
  // is a link, and 16 lies beyond the last slot.
  EXPECT_EQ(0, Write("report.txt", "saved", true));
  // Closing drops the lock, so from here on slot 3 holds a mere leftover.
  close(busy);
  EXPECT_EQ("saved", ReadFile("dir/report.txt"));
  EXPECT_FALSE(Exists("dir/.report.txt.0.tmp"));
  EXPECT_FALSE(Exists("dir/.report.txt.15.tmp"));
  for (const char* kept :
       {".report.txt.3.tmp", ".other.txt.0.tmp", ".report.txt.x.0.tmp", ".report.txt.16.tmp", ".report.txt.7.tmp"}) {
    EXPECT_TRUE(Exists(std::string("dir/") + kept)) << kept;
  }
  EXPECT_EQ("outside", ReadFile("outside.txt"));

  // A leftover out of the way stays until a save finds a slot taken; then it goes too, once its
  // save is gone.
  EXPECT_EQ(0, Write("report.txt", "again", true));
  // Slot 0 was free this time, so the save never had to look at the others.
  EXPECT_TRUE(Exists("dir/.report.txt.3.tmp"));
  WriteFile("dir/.report.txt.0.tmp", "killed save");
  EXPECT_EQ(0, Write("report.txt", "once more", true));
  EXPECT_FALSE(Exists("dir/.report.txt.0.tmp"));
  EXPECT_FALSE(Exists("dir/.report.txt.3.tmp"));
}

TEST_F(AtomicWriteTest, AFailingWriterLeavesTheOldFileAndNoTemporary) {
  WriteFile("dir/a.txt", "old");
  PPosixFolderFd folder(Native("dir"));
  // Both writers put some bytes in the temporary before they fail, so a half-written file is what
  // has to be cleaned up.
  const PPosixFileWriter throwing = [](int fd) -> int {
    (void)!::write(fd, "half", 4);
    throw std::runtime_error("writer failed");
  };
  const PPosixFileWriter failing = [](int fd) {
    (void)!::write(fd, "half", 4);
    return ENOSPC;
  };
  // The writer's exception must reach the caller unchanged, and only after the temporary has been
  // removed.
  EXPECT_THROW(PPosixWriteAtomically(folder, "a.txt", throwing, 0644, true), std::runtime_error);
  EXPECT_EQ(ENOSPC, PPosixWriteAtomically(folder, "a.txt", failing, 0644, true));
  // Without replace, a failed save must not leave the new name behind, not even as an empty file.
  EXPECT_EQ(ENOSPC, PPosixWriteAtomically(folder, "b.txt", failing, 0644, false));
  EXPECT_EQ("old", ReadFile("dir/a.txt"));
  EXPECT_FALSE(Exists("dir/b.txt"));
  EXPECT_TRUE(Hidden().empty());
}

TEST_F(AtomicWriteTest, WritesIntoTheFolderThatWasOpenedEvenWhenItsPathIsSwapped) {
  PPosixFolderFd folder(Native("dir"));
  // An open folder descriptor follows the folder through a rename. The new "dir" is another
  // folder, so a save that looked the path up again would land there.
  std::filesystem::rename(Native("dir"), Native("moved"));
  MakeFolder("dir");
  const std::string bytes = "here";
  EXPECT_EQ(0, PPosixWriteAtomically(folder, "a.txt", bytes.data(), bytes.size(), 0644, true));
  EXPECT_EQ("here", ReadFile("moved/a.txt"));
  EXPECT_FALSE(Exists("dir/a.txt"));
}

TEST_F(AtomicWriteTest, PortableCallRaisesAlreadyExistsWithoutReplace) {
  WriteFile("dir/a.txt", "old");
  // 183 is the Win32 code for a file that already exists, which the portable call raises where the
  // lower one returns EEXIST.
  EXPECT_EQ(183, RaisedBy([&] { GWriteFileAtomically(Path("dir"), GString("a.txt"), GBuffer("new"), false); }));
  EXPECT_EQ("old", ReadFile("dir/a.txt"));
  GWriteFileAtomically(Path("dir"), GString("a.txt"), GBuffer("new"), true);
  EXPECT_EQ("new", ReadFile("dir/a.txt"));
  // A relative folder path is refused with its own code, even though replacing is allowed.
  EXPECT_EQ(40068, RaisedBy([&] { GWriteFileAtomically(GPathName("dir"), GString("a.txt"), GBuffer("x"), true); }));
}

// A record written through a spare takes the spare's inode, shows whole under its name, and goes
// back to being a spare when retired; a name that is taken is refused and the spare stays.
TEST_F(AtomicWriteTest, RecordsComeAndGoThroughSparesWithoutNewFiles) {
  PPosixFolderFd folder(Native("dir"));
  const std::vector<std::string> spares = {".s0", ".s1"};
  const std::string first = "a longer first record";
  // No spare exists yet, so this record is written to a new file.
  ASSERT_EQ(0, PPosixWriteThroughSpare(folder, "r1", first.data(), first.size(), spares, 0644, false));
  EXPECT_EQ(first, ReadFile("dir/r1"));
  EXPECT_TRUE(Hidden().empty());
  // Retiring gives the file the first free spare name, here .s0, whose inode is noted below for
  // comparison.
  ASSERT_EQ(0, PPosixRetireToSpare(folder, "r1", spares));
  EXPECT_FALSE(Exists("dir/r1"));
  struct stat spare {};
  ASSERT_EQ(0, stat(Native("dir/.s0").c_str(), &spare));

  const std::string second = "short";
  WriteFile("dir/taken", "kept");
  // The refusal must not use up .s0: the next write still has to find it.
  EXPECT_EQ(EEXIST, PPosixWriteThroughSpare(folder, "taken", second.data(), second.size(), spares, 0644, false));
  EXPECT_EQ("kept", ReadFile("dir/taken"));
  ASSERT_EQ(0, PPosixWriteThroughSpare(folder, "r2", second.data(), second.size(), spares, 0644, false));
  struct stat record {};
  ASSERT_EQ(0, stat(Native("dir/r2").c_str(), &record));
  // The same inode shows that the spare became the record, and no new file was made.
  EXPECT_EQ(spare.st_ino, record.st_ino);
  // Only the new bytes, none of the longer record before.
  EXPECT_EQ(second, ReadFile("dir/r2"));
  EXPECT_FALSE(Exists("dir/.s0"));

  // Every spare name taken: the retired file is deleted.
  WriteFile("dir/.s0", "spare");
  WriteFile("dir/.s1", "spare");
  // Neither spare may be overwritten by the retired file; both are read back below.
  ASSERT_EQ(0, PPosixRetireToSpare(folder, "r2", spares));
  EXPECT_FALSE(Exists("dir/r2"));
  EXPECT_EQ("spare", ReadFile("dir/.s0"));
  EXPECT_EQ("spare", ReadFile("dir/.s1"));
  EXPECT_EQ(ENOENT, PPosixRetireToSpare(folder, "gone", spares));
  // The portable call answers false for a missing file, where the lower one returns ENOENT.
  EXPECT_FALSE(GRetireFileToSpare(Path("dir"), GString("gone"), GSpareNames(".s", 2)));
  const std::vector<GString> named = GSpareNames(".qxf", 2);
  ASSERT_EQ(2u, named.size());
  EXPECT_EQ(GString(".Spare_1.qxf"), named[1]);
  // With replace a record of the name is replaced, through the first spare.
  ASSERT_EQ(0, PPosixWriteThroughSpare(folder, "taken", second.data(), second.size(), spares, 0644, true));
  EXPECT_EQ(second, ReadFile("dir/taken"));
  // The replacing write used up .s0, so the name is free again.
  EXPECT_FALSE(Exists("dir/.s0"));
}

// A link or a file with a second name under a spare's name is never written through: the record
// goes to a new file, and what the link points to stays as it was.
TEST_F(AtomicWriteTest, ASpareThatIsALinkOrHasAnotherNameIsPassedOver) {
  PPosixFolderFd folder(Native("dir"));
  std::filesystem::create_symlink(Native("outside.txt"), Native("dir/.s0"));
  WriteFile("dir/.s1", "linked");
  // The second name gives .s1 a link count of two; writing into it would change "other" as well.
  std::filesystem::create_hard_link(Native("dir/.s1"), Native("dir/other"));
  const std::vector<std::string> spares = {".s0", ".s1"};
  const std::string bytes = "record";
  ASSERT_EQ(0, PPosixWriteThroughSpare(folder, "r", bytes.data(), bytes.size(), spares, 0644, false));
  EXPECT_EQ("record", ReadFile("dir/r"));
  EXPECT_EQ("outside", ReadFile("outside.txt"));
  EXPECT_EQ("linked", ReadFile("dir/other"));
  // The link is passed over, neither used up nor deleted.
  EXPECT_TRUE(IsLink("dir/.s0"));
}

// A folder whose sync fails reports it, new file or filled spare: the record is in place for the
// running system all the same. A file system that cannot sync a folder at all (EINVAL) fails
// nothing; a file whose own sync fails never gets the name.
TEST_F(AtomicWriteTest, AFailedSyncIsReportedAndAFolderThatCannotBeSyncedIsNot) {
  PPosixFolderFd folder(Native("dir"));
  const std::vector<std::string> spares = {".s0"};
  // The last field tells whether the record's name must exist afterwards. The file is synced
  // before it is named and the folder after, so only a failed file sync leaves the name missing.
  struct Case {
    const char* what;
    bool throughSpare;
    bool folderSync;
    int error;
    int reported;
    bool named;
  } cases[] = {
      {"new file, folder sync fails", false, true, EIO, EIO, true},
      {"spare, folder sync fails", true, true, EIO, EIO, true},
      {"new file, folder cannot be synced", false, true, EINVAL, 0, true},
      {"spare, folder cannot be synced", true, true, EINVAL, 0, true},
      {"new file, file sync fails", false, false, EIO, EIO, false},
      {"spare, file sync fails", true, false, EIO, EIO, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(Native("dir/r"));
    // Without this file the same call finds no spare and falls back to a new file, so one call
    // serves both kinds of case.
    if (c.throughSpare) WriteFile("dir/.s0", "an earlier record");
    const std::string bytes = "record";
    // Set up after the spare is written, so the fault is aimed at the write under test.
    const DurabilityFaults faults = DurabilityFaults::FailingSyncs(c.folderSync, c.error);
    EXPECT_EQ(c.reported, PPosixWriteThroughSpare(folder, "r", bytes.data(), bytes.size(), spares, 0644, false));
    EXPECT_EQ(c.named, Exists("dir/r"));
    if (c.named) {
      EXPECT_EQ(bytes, ReadFile("dir/r"));
    }
    // A case may leave its spare in place, which would turn a following new-file case into a spare
    // case. With it gone, the final check finds only forgotten temporaries.
    std::filesystem::remove(Native("dir/.s0"));
  }
  EXPECT_TRUE(Hidden().empty());
}

}  // namespace
