// The configuration check of a hot folder: the validation the library process manager is asked
// for, when an earlier answer still holds, and the missing resource reported once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/GQXEApplication.h"
#include "engine/GQXEHotFolderData.h"
#include "engine/GQXEHotFolders.h"
#include "engine/tests/JobManagerTestSupport.h"

namespace {

using qxetest::FakeProcessManager;

// The application comes first, then the hot folders, then the server, whose port is known only
// once it exists and is needed for the registration. TearDown goes the opposite way, so the server
// has stopped before the folders and the application go.
class ConfigurationCheckTest : public qxetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    application.reset(new GQXEApplication(false));
    CreateHotFolders();
    server.reset(new SoapLoopbackServer<FakeProcessManager>(processes));
    Register("LibProcessManager", "", server->Port());
  }
  void TearDown() override {
    server.reset();
    DestroyHotFolders();
    application.reset();
    EngineTest::TearDown();
  }

  // Requests reach the fake through the loopback server while the test runs, so the counter is
  // read under the fake's own lock.
  int Validations() {
    std::lock_guard<std::mutex> hold(processes.lock);
    return processes.validations;
  }
  // A new modification time, as an editor saving the file leaves it.
  void Touch(const std::string& relative) {
    // Moves on from the stored time, not from the current one, so the change is a full ten seconds
    // even for a file written a moment ago.
    const auto when = std::filesystem::last_write_time(Native(relative));
    std::filesystem::last_write_time(Native(relative), when + std::chrono::seconds(10));
  }

  std::unique_ptr<GQXEApplication> application;
  FakeProcessManager processes;
  std::unique_ptr<SoapLoopbackServer<FakeProcessManager>> server;
  qxctest::ScopedTransport log;
};

TEST_F(ConfigurationCheckTest, AValidationHoldsUntilAWatchedFileOrTheJapaneseTablesChange) {
  GString id;
  ASSERT_TRUE(GQXEHotFolders::AddHotFolder(Definition("A", 50), id));
  GQXEHotFolderData* folder = GetHotFolders()->Find(id);
  EXPECT_EQ(folder->GetStatus(), GQXCDataExtended::kStatePending);
  // By now one validation has been asked for, and the folder stays pending until UpdateStatus
  // brings the answer; two empty tables turn it to OK.
  EXPECT_EQ(Validations(), 1);
  GQXEHotFolders::UpdateStatus(id, GTable<GQXCDataString>(), GTable<GQXCDataString>());
  EXPECT_EQ(folder->GetStatus(), GQXCDataExtended::kStateOK);

  // The counts are running totals: the touched profile takes 1 to 2, French and German leave it at
  // 2, and Japanese takes it to 3.
  const struct {
    const char* step;
    int validations;
  } steps[] = {{"nothing", 1}, {"unrelated file", 1}, {"profile", 2}, {"frFR", 2}, {"deDE", 2}, {"jaJA", 3}};
  for (const auto& step : steps) {
    const std::string what(step.step);
    if (what == "unrelated file") {
      WriteFile("profiles/other.kfp", "x");
      Touch("profiles/other.kfp");
    } else if (what == "profile") {
      Touch("profiles/check.kfp");
    } else if (what.size() == 4) {
      // Only the language codes have four characters, so the step "nothing" falls through every
      // branch and just runs the check.
      GetPreferences()->SetLanguage(GString(what.c_str()));
    }
    GQXEHotFolders::CheckAllHotFolders();
    EXPECT_EQ(Validations(), step.validations) << what;
    // Answers the repeated validation, since a folder left pending would carry that state into the
    // next step. While the total is 1, the answer given before the loop still holds.
    if (Validations() > 1) GQXEHotFolders::UpdateStatus(id, GTable<GQXCDataString>(), GTable<GQXCDataString>());
  }
  EXPECT_EQ(folder->GetStatus(), GQXCDataExtended::kStateOK);
}

TEST_F(ConfigurationCheckTest, AMissingResourceIsReportedOnceAndNothingIsAskedWhileTheManagerIsDown) {
  GString id;
  ASSERT_TRUE(GQXEHotFolders::AddHotFolder(Definition("B", 50), id));
  GQXEHotFolderData* folder = GetHotFolders()->Find(id);
  folder->GetStatus();
  GQXEHotFolders::UpdateStatus(id, GTable<GQXCDataString>(), GTable<GQXCDataString>());
  ASSERT_EQ(folder->GetStatus(), GQXCDataExtended::kStateOK);

  std::filesystem::remove_all(Native("out/B"));
  // Three rounds, so that a message repeated on each check would be counted three times.
  for (int i = 0; i < 3; ++i) GQXEHotFolders::CheckAllHotFolders();
  EXPECT_EQ(folder->GetStatus(), GQXCDataExtended::kStateError);
  int reported = 0;
  // The loop's id hides the folder's id, and each comparison adds 0 or 1.
  for (int id : log->Ids()) reported += id == 40700036;
  EXPECT_EQ(reported, 1);

  // The manager goes away: the state is unknown again and every check asks again, silently.
  GQXEHotFolders::ResetPendingStatesOfAllHotFolders();
  // With the output folder back and the profile touched, the missing folder no longer explains a
  // bad state and the earlier answer is out of date.
  MakeFolder("out/B");
  Touch("profiles/check.kfp");
  // Only the registration goes; the loopback server still listens, so a request sent in spite of
  // this would raise the count.
  GetRunningServices()->Remove(GBuffer("LibProcessManager"), GBuffer());
  // Drops the message from the first half, so the emptiness below speaks for the three checks that
  // follow.
  log->Clear();
  for (int i = 0; i < 3; ++i) GQXEHotFolders::CheckAllHotFolders();
  EXPECT_EQ(Validations(), 1);
  EXPECT_TRUE(log->Ids().empty());
  EXPECT_NE(folder->GetStatus(), GQXCDataExtended::kStateOK);
}

}  // namespace
