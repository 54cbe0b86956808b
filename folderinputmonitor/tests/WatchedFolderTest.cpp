// Watched input folders: the seen-flag diff with its ignored names and companion rule, renames,
// names that are not UTF-8, links to folders, sub-folders that go away with their own, empty
// sub-folders removed after a minute, and the changes a new job folder record means.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "FIMTestSupport.h"
#include "folderinputmonitor/GQXFIMWatchedFolder.h"
#include "folderinputmonitor/GQXFIMWatchedInputFolder.h"
#include "soap/frame/GQXCDebugOutput.h"

namespace {

using namespace fimtest;

// Tests a watched input folder on real files, with neither monitor nor engine involved. A test
// builds a record, creates the input folder object from it, changes files on disk and then lets
// checks or record updates fill two tables, one of paths added and one of paths removed, whose
// sorted leaf names are compared. The tables hold the result of the latest call, so they are read
// before the next one. Time moves just when the test moves its clock. The sink here collects debug
// text for the test of unreadable names.
class RecordingSink : public GQXCDebugSink {
 public:
  void WriteDebugText(const GString& text) override { lines.push_back(Utf8(text)); }
  std::vector<std::string> lines;
};

class WatchedFolderTest : public FIMTest {
 protected:
  // By default the folder is polled and its sub-folders are ignored. The notified flag ends up in
  // mPreferOSCalls, which makes the folder use notifications and wait for writers to close their
  // files.
  JobFolderData Record(int subFolders = JobFolderData::kNoSubFolders, bool notified = false) const {
    JobFolderData data;
    data.mPreferOSCalls = notified;
    data.mUID = GString("hf1");
    data.mPath = Path("in");
    data.mActive = true;
    data.mSubFolderHandling = subFolders;
    return data;
  }
  void SetUp() override {
    FIMTest::SetUp();
    MakeFolder("in");
  }
  // Checks until nothing more is found (new sub-folders are listed from the next check on).
  void CheckAll(GQXFIMWatchedInputFolder& input, GTable<GPathName>& added, GTable<GPathName>& removed) {
    GTable<GPathName> a;
    GTable<GPathName> r;
    added.RemoveAll();
    removed.RemoveAll();
    // Five checks are enough for the deepest tree used here: the first finds in/sub, the second
    // lists it and finds deep, the third lists deep. They also move the clock by five seconds,
    // which the test of empty sub-folders counts on.
    for (int i = 0; i < 5; ++i) {
      clock.Advance(1);
      input.CheckForChanges(a, r);
      // Each check replaces the contents of its two tables, so the results are gathered here
      // across the rounds.
      added.AppendRange(a.Data(), a.Count());
      removed.AppendRange(r.Data(), r.Count());
    }
  }
};

TEST_F(WatchedFolderTest, NewFilesAreReportedByTheIgnoredNamesAndTheCompanionRule) {
  struct Case {
    std::vector<std::string> files;
    std::vector<std::string> reported;
  };
  // A name with a leading "._" or "_" is left out when the file it accompanies is present:
  // "._a.pdf" goes because of a.pdf, while "_b.pdf" stays because there is no b.pdf. A lone "_"
  // stays too. Ignored names are compared with their case, so "thumbs.db" is dropped and
  // "Thumbs.db" reported. The expected names stand in byte order, capitals before the underscore
  // before small letters, as Leaves sorts them.
  const Case cases[] = {
      {{"a.pdf", "._a.pdf", "_b.pdf", "thumbs.db", "Thumbs.db"}, {"Thumbs.db", "_b.pdf", "a.pdf"}},
      {{"x.pdf", ".DS_Store", "._.DS_Store", "thumbs.ds", "Desktop DB", "Desktop DF", "Icon_"}, {"x.pdf"}},
      {{"._c.pdf"}, {"._c.pdf"}},
      {{"c.pdf", "_c.pdf", "_"}, {"_", "c.pdf"}},
  };
  for (const Case& c : cases) {
    // Clears what the previous case left behind; a leftover a.pdf would change which companions
    // are dropped. The watched folder is new for each case as well.
    TempFolder::RemoveTree(folder.File("in"));
    MakeFolder("in");
    for (const std::string& name : c.files) Touch("in/" + name);
    GQXFIMWatchedInputFolder input(Record());
    GTable<GPathName> added;
    GTable<GPathName> removed;
    CheckAll(input, added, removed);
    EXPECT_EQ(c.reported, Leaves(added)) << c.files[0];
    EXPECT_EQ(0, removed.Count());
  }
}

TEST_F(WatchedFolderTest, ARenameReportsTheOldPathRemovedAndTheNewOneAddedInOneCheck) {
  Touch("in/a.pdf");
  GQXFIMWatchedInputFolder input(Record());
  GTable<GPathName> added;
  GTable<GPathName> removed;
  CheckAll(input, added, removed);
  ASSERT_EQ(std::vector<std::string>{"a.pdf"}, Leaves(added));

  ASSERT_EQ(0, std::rename(folder.File("in/a.pdf").c_str(), folder.File("in/b.pdf").c_str()));
  clock.Advance(1);
  // A single check instead of CheckAll, since adding up five checks would hide a rename that was
  // spread over two of them.
  input.CheckForChanges(added, removed);
  EXPECT_EQ(std::vector<std::string>{"b.pdf"}, Leaves(added));
  EXPECT_EQ(std::vector<std::string>{"a.pdf"}, Leaves(removed));
}

// With notifications, a file is reported only once every writer has closed it: a copy that pauses
// keeps its size but not its file open. A polled folder (a network one) cannot know and reports
// the file at once, leaving it to the engine's size check.
TEST_F(WatchedFolderTest, AFileIsReportedWhenItsWriterHasClosedIt) {
  for (const bool notified : {true, false}) {
    TempFolder::RemoveTree(folder.File("in"));
    MakeFolder("in");
    // Lies beside the input folder, so it is not reported itself and serves just as the source of
    // the hard link.
    Touch("linked-from.pdf");
    GQXFIMWatchedInputFolder input(Record(JobFolderData::kNoSubFolders, notified));
    GTable<GPathName> added;
    GTable<GPathName> removed;
    CheckAll(input, added, removed);

    // A plain descriptor stays open over the checks that follow, which the stream in Touch would
    // not.
    const int writer = ::open(folder.File("in/slow.pdf").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(4, ::write(writer, "%PDF", 4));
    // A hard link has no writer: it is complete as it appears.
    ASSERT_EQ(0, ::link(folder.File("linked-from.pdf").c_str(), folder.File("in/linked.pdf").c_str()));
    // A reader's open and close leave the writer's work going on.
    ::close(::open(folder.File("in/slow.pdf").c_str(), O_RDONLY | O_CLOEXEC));
    // Five checks pass while the file keeps its four bytes, so a size that stays the same is not
    // enough to have it reported in the notified case.
    CheckAll(input, added, removed);
    const std::vector<std::string> whileOpen =
        notified ? std::vector<std::string>{"linked.pdf"} : std::vector<std::string>{"linked.pdf", "slow.pdf"};
    EXPECT_EQ(whileOpen, Leaves(added)) << notified;
    ASSERT_EQ(4, ::write(writer, "-1.4", 4));
    ASSERT_EQ(0, ::close(writer));
    CheckAll(input, added, removed);
    // The polled folder has reported the file before, and growing from 4 to 8 bytes does not make
    // it new again.
    EXPECT_EQ(notified ? std::vector<std::string>{"slow.pdf"} : std::vector<std::string>{}, Leaves(added))
        << notified;
    EXPECT_EQ(0, removed.Count());

    // Written to again after it was reported: gone until that writer is done, then new again.
    const int again = ::open(folder.File("in/slow.pdf").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(again, 0);
    ASSERT_EQ(1, ::write(again, "\n", 1));
    // Here the file is already known. With notifications the write makes it count as removed until
    // the close below; polling sees the same name and reports nothing.
    CheckAll(input, added, removed);
    EXPECT_EQ(0, added.Count()) << notified;
    EXPECT_EQ(notified ? std::vector<std::string>{"slow.pdf"} : std::vector<std::string>{}, Leaves(removed))
        << notified;
    ASSERT_EQ(0, ::close(again));
    CheckAll(input, added, removed);
    EXPECT_EQ(notified ? std::vector<std::string>{"slow.pdf"} : std::vector<std::string>{}, Leaves(added))
        << notified;
    EXPECT_EQ(0, removed.Count());
  }
}

TEST_F(WatchedFolderTest, ANameThatIsNotUtf8IsLoggedOnceAndLeftOut) {
  // The byte 0xFF cannot occur in UTF-8, so the name has no valid text form. The log is expected
  // to spell that byte out as the four characters \xFF.
  Touch("in/bad\xff.pdf");
  Touch("in/good.pdf");
  RecordingSink sink;
  GQXCDebugOutput::SetSink(&sink);
  GQXFIMWatchedInputFolder input(Record());
  GTable<GPathName> added;
  GTable<GPathName> removed;
  CheckAll(input, added, removed);
  // The sink is a local object, so it is taken out before the test ends and the pointer to it goes
  // stale.
  GQXCDebugOutput::SetSink(nullptr);

  EXPECT_EQ(std::vector<std::string>{"good.pdf"}, Leaves(added));
  int logged = 0;
  // Counts matching lines over all five checks: 1 means the name was logged at its first sighting
  // and not again at each listing.
  for (const std::string& line : sink.lines) logged += line.find("bad\\xFF.pdf") != std::string::npos ? 1 : 0;
  EXPECT_EQ(1, logged);
}

TEST_F(WatchedFolderTest, ALinkToAFolderOutsideTheTreeIsNotEntered) {
  TempFolder outside("qx-fim-outside");
  std::ofstream(outside.File("secret.pdf")) << "x";
  ASSERT_EQ(0, ::symlink(outside.Path().c_str(), folder.File("in/link").c_str()));
  std::ofstream(outside.File("file.pdf")) << "x";
  ASSERT_EQ(0, ::symlink(outside.File("file.pdf").c_str(), folder.File("in/filelink.pdf").c_str()));
  Touch("in/own.pdf");

  JobFolderData data = Record(JobFolderData::kKeepFolderStructure);
  // Removal of empty sub-folders is switched on so that a link taken for a sub-folder could be
  // cleaned up too, which the last check of this test would notice.
  data.mRemoveEmptySubFolders = true;
  GQXFIMWatchedInputFolder input(data);
  GTable<GPathName> added;
  GTable<GPathName> removed;
  CheckAll(input, added, removed);
  // A link to a file is a file, as the directory iterator has it; a link to a folder is nothing.
  EXPECT_EQ((std::vector<std::string>{"filelink.pdf", "own.pdf"}), Leaves(added));
  EXPECT_EQ(nullptr, input.FindWatchedFolder(Path("in/link")));
  EXPECT_EQ(1, input.GetWatchedFolderCount());
  // Well over the minute after which an empty sub-folder is removed. The file behind the link must
  // still be there afterwards.
  clock.Advance(120);
  input.RemoveEmptySubFolders();
  EXPECT_EQ(0, ::access(outside.File("secret.pdf").c_str(), F_OK));
}

// The input folder, or a folder on its path, swapped for another user's link after the hot folder
// was defined: what the link leads to is never listed; the files seen before are reported gone.
TEST_F(WatchedFolderTest, AnInputFolderPathSwappedForAnotherUsersLinkIsNotListed) {
  if (geteuid() != 0) GTEST_SKIP() << "a link of another user can only be made as root";
  // The first round swaps the input folder itself, the second its parent. The first two characters
  // give the base folder, "c1" or "c2".
  for (const char* swapped : {"c1/in", "c2"}) {
    SCOPED_TRACE(swapped);
    const std::string base = std::string(swapped).substr(0, 2);
    MakeFolder(base);
    MakeFolder(base + "/in");
    Touch(base + "/in/own.pdf");
    JobFolderData data = Record();
    data.mPath = Path(base + "/in");
    GQXFIMWatchedInputFolder input(data);
    GTable<GPathName> added;
    GTable<GPathName> removed;
    CheckAll(input, added, removed);
    ASSERT_EQ(std::vector<std::string>{"own.pdf"}, Leaves(added));

    TempFolder outside("qx-fim-outside");
    // A secret.pdf lies at the top and in the folder "in", because c1/in leads straight to the top
    // while c2/in leads one level deeper. Following the link would thus turn up a file in either
    // round.
    std::filesystem::create_directories(outside.File("in"));
    std::ofstream(outside.File("secret.pdf")) << "x";
    std::ofstream(outside.File("in/secret.pdf")) << "x";
    // The real folder is moved aside and not deleted. Its file still exists, but it can no longer
    // be reached under the watched path and so counts as removed.
    ASSERT_EQ(0, ::rename(folder.File(swapped).c_str(), folder.File(std::string(swapped) + ".real").c_str()));
    ASSERT_EQ(0, ::symlink(outside.Path().c_str(), folder.File(swapped).c_str()));
    // lchown changes the owner of the link itself; chown would follow it and change the folder it
    // leads to.
    ASSERT_EQ(0, ::lchown(folder.File(swapped).c_str(), 65534, 65534));
    CheckAll(input, added, removed);
    EXPECT_EQ(0, added.Count());
    EXPECT_EQ(std::vector<std::string>{"own.pdf"}, Leaves(removed));
  }
}

TEST_F(WatchedFolderTest, ASubFolderThatGoesAwayTakesItsDeeperFoldersAndFilesWithIt) {
  MakeFolder("in/sub");
  MakeFolder("in/sub/deep");
  Touch("in/sub/a.pdf");
  Touch("in/sub/deep/b.pdf");
  GQXFIMWatchedInputFolder input(Record(JobFolderData::kKeepFolderStructure));
  GTable<GPathName> added;
  GTable<GPathName> removed;
  CheckAll(input, added, removed);
  ASSERT_EQ((std::vector<std::string>{"a.pdf", "b.pdf"}), Leaves(added));
  // The input folder counts as well: in, sub and deep.
  ASSERT_EQ(3, input.GetWatchedFolderCount());

  ASSERT_TRUE(TempFolder::RemoveTree(folder.File("in/sub")));
  // The whole tree is gone before the next check, so b.pdf must be reported although its own
  // folder can no longer be listed.
  CheckAll(input, added, removed);
  EXPECT_EQ(0, added.Count());
  EXPECT_EQ((std::vector<std::string>{"a.pdf", "b.pdf"}), Leaves(removed));
  EXPECT_EQ(1, input.GetWatchedFolderCount());
}

TEST_F(WatchedFolderTest, ASubFolderEmptyForMoreThanAMinuteIsRemovedWithItsIgnoredFiles) {
  MakeFolder("in/sub");
  // An ignored name, so the sub-folder counts as empty although a file lies in it.
  Touch("in/sub/Desktop DB");
  JobFolderData data = Record(JobFolderData::kKeepFolderStructure);
  data.mRemoveEmptySubFolders = true;
  GQXFIMWatchedInputFolder input(data);
  GTable<GPathName> added;
  GTable<GPathName> removed;
  CheckAll(input, added, removed);
  EXPECT_EQ(0, added.Count());

  // The sub-folder is met by the first of the five checks, so after 4 more seconds and these 55 it
  // has been known for 59 at most, less than a minute. The 10 seconds below take it past the
  // limit, even counted from the last check.
  clock.Advance(55);
  input.RemoveEmptySubFolders();
  EXPECT_EQ(0, ::access(folder.File("in/sub").c_str(), F_OK));
  clock.Advance(10);
  input.RemoveEmptySubFolders();
  EXPECT_NE(0, ::access(folder.File("in/sub").c_str(), F_OK));
  EXPECT_EQ(0, ::access(folder.File("in").c_str(), F_OK)) << "the input folder itself is never removed";
  EXPECT_EQ(1, input.GetWatchedFolderCount());
  CheckAll(input, added, removed);
  EXPECT_EQ(0, added.Count() + removed.Count()) << "nothing is reported for a removed empty folder";
}

TEST_F(WatchedFolderTest, ANewRecordReportsWhatItsChangeMeans) {
  MakeFolder("in/sub");
  Touch("in/a.pdf");
  Touch("in/sub/b.pdf");
  MakeFolder("other");
  Touch("other/c.pdf");
  JobFolderData data = Record(JobFolderData::kKeepFolderStructure);
  GQXFIMWatchedInputFolder input(data);
  GTable<GPathName> added;
  GTable<GPathName> removed;
  CheckAll(input, added, removed);
  ASSERT_EQ((std::vector<std::string>{"a.pdf", "b.pdf"}), Leaves(added));

  data.mActive = false;
  // The tables are filled by the update itself; the last argument says whether the folder is
  // rebuilt even if the record is unchanged. Becoming inactive reports every known file as
  // removed, those of sub-folders included.
  input.Update(data, added, removed, false);
  EXPECT_EQ(0, added.Count());
  EXPECT_EQ((std::vector<std::string>{"a.pdf", "b.pdf"}), Leaves(removed));
  CheckAll(input, added, removed);
  EXPECT_EQ(0, added.Count() + removed.Count()) << "an inactive folder is not listed";

  data.mActive = true;
  // Becoming active lists the tree within the update, so both files are back without a check.
  input.Update(data, added, removed, false);
  EXPECT_EQ((std::vector<std::string>{"a.pdf", "b.pdf"}), Leaves(added));
  EXPECT_EQ(0, removed.Count());

  data.mSubFolderHandling = JobFolderData::kNoSubFolders;
  input.Update(data, added, removed, false);
  EXPECT_EQ(0, added.Count());
  EXPECT_EQ(std::vector<std::string>{"b.pdf"}, Leaves(removed));
  EXPECT_EQ(1, input.GetWatchedFolderCount());

  // Sub-folders off and inactive at once: the engine hears of each file once.
  data.mSubFolderHandling = JobFolderData::kKeepFolderStructure;
  input.Update(data, added, removed, false);
  // Here the update only allows sub-folders again, and their files are found by the checks that
  // follow. a.pdf stayed known throughout and is not repeated.
  CheckAll(input, added, removed);
  ASSERT_EQ(std::vector<std::string>{"b.pdf"}, Leaves(added));
  data.mSubFolderHandling = JobFolderData::kNoSubFolders;
  data.mActive = false;
  // Both changes would remove b.pdf, one by dropping its folder and the other by dropping all
  // files, yet it may appear just once.
  input.Update(data, added, removed, false);
  EXPECT_EQ((std::vector<std::string>{"a.pdf", "b.pdf"}), Leaves(removed));
  data.mActive = true;
  // Makes a.pdf known again, so that the change of path below has a file to report as removed.
  input.Update(data, added, removed, false);

  data.mPath = Path("other");
  // The files under the old path are reported by the update, those under the new path by the
  // checks after it.
  input.Update(data, added, removed, false);
  EXPECT_EQ(std::vector<std::string>{"a.pdf"}, Leaves(removed));
  CheckAll(input, added, removed);
  EXPECT_EQ(std::vector<std::string>{"c.pdf"}, Leaves(added));

  // The record is the same as before, so the last argument alone causes the removal.
  input.Update(data, added, removed, true);
  EXPECT_EQ(std::vector<std::string>{"c.pdf"}, Leaves(removed)) << "a forced update rebuilds the folder";
}

}  // namespace
