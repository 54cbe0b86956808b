// The hot folder collection: job picking by priority class and rotation, the list file and its
// fall-back to the folder scan, adding and removing hot folders.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/file/GFileSystem.h"
#include "base/signal/GLibrarySignals.h"
#include "base/signal/GSignal.h"
#include "common/hotfolder/FileUpdateData.h"
#include "common/hotfolder/JobFolderData.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/job/GQXCJobInfo.h"
#include "engine/GQXCEnums.h"
#include "engine/GQXEApplication.h"
#include "engine/GQXEHotFolderData.h"
#include "engine/GQXEHotFolders.h"
#include "engine/tests/EngineTestSupport.h"

namespace {

class HotFolderCollectionTest : public qxetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    application.reset(new GQXEApplication(false));
    CreateHotFolders();
  }
  void TearDown() override {
    DestroyHotFolders();
    application.reset();
    EngineTest::TearDown();
  }

  // Adds a hot folder and gives it the validation answer the library process manager would.
  GString Add(const std::string& name, int32_t priority) {
    GString id;
    EXPECT_TRUE(GQXEHotFolders::AddHotFolder(Definition(name, priority), id));
    GQXEHotFolders::UpdateStatus(id, GTable<GQXCDataString>(), GTable<GQXCDataString>());
    ids[name] = id;
    return id;
  }

  void Drop(const std::string& name, int count) {
    FileUpdateData update;
    const GBuffer uid = ids[name].ToUTF8();
    update.mUID = uid;
    for (int i = 0; i < count; ++i) update.mNewFiles.Append(InputFile(name, "f" + std::to_string(i) + ".pdf"));
    GTable<FileUpdateData> updates;
    updates.Append(update);
    GQXEHotFolders::SetPendingFiles(updates);
  }

  // The names of the hot folders of the next jobs; "-" when none was ready.
  std::vector<std::string> NextJobs(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
      GQXCJobInfo job;
      names.push_back(GQXEHotFolders::GetNextJob(job) ? Utf8(job.GetHotFolderName()) : "-");
    }
    return names;
  }

  std::string InfoFile() const {
    return ReadFile("var/lib/quarrix/Corvane Prefs Folder/Quarrix Server/HotFolders/HotFolderInfoFile.txt");
  }

  std::unique_ptr<GQXEApplication> application;
  std::map<std::string, GString> ids;
};

TEST_F(HotFolderCollectionTest, HighClassFirstThenRotationWithinAClass) {
  Add("A", 100);
  Add("B", 50);
  Add("C", 50);
  Add("D", 0);
  Drop("A", 3);
  Drop("B", 2);
  Drop("C", 2);
  Drop("D", 1);
  clock.Advance(20);

  EXPECT_EQ(NextJobs(3), (std::vector<std::string>{"A", "A", "A"}));
  // A fresh cursor tries the second hot folder of a class first.
  EXPECT_EQ(NextJobs(4), (std::vector<std::string>{"C", "B", "C", "B"}));
  EXPECT_EQ(NextJobs(2), (std::vector<std::string>{"D", "-"}));
}

TEST_F(HotFolderCollectionTest, AJobCarriesItsFileAndSettingsAndGoesBackWhenCancelled) {
  const GString id = Add("A", 50);
  Drop("A", 1);
  clock.Advance(20);
  GQXCJobInfo job;
  ASSERT_TRUE(GQXEHotFolders::GetNextJob(job));
  EXPECT_EQ(job.GetHotFolderID(), id);
  EXPECT_EQ(job.GetFileToProcess(), Path("in/A/f0.pdf"));
  EXPECT_EQ(job.GetMeasurementUnit(), GetPreferences()->GetMeasurementUnit());
  EXPECT_TRUE(job.GetBaseInputLocation().IsEmpty());

  GQXCJobInfo none;
  EXPECT_FALSE(GQXEHotFolders::GetNextJob(none));
  GQXEHotFolders::CancelJob(job);
  // Back at the head of the pending files, it waits for its size to settle once more.
  GQXCJobInfo again;
  EXPECT_FALSE(GQXEHotFolders::GetNextJob(again));
  clock.Advance(20);
  ASSERT_TRUE(GQXEHotFolders::GetNextJob(again));
  EXPECT_EQ(again.GetFileToProcess(), job.GetFileToProcess());
}

TEST_F(HotFolderCollectionTest, HotFoldersAddedInOneMinuteGetDifferentIdsAndComeBackFromTheListFile) {
  const GString a = Add("A", 100);
  const GString b = Add("B", 0);
  EXPECT_NE(a, b);
  const std::string text = InfoFile();
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(text[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(text[1]), 0xFE);

  CreateHotFolders();
  GQXEHotFolders* folders = GetHotFolders();
  ASSERT_EQ(folders->Count(), 2);
  int high = 0, normal = 0, low = 0;
  folders->GetPriorityCounts(high, normal, low);
  EXPECT_EQ(high, 1);
  EXPECT_EQ(normal, 0);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(folders->GetSortedTable()[0], a);
  EXPECT_EQ(Utf8(folders->Find(b)->GetName()), "B");
}

TEST_F(HotFolderCollectionTest, AListWithoutItsEndMarkerFallsBackToTheFolderScanWithoutDoubles) {
  Add("A", 50);
  Add("B", 50);
  const GPathName list(GetHotFolders()->GetFolder(), GString(GQXEHotFolders::kInfoFileName));
  DestroyHotFolders();
  // The list cut short after its first name.
  std::string text = InfoFile();
  const std::u16string marker = u"#ENDFILENAME";
  const std::string bytes(reinterpret_cast<const char*>(marker.data()), marker.size() * 2);
  text.erase(text.find(bytes));
  WriteFile("var/lib/quarrix/Corvane Prefs Folder/Quarrix Server/HotFolders/HotFolderInfoFile.txt", text);

  CreateHotFolders();
  EXPECT_EQ(GetHotFolders()->Count(), 2);
  EXPECT_EQ(GetHotFolders()->GetSortedTable().Count(), 2);
  EXPECT_NE(InfoFile().find(bytes), std::string::npos);
}

TEST_F(HotFolderCollectionTest, RemovingAHotFolderRewritesTheListAndDeletesItsDefinition) {
  const GString a = Add("A", 50);
  const GPathName file = GetHotFolders()->Find(a)->GetDefinitionFilePath();
  ASSERT_TRUE(GFileExists(file));
  GQXEHotFolders::RemoveHotFolder(a);
  EXPECT_FALSE(GFileExists(file));
  EXPECT_EQ(GetHotFolders()->Count(), 0);
  const GBuffer leaf = a.ToUTF8();
  const std::u16string name(leaf.CStr(), leaf.CStr() + leaf.Length());
  const std::string bytes(reinterpret_cast<const char*>(name.data()), name.size() * 2);
  EXPECT_EQ(InfoFile().find(bytes), std::string::npos);
  // An unknown id changes nothing.
  GQXEHotFolders::RemoveHotFolder(GString("202401010000_0000000001.cvnhf"));
}

TEST_F(HotFolderCollectionTest, SizeChecksRunOnlyWhenMoreThanTheirPeriodHasPassed) {
  Add("A", 50);
  Drop("A", 1);
  const GPathName file = Path("in/A/f0.pdf");
  GQXEHotFolderData* folder = GetHotFolders()->Find(ids["A"]);
  const double seen = folder->FindFileSizeRecord(file)->mLookedAt;
  GEmptyMessage tick = false;
  clock.Advance(1);
  GSignal<GEmptyMessage>::Get(kIdleSignal)->Emit(tick);
  EXPECT_EQ(folder->FindFileSizeRecord(file)->mLookedAt, seen);
  clock.Advance(1);
  GSignal<GEmptyMessage>::Get(kIdleSignal)->Emit(tick);
  EXPECT_EQ(folder->FindFileSizeRecord(file)->mLookedAt, clock.Seconds());
}

}  // namespace

namespace {

// A stopped hot folder's input folder is still given to the folder input monitor, so that the
// files waiting there are counted (the list's Files In Queue); none of them is handed out until
// the hot folder runs again.
TEST_F(HotFolderCollectionTest, AStoppedHotFolderCountsTheFilesWaitingInItAndHandsOutNone) {
  const GString running = Add("A", 50);
  const GString stopped = Add("B", 50);
  GString id = stopped;
  GSignal<GString>::Get(GQXCEnums::eQXM_TooManyFailedJobs)->Emit(id);
  GQXEHotFolderData* folder = GetHotFolders()->Find(stopped);
  ASSERT_FALSE(folder->GetActive());

  GTable<JobFolderData> watched;
  GQXEHotFolders::GetHotFoldersReadyForProcess(watched);
  ASSERT_EQ(watched.Count(), 2);
  for (const JobFolderData& each : watched) {
    EXPECT_TRUE(each.mActive) << Utf8(each.mUID);
    EXPECT_EQ(each.mCanProcess, each.mUID == running) << Utf8(each.mUID);
  }

  Drop("B", 100);
  clock.Advance(20);
  EXPECT_EQ(folder->GetNrOfPendingFiles(), 100);
  EXPECT_EQ(NextJobs(1), (std::vector<std::string>{"-"}));
  folder->SetActive(true);
  EXPECT_EQ(NextJobs(1), (std::vector<std::string>{"B"}));
}

}  // namespace
