// The job's folders as the engine and the processors judge its paths against them.
#include <gtest/gtest.h>

#include "base/container/GTable.h"
#include "common/hotfolder/GQXCDataBasic.h"
#include "common/job/GQXCJobFolders.h"
#include "common/job/GQXCJobInfo.h"
#include "testing/QXCTestSupport.h"
#include "testing/TempFolder.h"

namespace {

// Sets the two paths that InputFolderOf reads and no output folders; a test that needs those sets
// them itself.
GQXCJobInfo Job(const char* file, const char* below) {
  GQXCJobInfo job;
  job.SetFileToProcess(GPathName(file));
  job.SetBaseInputLocation(GPathName(below));
  return job;
}

// The rows with a trailing slash and with a dot cover the clean-up of the sub-folder before it is
// compared with the end of the file's folder.
TEST(JobFoldersTest, TheInputFolderIsTheFilesFolderWithoutTheSubFolderTheJobCameFrom) {
  const struct {
    const char* file;
    const char* below;
    const char* input;
  } cases[] = {
      {"/hot/in/a.pdf", "", "/hot/in"},
      {"/hot/in/A/B/a.pdf", "A/B", "/hot/in"},
      {"/hot/in/A/B/a.pdf", "A/B/", "/hot/in"},
      {"/hot/in/a.pdf", ".", "/hot/in"},
      // A sub-folder that is not the end of the file's folder, or an absolute one, is not cut.
      {"/hot/in/A/B/a.pdf", "C", "/hot/in/A/B"},
      {"/hot/in/AB/a.pdf", "B", "/hot/in/AB"},
      {"/hot/in/A/a.pdf", "/A", "/hot/in/A"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.input, Utf8(GQXCJobFolders::InputFolderOf(Job(c.file, c.below)).GetInternalString()))
        << c.file << " below " << c.below;
}

TEST(JobFoldersTest, TheRootOfAFolderIsTheDeepestOfTheJobsFoldersThatIsItOrHoldsIt) {
  GQXCJobInfo job = Job("/hot/in/a.pdf", "");
  // A reference into the job, so the folders set below are the ones Holds and RootOf see.
  GQXCDataBasic& data = job.GetProcessData();
  data.SetFolderPath(GQXCDataBasic::kSuccessOutput, GPathName("/hot/out"));
  data.SetFolderPath(GQXCDataBasic::kSuccessLog, GPathName("/hot/out/reports"));
  data.SetFolderPath(GQXCDataBasic::kErrorOriginal, GPathName("/hot/out"));
  // FoldersOf lists this relative folder, but Holds and RootOf pass over it, which is why
  // relative/out has no root below.
  data.SetFolderPath(GQXCDataBasic::kNonCritFailureOutput, GPathName("relative/out"));

  GTable<GPathName> folders;
  GQXCJobFolders::FoldersOf(data, folders);
  // The count of 4 includes /hot/out twice and the relative folder: FoldersOf drops neither
  // duplicates nor relative paths.
  ASSERT_EQ(4, folders.Count()) << "the set folders, in folder-type order";
  EXPECT_EQ("/hot/out/reports", Utf8(folders[1].GetInternalString()));

  const struct {
    const char* folder;
    const char* root;
  } cases[] = {
      {"/hot/out", "/hot/out"},
      {"/hot/out/A/B", "/hot/out"},
      {"/hot/out/reports", "/hot/out/reports"},
      {"/hot/out/reports/A", "/hot/out/reports"},
      {"/hot/out//A", "/hot/out"},
      {"/hot/outer", ""},
      {"/hot", ""},
      {"relative/out", ""},
      {"", ""},
  };
  // The row /hot/outer shares its first letters with /hot/out without lying in it, so a plain text
  // prefix would give the wrong root.
  for (const auto& c : cases)
    EXPECT_EQ(c.root, Utf8(GQXCJobFolders::RootOf(job, GPathName(c.folder)).GetInternalString())) << c.folder;

  // Held is what lies below a folder, never the folder itself.
  EXPECT_TRUE(GQXCJobFolders::Holds(job, GPathName("/hot/out/a.pdf")));
  EXPECT_TRUE(GQXCJobFolders::Holds(job, GPathName("/hot/out/reports/A/a.pdf")));
  EXPECT_FALSE(GQXCJobFolders::Holds(job, GPathName("/hot/out")));
  // The path begins with /hot/out but leads to /hot/in/a.pdf, so the two dots must be resolved
  // before judging.
  EXPECT_FALSE(GQXCJobFolders::Holds(job, GPathName("/hot/out/../in/a.pdf")));
  EXPECT_FALSE(GQXCJobFolders::Holds(job, GPathName("relative/out/a.pdf")));
}

TEST(JobFoldersTest, ADiskIsFullBelowAMegabyteOrTwiceTheJobsFile) {
  // A real folder, so that its disk can be asked for free space.
  TempFolder dir("qx-jobfolders");
  const GPathName folder(dir.Path().c_str());
  EXPECT_FALSE(GQXCJobFolders::IsFullDisk(GPathName(), 1LL << 60)) << "no folder, no disk to be full";
  // With a file of size 0 the limit is the fixed 1048576 bytes.
  EXPECT_FALSE(GQXCJobFolders::IsFullDisk(folder, 0)) << "the test's disk has a megabyte to spare";
  // Twice 2^60 is 2^61, which still fits in the signed 64-bit limit.
  EXPECT_TRUE(GQXCJobFolders::IsFullDisk(folder, 1LL << 60)) << "no disk holds twice an exabyte";
}

}  // namespace
