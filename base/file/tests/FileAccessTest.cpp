/*
 * Tests how files are opened, shared, read and written, including writes that wait for a reopen
 * and the position and size an object remembers. Sharing is tried both with a second object in
 * this process and with a forked child that holds the file. Results are checked through the object
 * and by reading the bytes back from disk. Failures are compared as Win32 codes, such as 2 for not
 * found, 5 for access denied and 32 for a sharing violation, with 0 for success.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/file/GFile.h"
#include "base/file/GFileSystem.h"
#include "base/holder/GCountedRef.h"
#include "testing/FileTest.h"
#include "base/string/GBuffer.h"

namespace {
// The empty literal stands in for a null Data(), so std::string is given a valid pointer.
std::string Text(const GBuffer& b) { return std::string(b.Data() ? b.Data() : "", b.Length()); }
GBuffer Bytes(const std::string& s) { return GBuffer(s.data(), static_cast<int>(s.size())); }

// Another process that opens a file with a mode and keeps it open until the object goes.
class OtherProcessHolding {
 public:
  // Returns only once the child has reported, so the file is already held when Opened() is true.
  // If a pipe or the fork fails, Opened() stays false.
  OtherProcessHolding(const GPathName& path, int mode) {
    int toParent[2];
    int toChild[2];
    if (pipe(toParent) != 0 || pipe(toChild) != 0) return;
    mPid = fork();
    if (mPid == 0) {
      close(toParent[0]);
      // The child must drop its own copy of this write end, or its read below would never see the
      // end of the pipe.
      close(toChild[1]);
      char status = 'k';
      try {
        GFile file(path);
        file.Open(mode);
        (void)write(toParent[1], &status, 1);
        // No byte is ever sent: the read returns when the parent closes its end, and until then
        // the child keeps the file open.
        char release;
        (void)read(toChild[0], &release, 1);
      } catch (...) {
        status = 'e';
        (void)write(toParent[1], &status, 1);
      }
      // _exit skips the exit handlers and the buffered output copied from the test runner, which
      // would otherwise run or print twice.
      _exit(0);
    }
    // With the parent's copy closed, a child that dies without reporting ends the read below
    // instead of leaving it waiting.
    close(toParent[1]);
    close(toChild[0]);
    mRelease = toChild[1];
    char status = 0;
    mOpened = read(toParent[0], &status, 1) == 1 && status == 'k';
    close(toParent[0]);
  }
  ~OtherProcessHolding() {
    // The close has to come first, since it is what lets the child finish; waiting first would
    // never return. After the wait the child's hold on the file is gone.
    if (mRelease >= 0) close(mRelease);
    if (mPid > 0) waitpid(mPid, nullptr, 0);
  }
  bool Opened() const { return mOpened; }

 private:
  pid_t mPid = -1;
  int mRelease = -1;
  bool mOpened = false;
};

// The file object goes at the end of the lambda, so a successful attempt leaves nothing open for
// later checks.
int OpenError(const GPathName& path, int mode) {
  return RaisedBy([&] {
    GFile file(path);
    file.Open(mode);
  });
}
}  // namespace

TEST_F(FileTest, OpeningAMissingFileForReadingFailsAndCreatingMakesItsFolders) {
  GPathName missing = Path("a/b/new.txt");
  EXPECT_EQ(2, OpenError(missing, GFile::kRead));
  EXPECT_FALSE(Exists("a"));

  GFile file(missing);
  file.Open(GFile::kWrite | GFile::kCreate);
  // With the create flag the file is opened for writing at once, unlike the plain read and write
  // open further down.
  EXPECT_FALSE(file.IsWriteDeferred());
  EXPECT_EQ(3, file.Write(Bytes("abc")));
  EXPECT_EQ(3, file.GetSize());
  EXPECT_EQ("abc", ReadFile("a/b/new.txt"));
}

TEST_F(FileTest, FailuresNameThePathInTheirContext) {
  std::string native = Native("missing.txt");
  EXPECT_EQ(native + ": The system cannot find the file specified.", DescriptionOf([&] {
              GFile file(Path("missing.txt"));
              file.Open(GFile::kRead);
            }));
  MakeFolder("folder");
  EXPECT_EQ(5, OpenError(Path("folder"), GFile::kRead));
}

TEST_F(FileTest, AReadWriteOpenReadsUntilTheFirstWriteReopensAtThePosition) {
  WriteFile("data.bin", "abcdef");
  GFile file(Path("data.bin"));
  file.Open(GFile::kRead | GFile::kWrite);
  EXPECT_TRUE(file.IsWriteDeferred());
  // Opened for reading only so far: another reader is not kept out.
  EXPECT_EQ(0, OpenError(Path("data.bin"), GFile::kRead));

  GBuffer buffer;
  EXPECT_EQ(2, file.Read(buffer, 2));
  EXPECT_EQ("ab", Text(buffer));
  // The reopened file must go on at position 2, so "XY" lands on "cd" and the position becomes 4.
  EXPECT_EQ(2, file.Write(Bytes("XY")));
  EXPECT_FALSE(file.IsWriteDeferred());
  EXPECT_EQ(4, file.GetPosition());
  EXPECT_EQ(2, file.Read(buffer, 10));
  EXPECT_EQ("ef", Text(buffer));
  EXPECT_EQ("abXYef", ReadFile("data.bin"));
  // Now it writes without sharing.
  EXPECT_EQ(32, OpenError(Path("data.bin"), GFile::kRead));
}

TEST_F(FileTest, PositionsAreRecordedAndHandedOverAtTheNextTransfer) {
  WriteFile("data.bin", "0123456789");
  GFile file(Path("data.bin"));
  file.Open(GFile::kRead | GFile::kWrite | GFile::kCreate);
  GBuffer buffer("stale");
  EXPECT_EQ(0, file.Read(buffer, 0));
  // A read of zero bytes still clears what the buffer held.
  EXPECT_TRUE(buffer.IsEmpty());
  EXPECT_EQ(0, file.Write(GBuffer()));

  file.SetPosition(7);
  EXPECT_EQ(7, file.GetPosition());
  // Five bytes are asked for but only three remain after position 7; the read after it finds the
  // end and gives 0.
  EXPECT_EQ(3, file.Read(buffer, 5));
  EXPECT_EQ("789", Text(buffer));
  EXPECT_EQ(0, file.Read(buffer, 5));

  file.SetPosition(12);  // beyond the end: the gap reads as zeros
  file.Write(Bytes("Z"));
  EXPECT_EQ(13, file.GetSize());
  file.SetPosition(2);
  file.Write(Bytes("--"));
  // The length is given because the text holds zero bytes, at which a plain literal would stop.
  EXPECT_EQ(std::string("01--456789\0\0Z", 13), ReadFile("data.bin"));
}

// The object keeps the position and the size, so transfers need not ask the system for them;
// it asks only while a value is unknown, and only -1 means unknown.
TEST_F(FileTest, CachedPositionAndSizeFollowTransfersAndAreAskedForOnlyWhenUnknown) {
  WriteFile("data.bin", std::string(400, 'a'));
  GFile file(Path("data.bin"));
  EXPECT_EQ(0, file.GetPosition()) << "known before the file is even open";
  file.Open(GFile::kRead | GFile::kWrite | GFile::kShareWrite);
  file.SetPosition(200);
  GBuffer buffer;
  EXPECT_EQ(100, file.Read(buffer, 100));
  EXPECT_EQ(300, file.GetCachedPosition());
  // The file really has 400 bytes. The smaller value shows that the write works from the
  // remembered size: it ends at 300 + 10 = 310, past 305, so the size becomes 310.
  file.SetCachedSize(305);
  file.Write(Bytes(std::string(10, 'w')));
  EXPECT_EQ(310, file.GetCachedSize());
  file.SetCachedSize(-1);
  file.Write(Bytes("x"));
  EXPECT_EQ(-1, file.GetCachedSize()) << "an unknown size stays unknown";
  file.SetCachedPosition(-1);
  EXPECT_EQ(311, file.GetPosition()) << "asked of the system";
  EXPECT_EQ(311, file.GetCachedPosition());
  // The low 32 bits equal those of -1, so a test for "unknown" that looked at only half the value
  // would mistake this position for it.
  const int64_t lowHalfAllOnes = 0xFFFFFFFFLL;
  file.SetCachedPosition(lowHalfAllOnes);
  EXPECT_EQ(lowHalfAllOnes, file.GetPosition());
}

TEST_F(FileTest, TheLastSharedReferenceClosesTheFile) {
  GCountedRef<GFile> first(new GFile(Path("held.bin")));
  first->Open(GFile::kWrite | GFile::kCreate);
  GCountedRef<GFile> second(first);
  first.Release();
  EXPECT_EQ(32, OpenError(Path("held.bin"), GFile::kRead)) << "the other holder keeps it open";
  second.Release();
  EXPECT_EQ(0, OpenError(Path("held.bin"), GFile::kRead));
  GCountedRef<GFile> empty;
  // Releasing a reference that holds nothing is allowed and leaves it empty.
  empty.Release();
  EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(FileTest, EmptyWriteStillReopensADeferredFileForWriting) {
  WriteFile("data.bin", "abc");
  GFile file(Path("data.bin"));
  file.Open(GFile::kWrite);
  // Opening an existing file for writing alone is also deferred when the create flag is missing.
  ASSERT_TRUE(file.IsWriteDeferred());
  EXPECT_EQ(0, file.Write(GBuffer()));
  EXPECT_FALSE(file.IsWriteDeferred());
  EXPECT_EQ(32, OpenError(Path("data.bin"), GFile::kRead));
}

TEST_F(FileTest, TruncateEmptiesCreateKeeps) {
  WriteFile("keep.txt", "content");
  WriteFile("empty.txt", "content");
  {
    GFile keep(Path("keep.txt"));
    keep.Open(GFile::kWrite | GFile::kCreate);
    GFile empty(Path("empty.txt"));
    empty.Open(GFile::kWrite | GFile::kCreate | GFile::kTruncate);
    EXPECT_EQ(7, keep.GetSize());
    EXPECT_EQ(0, empty.GetSize());
  }
  EXPECT_EQ("content", ReadFile("keep.txt"));
  EXPECT_EQ("", ReadFile("empty.txt"));
}

TEST_F(FileTest, SizeWithoutOpeningComesFromTheDirectoryEntry) {
  EXPECT_EQ(-1, GFile(Path("missing")).GetSize());
  // A sparse file beyond 4 GB takes no room on the disk.
  int fd = open(Native("big.bin").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  // The size needs more than 32 bits; cut down to them it would come out as 1073741827.
  const int64_t size = 5LL * 1024 * 1024 * 1024 + 3;
  ASSERT_EQ(0, ftruncate(fd, size));
  close(fd);
  EXPECT_EQ(size, GFile(Path("big.bin")).GetSize());
}

TEST_F(FileTest, AnExclusiveOpenInAnotherProcessKeepsEveryOpenerOut) {
  WriteFile("shared.txt", "x");
  GPathName path = Path("shared.txt");
  {
    OtherProcessHolding writer(path, GFile::kWrite | GFile::kCreate);
    ASSERT_TRUE(writer.Opened());
    EXPECT_EQ(32, OpenError(path, GFile::kRead));
    // An opener that is willing to share is refused too, because the holder is not.
    EXPECT_EQ(32, OpenError(path, GFile::kWrite | GFile::kShareWrite));
    EXPECT_TRUE(GIsFileInUse(path));
    EXPECT_EQ(path.GetNativePath().ToUTF8().CStr() + std::string(": The process cannot access the file because it is "
                                                                 "being used by another process."),
              DescriptionOf([&] {
                GFile file(path);
                file.Open(GFile::kRead);
              }));
  }
  // The holder's destructor has waited for the child to end, so its claim is surely gone here.
  EXPECT_FALSE(GIsFileInUse(path));
  EXPECT_EQ(0, OpenError(path, GFile::kWrite | GFile::kCreate));
}

TEST_F(FileTest, ASharedOpenInAnotherProcessLetsReadersAndSharingWritersIn) {
  WriteFile("shared.txt", "x");
  GPathName path = Path("shared.txt");
  OtherProcessHolding reader(path, GFile::kRead);
  ASSERT_TRUE(reader.Opened());
  EXPECT_EQ(0, OpenError(path, GFile::kRead));
  // A reader keeps out only writers that do not share, as the next check shows.
  EXPECT_EQ(0, OpenError(path, GFile::kWrite | GFile::kShareWrite | GFile::kShareRead));
  EXPECT_EQ(32, OpenError(path, GFile::kWrite | GFile::kCreate));
  // The file counts as in use even though other readers could still open it.
  EXPECT_TRUE(GIsFileInUse(path));
}
