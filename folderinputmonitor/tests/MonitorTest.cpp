// The monitor core against an engine served in the test: change sets refused and delivered
// oldest first, no call while the engine is not running, everything forgotten when it stops,
// large change sets cut into calls, and a failing folder that does not hold up the others.
#include <unistd.h>

#include <memory>
#include <set>

#include "FIMTestSupport.h"
#include "common/hotfolder/JobFolderData.h"
#include "folderinputmonitor/GQXFIMMonitorImp.h"
#include "folderinputmonitor/GQXFIMServiceUpdateListener.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "testing/QXCTestSupport.h"

namespace {

using namespace fimtest;

// Runs the monitor against an engine served by the test itself, so that what the monitor sends can
// be read back from the shared engine log. A test drops files, hands over job folder records with
// Update and lets Pass move the clock and check the folders; Calls then turns the log into short
// strings to compare. EngineRuns enters the engine in the running services table or takes it out,
// which decides whether the monitor calls it. The log outlives a test, so SetUp empties it first.
class MonitorTest : public FIMTest {
 protected:
  void SetUp() override {
    FIMTest::SetUp();
    ResetEngine();
    // The locator comes before the server, which gets its listening port through it, and the
    // server is started before EngineRuns asks it for that port.
    SetServiceLocator(new OnePortLocator);
    engine = std::make_unique<FakeEngineServer>(GBuffer("Engine"), GBuffer());
    engine->Start();
    CreateProxyManager();
    SetRunningServices(new GQXCRunningServices);
    // Listener and monitor are both registered before the engine is entered in the table below, so
    // that entry already reaches them.
    GetRunningServices()->AddObserver(&listener);
    SetMonitorImp(&monitor);
    EngineRuns(true);
    MakeFolder("in");
  }
  void TearDown() override {
    // The globals hold plain pointers to members of this fixture, so they are cleared here, before
    // the members are destroyed. The observer has to leave while the running services object still
    // exists, and the engine goes after the proxies that call it.
    SetMonitorImp(nullptr);
    monitor.Clear();
    GetRunningServices()->RemoveObserver(&listener);
    SetRunningServices(nullptr);
    DestroyProxyManager();
    engine.reset();
    SetServiceLocator(nullptr);
    FIMTest::TearDown();
  }

  // Stands for the engine starting or stopping as the table shows it. The server itself keeps
  // listening in both cases, so a call made while the entry is missing would still be logged.
  void EngineRuns(bool runs) {
    if (!runs) {
      GetRunningServices()->Remove(GBuffer("Engine"), GBuffer());
      return;
    }
    GQXCRunningService service;
    service.mProcessID = 1;
    service.mCurrentPort = engine->GetPort();
    service.mIPAddress = GString("127.0.0.1");
    GetRunningServices()->Set(GBuffer("Engine"), GBuffer(), service);
  }
  JobFolderData Record(const std::string& uid, const std::string& relative, bool active = true) const {
    JobFolderData data;
    data.mUID = GString::FromUTF8(uid.c_str());
    data.mPath = Path(relative);
    data.mActive = active;
    return data;
  }
  void Update(const std::vector<JobFolderData>& records) {
    GTable<JobFolderData> table;
    for (const JobFolderData& record : records) table.Append(record);
    monitor.UpdateJobFolders(table, false);
  }
  // The time moves before the check, so two passes in a row do not see the same time.
  void Pass() {
    clock.Advance(1);
    monitor.CheckFolders();
  }
  // Each call as "uid +new -deleted ..." with leaf names.
  static std::vector<std::string> Calls() {
    // Works on a copy of the log taken under its lock. New files are written before deleted ones
    // within a record, whatever the record means by them, and records are joined by a bar: a
    // record deleting /x/a.pdf followed by one adding it gives "hf1 -a.pdf | hf1 +a.pdf". A path
    // without a slash is kept whole, as npos + 1 is 0.
    std::vector<std::string> calls;
    for (const auto& call : EngineCalls()) {
      std::string text;
      for (const auto& record : call) {
        text += (text.empty() ? "" : " | ") + record.mUID;
        for (const std::string& path : record.mNewFiles) text += " +" + path.substr(path.rfind('/') + 1);
        for (const std::string& path : record.mDeletedFiles) text += " -" + path.substr(path.rfind('/') + 1);
      }
      calls.push_back(text);
    }
    return calls;
  }

  std::unique_ptr<FakeEngineServer> engine;
  GQXFIMServiceUpdateListener listener;
  GQXFIMMonitorImp monitor;
};

// The engine takes the records of a call in order: a file replaced under its name between two
// listings is reported removed before the new one is reported, and removals alone (the engine
// taking its files) go out together.
TEST_F(MonitorTest, AReplacedFileGoesOutRemovedThenNewAndRemovalsAloneGoOutTogether) {
  for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) Touch(std::string("in/") + name);
  JobFolderData record = Record("hf1", "in");
  // The name a.pdf is there before and after the replacement, so two listings alone look the same;
  // the folder therefore uses notifications.
  record.mPreferOSCalls = true;
  Update({record});
  Pass();
  ASSERT_EQ(1u, Calls().size());

  ASSERT_EQ(0, ::unlink(folder.File("in/a.pdf").c_str()));
  Touch("in/a.pdf");
  Pass();
  ASSERT_EQ(2u, Calls().size());
  EXPECT_EQ("hf1 -a.pdf | hf1 +a.pdf", Calls()[1]);

  ASSERT_EQ(0, ::unlink(folder.File("in/b.pdf").c_str()));
  // This pass sees b.pdf gone but sends nothing yet. The next one finds c.pdf gone as well and
  // sends both in one record.
  Pass();
  ASSERT_EQ(0, ::unlink(folder.File("in/c.pdf").c_str()));
  EXPECT_EQ(2u, Calls().size()) << "held";
  Pass();
  ASSERT_EQ(3u, Calls().size());
  // The order of the two removals within the record is left open, so both are accepted.
  const std::string both = Calls()[2];
  EXPECT_TRUE(both == "hf1 -b.pdf -c.pdf" || both == "hf1 -c.pdf -b.pdf") << both;
}

TEST_F(MonitorTest, ChangeSetsTheEngineRefusedAreDeliveredOldestFirstBeforeFoldersAreCheckedAgain) {
  qxctest::ScopedTransport log;
  Touch("in/a.pdf");
  Update({Record("hf1", "in")});
  {
    std::lock_guard<std::mutex> hold(Engine().lock);
    // The count falls by one with each refused call. The pass and the two updates below try one
    // call each, so it goes from 3 to 0 and the next pass gets through.
    Engine().refuse = 3;
  }
  Pass();
  EXPECT_EQ(1u, monitor.GetPendingCount());
  // Turning the folder inactive reports a.pdf as deleted and turning it active reports it as new,
  // both straight from the update without a pass. With the first change set that makes three
  // waiting.
  Update({Record("hf1", "in", false)});
  Update({Record("hf1", "in", true)});
  EXPECT_EQ(3u, monitor.GetPendingCount());
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ((std::vector<int>{40700004, 40700004, 40700004}), log->Ids());

  // Dropped before the pass that delivers the backlog, yet reported by the one after it.
  Touch("in/b.pdf");
  Pass();
  EXPECT_EQ((std::vector<std::string>{"hf1 +a.pdf", "hf1 -a.pdf", "hf1 +a.pdf"}), Calls())
      << "no folder is checked in a pass that delivers";
  Pass();
  EXPECT_EQ("hf1 +b.pdf", Calls().back());
  EXPECT_EQ(0u, monitor.GetPendingCount());
}

TEST_F(MonitorTest, NoCallIsTriedWhileTheEngineIsNotRunningAndItsStopForgetsEverything) {
  Touch("in/a.pdf");
  Update({Record("hf1", "in")});
  GetRunningServices()->Set(GBuffer("Logger"), GBuffer(), GQXCRunningService());
  EngineRuns(false);
  EXPECT_EQ(0, monitor.GetInputFolderCount()) << "the engine sends its job folders anew when it is back";

  // A record is still accepted while the engine is away. The first pass turns a.pdf into one
  // waiting change set and the second finds nothing to add to it.
  Update({Record("hf1", "in")});
  Pass();
  Pass();
  EXPECT_EQ(1u, monitor.GetPendingCount());
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(0, Engine().refused);

  EngineRuns(true);
  Pass();
  EXPECT_EQ(std::vector<std::string>{"hf1 +a.pdf"}, Calls());
  // The same path under another UID counts as a second input folder, as folders are told apart by
  // UID. Removing an unknown UID changes nothing, so 2 becomes 1.
  Update({Record("hf2", "in")});
  EXPECT_EQ(2, monitor.GetInputFolderCount());
  monitor.RemoveJobFolder(GString("hf1"));
  monitor.RemoveJobFolder(GString("unknown"));
  EXPECT_EQ(1, monitor.GetInputFolderCount());
}

TEST_F(MonitorTest, ALargeChangeSetGoesOutAsSeveralCallsInOrder) {
  std::set<std::string> names;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "file" + std::to_string(100 + i) + ".pdf";
    Touch("in/" + name);
    names.insert(name);
  }
  MakeFolder("small");
  Touch("small/x.pdf");
  Update({Record("hf1", "in"), Record("hf2", "small")});
  // The limit has to be lowered before the pass, since that is when the files are listed and sent.
  monitor.SetMaxCallBytes(4000);
  Pass();
  const auto calls = EngineCalls();
  EXPECT_GT(calls.size(), 2u);
  std::set<std::string> delivered;
  std::set<std::string> uids;
  for (const auto& call : calls) {
    for (const auto& record : call) {
      uids.insert(record.mUID);
      // The other folder's file is left out of the comparison. An insert that fails means a file
      // was sent twice, so together with the equality below each of the 40 names must arrive
      // exactly once.
      if (record.mUID != "hf1") continue;
      for (const std::string& path : record.mNewFiles)
        EXPECT_TRUE(delivered.insert(path.substr(path.rfind('/') + 1)).second) << path;
    }
  }
  EXPECT_EQ(names, delivered);
  EXPECT_EQ((std::set<std::string>{"hf1", "hf2"}), uids);
  EXPECT_EQ(0u, monitor.GetPendingCount());
}

TEST_F(MonitorTest, AFolderWhoseCheckFailsIsReportedAndTheOthersChangesStillArrive) {
  qxctest::ScopedTransport log;
  Touch("in/a.pdf");
  // A name longer than any file system takes cannot even be opened.
  const std::string tooLong = "in/" + std::string(300, 'x');
  Update({Record("hf1", "in"), Record("bad", tooLong)});
  // A relative path is already reported by the update, before a pass is made, whereas the overlong
  // name is reported by the check.
  JobFolderData relative = Record("rel", "in");
  relative.mPath = GPathName("relative/in");
  Update({relative});
  ASSERT_EQ(1u, log->Ids().size());
  EXPECT_EQ("40700026|relative/in", qxctest::Describe(log->Messages()[0]));

  Pass();
  ASSERT_EQ(2u, log->Ids().size());
  EXPECT_EQ(40700000, log->Ids()[1]);
  EXPECT_NE(std::string::npos, qxctest::Describe(log->Messages()[1]).find(std::string(300, 'x')));
  EXPECT_EQ(std::vector<std::string>{"hf1 +a.pdf"}, Calls());
}

}  // namespace
