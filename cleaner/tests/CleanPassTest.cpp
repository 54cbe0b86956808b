// The clean pass: the rules in their order, empty sub-folders, and the paths that are never
// deleted.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "CleanerTestSupport.h"
#include "base/container/GTable.h"
#include "cleaner/GQXCLCleanData.h"
#include "cleaner/GQXCLCleaner.h"

namespace {

// The same number picks the dictionary in GetDictionary, marks the kind of an entry and sets the
// file types in Rules, so records and rules only meet if all of them use it.
constexpr int kProcessed = 4;
constexpr long long kDay = 86400;

class CleanPassTest : public CleanerTest {
 protected:
  // The folder exists before the status names it, and the status is enabled, so each test starts
  // with one active hot folder. The fixture does not delete mCleaner; the base TearDown detaches
  // it through SetCleaner(nullptr).
  void SetUp() override {
    CleanerTest::SetUp();
    MakeFolder("out");
    mCleaner = new GQXCLCleaner;
    SetCleaner(mCleaner);
    mCleaner->UpdateHotFolderStatus(Status("hf", At("out")));
  }

  // Records out/<relative>, a file of the size.
  void Record(const std::string& relative, size_t size = 10) {
    // The file has to be on disk first: the data passed on holds a folder and a name but no size,
    // so the recorded size has to be found there.
    MakeFileOfSize("out/" + relative, size);
    mCleaner->AddCleanHotFolderData(Processed(At("out"), relative));
  }
  // Looked up again on each call, as Find gives null for a folder without a record. IsRecorded
  // uses the result unchecked and so needs an earlier recording in "out".
  GQXCLCleanData* Data() { return mCleaner->GetDictionary(kProcessed).Find(At("out")); }
  bool IsRecorded(const std::string& relative) { return Data()->FindEntry(At("out/" + relative)) != nullptr; }

  GQXCLCleaner* mCleaner = nullptr;
};

TEST_F(CleanPassTest, CountRuleKeepsTheNewestAndDeletesTheOldestFromDiskAndData) {
  const std::vector<std::string> names{"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf"};
  for (size_t i = 0; i < names.size(); ++i) {
    Record(names[i]);
    // Gives the files clearly distinct dates, which recording them moments apart would not: a.pdf
    // becomes 500 seconds old, b.pdf 400, down to 100 for e.pdf.
    Age(*mCleaner, kProcessed, At("out"), At("out/" + names[i]), 100 * static_cast<long long>(names.size() - i));
  }
  GQXCCleanUpData rules = Rules(kProcessed);
  // The rule comes after the recording, because a rule already in force acts as each file is
  // recorded and would take files before they were aged.
  rules.SetDeleteNumberCheck(true);
  rules.SetDeleteNumberValue(3);
  mCleaner->SetCleanUpData(rules);
  mCleaner->RunCleaner();

  for (const char* gone : {"a.pdf", "b.pdf"}) {
    EXPECT_FALSE(Exists(std::string("out/") + gone)) << gone;
    EXPECT_FALSE(IsRecorded(gone)) << gone;
  }
  for (const char* kept : {"c.pdf", "d.pdf", "e.pdf"}) {
    EXPECT_TRUE(Exists(std::string("out/") + kept)) << kept;
    EXPECT_TRUE(IsRecorded(kept)) << kept;
  }
  // Three files of 10 bytes remain, so the total must fall along with the entries.
  EXPECT_EQ(30, Data()->GetTotalSize());
  EXPECT_TRUE((*mLog)->Ids().empty());
}

TEST_F(CleanPassTest, AgeRuleCountsWholeDaysAndNeverTakesAFutureDateForOld) {
  // Against a limit of 7, eight days is over it. 7 days 23 hours is 687600 seconds, still 7 whole
  // days, and stays. The negative age puts a date ten days ahead, which would pass for old if the
  // sign of the difference were lost.
  const struct {
    const char* name;
    long long age;
    bool kept;
  } rows[] = {
      {"eight-days.pdf", 8 * kDay, false},
      {"seven-days-23-hours.pdf", 7 * kDay + 23 * 3600, true},
      {"ten-days-ahead.pdf", -10 * kDay, true},
      {"new.pdf", 0, true},
  };
  for (const auto& row : rows) {
    Record(row.name);
    Age(*mCleaner, kProcessed, At("out"), At(std::string("out/") + row.name), row.age);
  }
  GQXCCleanUpData rules = Rules(kProcessed);
  rules.SetDeleteDaysCheck(true);
  rules.SetDeleteDaysValue(7);
  mCleaner->SetCleanUpData(rules);
  mCleaner->RunCleaner();
  for (const auto& row : rows) {
    EXPECT_EQ(row.kept, Exists(std::string("out/") + row.name)) << row.name;
    EXPECT_EQ(row.kept, IsRecorded(row.name)) << row.name;
  }
}

TEST_F(CleanPassTest, SizeRuleCountsFilesBeyondFourGigabytesInFull) {
  // A sparse file: 5 GiB without the disk space.
  MakeFolder("out/big");
  const int fd = ::open(Native("out/big/huge.pdf").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // Sets the length without writing data. The LL matters, since 5 << 30 does not fit a 32-bit int.
  ASSERT_EQ(0, ::ftruncate(fd, 5LL << 30));
  ::close(fd);
  // Recorded by hand, because Record would build the whole content in memory and write it out.
  mCleaner->AddCleanHotFolderData(Processed(At("out"), "big/huge.pdf"));
  Record("small.pdf", 100);
  // Makes the huge file the older one, so it is the first to go under the size rule.
  Age(*mCleaner, kProcessed, At("out"), At("out/big/huge.pdf"), 60);
  // The total is 5368709220 bytes. Cut to 32 bits, the huge file would count as 1 GiB, stay below
  // the limit of 4096 and not be deleted.
  EXPECT_EQ((5LL << 30) + 100, Data()->GetTotalSize());

  GQXCCleanUpData rules = Rules(kProcessed);
  rules.SetDeleteMBCheck(true);
  rules.SetDeleteMBValue(4096);
  rules.SetDeleteEmptySubfoldersCheck(true);
  mCleaner->SetCleanUpData(rules);
  mCleaner->RunCleaner();
  EXPECT_FALSE(Exists("out/big/huge.pdf"));
  EXPECT_FALSE(Exists("out/big"));
  EXPECT_TRUE(Exists("out/small.pdf"));
  EXPECT_EQ(100, Data()->GetTotalSize());
}

TEST_F(CleanPassTest, RecordingCleansAtOnceAndEmptiedSubFoldersGoButNeverTheOutputFolder) {
  GQXCCleanUpData rules = Rules(kProcessed);
  rules.SetDeleteNumberCheck(true);
  // With a limit of zero one recorded file is already too many, so Record itself triggers the
  // deletion and the test needs no RunCleaner.
  rules.SetDeleteNumberValue(0);
  rules.SetDeleteEmptySubfoldersCheck(true);
  mCleaner->SetCleanUpData(rules);
  MakeFolder("out/keep");
  // Removing the file empties b, and removing b empties a, so the clean-up has to climb until it
  // reaches the output folder.
  Record("a/b/deep.pdf");
  Record("top.pdf");
  EXPECT_FALSE(Exists("out/a/b/deep.pdf"));
  EXPECT_FALSE(Exists("out/a"));
  EXPECT_FALSE(Exists("out/top.pdf"));
  EXPECT_TRUE(Exists("out"));
  // A folder that held no recorded file is left alone.
  EXPECT_TRUE(Exists("out/keep"));
}

TEST_F(CleanPassTest, PathsOutsideTheFolderOrBehindALinkAreNeverDeleted) {
  WriteFile("victim/secret.pdf", "secret");
  WriteFile("victim/linked.pdf", "linked");
  // By its name link/linked.pdf lies inside the output folder, though the file it reaches is in
  // victim; comparing path text alone would let it through.
  MakeLink(Native("victim"), "out/link");
  GQXCCleanUpData rules = Rules(kProcessed);
  rules.SetDeleteNumberCheck(true);
  rules.SetDeleteNumberValue(0);
  mCleaner->SetCleanUpData(rules);

  // Refused when recorded...
  mCleaner->AddCleanHotFolderData(Processed(At("out"), "../victim/secret.pdf"));
  // The two steps up lead from out/sub to the same victim file. The refusal must come before a
  // record for the folder is made, hence the null below.
  mCleaner->AddCleanHotFolderData(Processed(At("out/sub"), "../../victim/secret.pdf"));
  EXPECT_EQ(nullptr, mCleaner->GetDictionary(kProcessed).Find(At("out/sub")));
  // ...forgotten when a damaged record names it...
  Record("own.pdf");
  // Writes straight into the record, past the check that recording makes, so that only the pass
  // itself can stop the deletion.
  Data()->SetEntry(At("victim/secret.pdf"), GQXCLFileEntry(6, GQXCLFileEntry::Now(), kProcessed));
  // ...and a way through a link ends at the link.
  mCleaner->AddCleanHotFolderData(Processed(At("out"), "link/linked.pdf"));
  mCleaner->RunCleaner();

  EXPECT_EQ("secret", ReadFile("victim/secret.pdf"));
  EXPECT_EQ("linked", ReadFile("victim/linked.pdf"));
  EXPECT_FALSE(IsRecorded("../victim/secret.pdf"));
  EXPECT_FALSE(Exists("out/own.pdf"));
  // The refusal is reported each pass, and the entry stays for the administrator to see.
  EXPECT_TRUE(IsRecorded("link/linked.pdf"));
  ASSERT_FALSE((*mLog)->Ids().empty());
  EXPECT_EQ(GQXCLCleaner::kMsgDeleteFailed, (*mLog)->Ids().back());
}

TEST_F(CleanPassTest, FilesOfInactiveFoldersAreForgottenNotDeleted) {
  Record("a.pdf");
  mCleaner->UpdateHotFolderStatus(Status("hf", At("out"), GPathName(), false));
  GQXCCleanUpData rules = Rules(kProcessed);
  rules.SetDeleteNumberCheck(true);
  rules.SetDeleteNumberValue(0);
  mCleaner->SetCleanUpData(rules);
  // Recorded while the folder is disabled: in an active folder the limit of zero would delete it
  // at once.
  Record("b.pdf");
  EXPECT_TRUE(Exists("out/b.pdf"));
  mCleaner->RunCleaner();
  EXPECT_TRUE(Exists("out/a.pdf"));
  EXPECT_TRUE(Exists("out/b.pdf"));
  // The folder's record itself survives the pass and only its entries go, which is why Data() can
  // still be used here.
  EXPECT_EQ(0, Data()->GetFileData().Count());
  EXPECT_EQ(0, Data()->GetTotalSize());
}

}  // namespace
