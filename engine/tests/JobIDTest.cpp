// Job ids stay unique across engine runs: each run continues after the last block an earlier run
// reserved, so a late status from before a restart can never name a job of the new run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/file/GSpecialFolders.h"
#include "common/init/GQXCCommonLayer.h"
#include "engine/GQXEGlobals.h"
#include "engine/tests/EngineTestSupport.h"

namespace {

class JobIDTest : public qxetest::EngineTest {
 protected:
  std::string File() const {
    return Utf8(GGetSpecialFolderPath(kQXCFolderServer).GetInternalString()) + "/EngineJobIDs.txt";
  }
  std::string Reserved() const {
    std::ifstream in(File());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Plant(const std::string& content) const { std::ofstream(File()) << content; }
};

TEST_F(JobIDTest, EachRunContinuesAfterTheBlocksEarlierRunsReserved) {
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_EQ(TakeNextJobID(), 1);
  EXPECT_EQ(TakeNextJobID(), 2);
  EXPECT_EQ(Reserved(), "1001\n");

  // The engine restarts (or crashed) after two jobs.
  ResetJobIDCounter();
  EXPECT_EQ(TakeNextJobID(), 1001);
  for (int id = 1002; id <= 2000; ++id) ASSERT_EQ(TakeNextJobID(), id);
  EXPECT_EQ(Reserved(), "2001\n");
  EXPECT_EQ(TakeNextJobID(), 2001);
  EXPECT_EQ(Reserved(), "3001\n");
}

TEST_F(JobIDTest, AnUnreadableOrExhaustedReserveStartsAgainAtOne) {
  const struct {
    const char* content;
    int32_t first;
  } cases[] = {{"junk\n", 1}, {"0\n", 1}, {"-5\n", 1}, {"99999999999\n", 1}, {"42\n", 42}, {"2147483000\n", 1}};
  for (const auto& c : cases) {
    Plant(c.content);
    ResetJobIDCounter();
    EXPECT_EQ(TakeNextJobID(), c.first) << c.content;
    EXPECT_EQ(Reserved(), std::to_string(c.first + 1000) + "\n") << c.content;
  }
}

}  // namespace
