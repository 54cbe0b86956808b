// The change watchers: the folders time check and the first consultation, notifications from the
// system with shared watches, a folder deleted and re-created, and network folders polled.
#include <unistd.h>

#include <memory>

#include "FIMTestSupport.h"
#include "base/error/GException.h"
#include "folderinputmonitor/GQXFIMClock.h"
#include "folderinputmonitor/GQXFIMWatchedFolder.h"
#include "folderinputmonitor/PQXFIMInotifyWatchedFolderImp.h"

namespace {

using namespace fimtest;

using WatcherTest = FIMTest;

// Consults a notified and a polled watcher of the same folder side by side under one time check of
// 10 seconds.
TEST_F(WatcherTest, TheFirstConsultationAnswersTrueAndTheTimeCheckHoldsOnlyPollingBack) {
  GQXFIMWatchedFolderImp::SetFoldersTimeCheck(10);
  PQXFIMInotifyWatchedFolderImp notified(Path(), false, true);
  GQXFIMWatchedFolderImp polled(Path());
  // The cast gives both elements the one pointer type that the deduced initializer list needs.
  for (GQXFIMWatchedFolderImp* watcher : {static_cast<GQXFIMWatchedFolderImp*>(&notified), &polled}) {
    EXPECT_TRUE(watcher->HasChanged()) << "the first consultation lists the folder";
  }
  clock.Advance(1);
  EXPECT_FALSE(notified.HasChanged());
  Touch("a.pdf");
  clock.Advance(1);
  EXPECT_TRUE(notified.HasChanged()) << "a notified change is seen at once";
  EXPECT_FALSE(polled.HasChanged());
  // The clock now stands 11 seconds after the first consultation, past the check of 10; at 2
  // seconds the polled watcher still had to answer false.
  clock.Advance(9);
  EXPECT_FALSE(notified.HasChanged());
  EXPECT_TRUE(polled.HasChanged()) << "the polled folder waited for the time check";

  // With a check of 0 the polled watcher answers true although nothing has changed since its last
  // answer: its true means that the folder is due for listing, not that a change was found.
  GQXFIMWatchedFolderImp::SetFoldersTimeCheck(0);
  clock.Advance(0.1);
  EXPECT_FALSE(notified.HasChanged());
  EXPECT_TRUE(polled.HasChanged());
  // The braces keep this a variable definition; with parentheses it would declare a function and
  // nothing could throw.
  EXPECT_THROW(GQXFIMWatchedFolderImp watcher{GPathName()}, GException);
}

TEST_F(WatcherTest, NotificationsReportNamesComingAndGoingToEveryWatcherOfTheFolder) {
  auto first = std::make_unique<PQXFIMInotifyWatchedFolderImp>(Path(), false, true);
  PQXFIMInotifyWatchedFolderImp second(Path(), false, true);
  clock.Advance(1);
  EXPECT_TRUE(first->HasChanged());
  EXPECT_TRUE(second.HasChanged());
  clock.Advance(1);
  EXPECT_FALSE(first->HasChanged());
  EXPECT_FALSE(second.HasChanged());

  Touch("a.pdf");
  clock.Advance(1);
  EXPECT_TRUE(first->HasChanged());
  EXPECT_TRUE(second.HasChanged()) << "the events were collected by the first watcher's consultation";
  // The watcher that collected the events goes away here, so the removal can reach the second one
  // only if the shared watch outlives the first.
  first.reset();
  ::unlink(folder.File("a.pdf").c_str());
  clock.Advance(1);
  EXPECT_FALSE(second.HasChanged()) << "a removal alone is held for the removals after it";
  clock.Advance(PQXFIMInotifyWatchedFolderImp::kRemovalHoldSeconds);
  EXPECT_TRUE(second.HasChanged()) << "the shared watch stays while a watcher uses it";
  clock.Advance(1);
  EXPECT_FALSE(second.HasChanged());
}

TEST_F(WatcherTest, RemovalsAloneAreListedTogetherAMomentAfterTheFirstAndAnyOtherChangeListsAtOnce) {
  const double hold = PQXFIMInotifyWatchedFolderImp::kRemovalHoldSeconds;
  for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) Touch(name);
  PQXFIMInotifyWatchedFolderImp watcher(Path(), false, true);
  EXPECT_TRUE(watcher.HasChanged());
  // The hold end is read from the class and not from one watcher, so whatever stood there is taken
  // before the first removal sets it.
  PQXFIMInotifyWatchedFolderImp::TakeHoldEnd();

  ::unlink(folder.File("a.pdf").c_str());
  const double first = GQXFIMClock::Now();
  EXPECT_FALSE(watcher.HasChanged());
  EXPECT_DOUBLE_EQ(first + hold, PQXFIMInotifyWatchedFolderImp::TakeHoldEnd()) << "the loop learns when to look again";
  ::unlink(folder.File("b.pdf").c_str());
  clock.Advance(hold / 2);
  EXPECT_FALSE(watcher.HasChanged()) << "held from the first removal on";
  // The extra 0.001 puts the clock clearly past the end of the hold, so that rounding in the sums
  // cannot leave it just short.
  clock.Advance(hold / 2 + 0.001);
  EXPECT_TRUE(watcher.HasChanged());
  // One listing has covered both removals, so nothing is left to report.
  EXPECT_FALSE(watcher.HasChanged());

  ::unlink(folder.File("c.pdf").c_str());
  EXPECT_FALSE(watcher.HasChanged());
  Touch("d.pdf");
  EXPECT_TRUE(watcher.HasChanged()) << "an arrival is listed at once, with the removal held before it";
  // The hold begun by the removal of c.pdf would end here; the listing for d.pdf has already used
  // it up, so no second one follows.
  clock.Advance(hold);
  EXPECT_FALSE(watcher.HasChanged());
}

TEST_F(WatcherTest, AFolderDeletedAndCreatedAgainIsWatchedAgain) {
  MakeFolder("in");
  PQXFIMInotifyWatchedFolderImp watcher(Path("in"), false, false);
  clock.Advance(1);
  EXPECT_TRUE(watcher.HasChanged());
  // rmdir succeeds only on an empty folder, so this step has to come before a file is put into it.
  ASSERT_EQ(0, ::rmdir(folder.File("in").c_str()));
  clock.Advance(1);
  EXPECT_FALSE(watcher.HasChanged()) << "a deleted folder is not listed";
  EXPECT_FALSE(watcher.IsOpen());
  clock.Advance(1);
  EXPECT_FALSE(watcher.HasChanged());

  MakeFolder("in");
  clock.Advance(1);
  EXPECT_TRUE(watcher.HasChanged()) << "the folder is back";
  EXPECT_TRUE(watcher.IsOpen());
  Touch("in/a.pdf");
  clock.Advance(1);
  EXPECT_TRUE(watcher.HasChanged());

  // An inotify watch follows the directory itself and not its name, so after a rename the watcher
  // has to notice that its path no longer leads there.
  ASSERT_EQ(0, ::rename(folder.File("in").c_str(), folder.File("moved").c_str()));
  clock.Advance(1);
  EXPECT_FALSE(watcher.HasChanged()) << "a folder moved away counts as gone";
}

TEST_F(WatcherTest, NetworkFoldersArePolledAndOthersNotifiedWhenPreferred) {
  struct Case {
    std::string path;
    bool prefer;
    bool notified;
  };
  const Case cases[] = {
      {folder.Path(), true, true},
      {folder.Path(), false, false},
      {"//server/share/in", true, false},
  };
  // The same local folder is notified or polled by preference alone, while the path with two
  // leading slashes is polled even though notification is preferred.
  for (const Case& c : cases) {
    GQXFIMWatchedFolder watched(GPathName(GString::FromUTF8(c.path.c_str())), true, c.prefer, false);
    ASSERT_NE(nullptr, watched.GetWatcher());
    EXPECT_EQ(c.notified, watched.GetWatcher()->IsNotified()) << c.path;
  }
  GQXFIMWatchedFolder inactive(Path(), false, true, false);
  EXPECT_EQ(nullptr, inactive.GetWatcher());
  EXPECT_THROW(GQXFIMWatchedFolder watched(GPathName("relative/in"), true, true, false), GException);
}

}  // namespace
