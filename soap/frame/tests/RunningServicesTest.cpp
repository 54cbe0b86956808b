// The table of running services: what observers are told on every change, and its wire form.
#include <gtest/gtest.h>

#include <algorithm>

#include "FrameTestSupport.h"
#include "GQXCSoapH.h"
#include "soap/frame/GQXCRunningServices.h"

namespace {

std::string Text(const GBuffer& buffer) {
  // Building from the length keeps a zero byte inside the buffer. An empty buffer takes the ""
  // branch, so the string is never built from whatever pointer Data() gives then.
  return std::string(buffer.Length() == 0 ? "" : buffer.Data(), buffer.Length());
}

// Logs every notification as "run <name>/<id>", "gone <name>/<id>" or "changed <count>".
class Recorder : public GQXCRunningServicesObserver {
 public:
  explicit Recorder(std::vector<std::string>& log, std::string tag = "") : mLog(log), mTag(std::move(tag)) {}
  void ServiceIsRunning(const GBuffer& name, const GBuffer& id) override {
    mLog.push_back(mTag + "run " + Text(name) + "/" + Text(id));
  }
  void ServiceIsNotRunning(const GBuffer& name, const GBuffer& id) override {
    mLog.push_back(mTag + "gone " + Text(name) + "/" + Text(id));
  }
  void RunningServicesChanged(const GQXCRunningServicesMap& services) override {
    mLog.push_back(mTag + "changed " + std::to_string(services.Count()));
  }

 private:
  // A reference, so that two recorders can write into one log and the order of calls across
  // observers shows. The log has to outlive them.
  std::vector<std::string>& mLog;
  std::string mTag;
};

GQXCRunningService Service(int processID, int port) {
  GQXCRunningService service;
  service.mProcessID = processID;
  service.mCurrentPort = port;
  service.mIPAddress = GString("127.0.0.1");
  return service;
}

// An id left out becomes the empty buffer, so Key("Engine") matches a lookup made with
// GBuffer("Engine") and GBuffer("").
GQXCServiceKey Key(const char* name, const char* id = "") { return GQXCServiceKey(GBuffer(name), GBuffer(id)); }

class RunningServicesTest : public ::testing::Test {
 protected:
  RunningServicesTest() : first(log, "1:"), second(log, "2:") {
    table.AddObserver(&first);
    table.AddObserver(&second);
  }
  // The engine process serves three namespaces; a library processor one.
  void Seed() {
    map.Insert(Key("Engine"), Service(100, 50000));
    map.Insert(Key("JobManager"), Service(100, 50900));
    map.Insert(Key("LibProcessScheduler"), Service(100, 50600));
    map.Insert(Key("LibProcessor", "VC"), Service(200, 51000));
    // The map stays a member after this, so a test can edit a few entries and apply it again.
    // Clearing the log drops the notices of the seeding itself.
    table.Apply(map);
    log.clear();
  }
  // The order of these members matters. Members are destroyed in reverse, so the table goes before
  // the recorders whose addresses it was given, and the log goes last.
  std::vector<std::string> log;
  Recorder first;
  Recorder second;
  GQXCRunningServices table;
  GQXCRunningServicesMap map;
};

}  // namespace

TEST_F(RunningServicesTest, SetAndRemoveAlwaysNotifyEveryObserverInOrder) {
  table.Set(GBuffer("Logger"), GBuffer(""), Service(7, 50400));
  // Only the port differs from the call before, yet Set reports a run again; Apply stays silent
  // about such a change.
  table.Set(GBuffer("Logger"), GBuffer(""), Service(7, 50401));
  // This key was never set. The removal is still reported, and the count stays 1 for Logger alone.
  table.Remove(GBuffer("Cleaner"), GBuffer(""));
  EXPECT_EQ((std::vector<std::string>{"1:run Logger/", "1:changed 1", "2:run Logger/", "2:changed 1", "1:run Logger/",
                                      "1:changed 1", "2:run Logger/", "2:changed 1", "1:gone Cleaner/", "1:changed 1",
                                      "2:gone Cleaner/", "2:changed 1"}),
            log);
  GQXCRunningService found;
  ASSERT_TRUE(table.Find(GBuffer("Logger"), GBuffer(""), found));
  EXPECT_EQ(50401, found.mCurrentPort);
  // The port 2 is a marker: a failed Find has to leave the caller's object as it was.
  GQXCRunningService untouched = Service(1, 2);
  EXPECT_FALSE(table.Find(GBuffer("Logger"), GBuffer("x"), untouched));
  EXPECT_EQ(2, untouched.mCurrentPort);
}

TEST_F(RunningServicesTest, ApplyReportsOnlyProcessChanges) {
  Seed();
  table.Apply(map);  // the same table again
  // Identical content yields no run or gone lines, but the closing change notice still goes to
  // each observer.
  EXPECT_EQ((std::vector<std::string>{"1:changed 4", "2:changed 4"}), log);

  log.clear();
  map.Insert(Key("Engine"), Service(100, 50001));              // new port, same process
  map.Insert(Key("LibProcessor", "VC"), Service(201, 51000));  // restarted
  map.Remove(Key("JobManager"));
  table.Apply(map);
  // This local hides the fixture's recorder of the same name. It keeps the lines tagged "1:",
  // since the second observer's lines share the log.
  std::vector<std::string> first;
  for (const std::string& line : log)
    if (line.rfind("1:", 0) == 0) first.push_back(line);
  // A restart counts as two events: process 200 becoming 201 gives a gone and a run. With
  // JobManager gone and one change that makes four; Engine's new port adds none.
  ASSERT_EQ(4u, first.size());
  // The gone entries come first (in old table order), then the new ones, then one change.
  std::vector<std::string> gone(first.begin(), first.begin() + 2);
  // Sorted because the test does not fix the order in which the old table is walked.
  std::sort(gone.begin(), gone.end());
  EXPECT_EQ((std::vector<std::string>{"1:gone JobManager/", "1:gone LibProcessor/VC"}), gone);
  EXPECT_EQ("1:run LibProcessor/VC", first[2]);
  EXPECT_EQ("1:changed 3", first[3]);

  log.clear();
  table.Apply(GQXCRunningServicesMap());
  ASSERT_EQ(8u, log.size());  // each of the three gone to both observers, then one change each
  EXPECT_EQ("1:changed 0", log[6]);
  EXPECT_EQ("2:changed 0", log[7]);
}

TEST_F(RunningServicesTest, RemovingAProcessErasesAllItsServicesAndTellsOnce) {
  Seed();
  EXPECT_TRUE(table.RemoveServicesOfProcess(100));
  // Process 100 held three services: three gone lines and one change, times two observers, makes
  // 8.
  EXPECT_EQ(8u, log.size());
  EXPECT_EQ(1, std::count(log.begin(), log.end(), "1:changed 1"));
  EXPECT_EQ(3, std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("1:gone ", 0) == 0; }));
  EXPECT_EQ("2:changed 1", log.back());
  EXPECT_FALSE(table.Contains(GBuffer("Engine"), GBuffer("")));
  EXPECT_TRUE(table.Contains(GBuffer("LibProcessor"), GBuffer("VC")));

  log.clear();
  // With nothing left to erase the call returns false and notifies nobody, unlike Remove with an
  // unknown key.
  EXPECT_FALSE(table.RemoveServicesOfProcess(100));
  EXPECT_TRUE(log.empty());
}

TEST_F(RunningServicesTest, InstanceIdsAreAppendedToWhatTheListHeld) {
  table.Set(GBuffer("LibProcessor"), GBuffer("VC"), Service(1, 51000));
  table.Set(GBuffer("LibProcessor"), GBuffer("p1"), Service(2, 51100));
  table.Set(GBuffer("LibProcessor"), GBuffer("p2"), Service(3, 51200));
  table.Set(GBuffer("Engine"), GBuffer(""), Service(4, 50000));
  GTable<GBuffer> ids;
  // An entry already present shows that the list is not cleared first: 1 held plus 3 ids makes 4,
  // and Engine's empty id stays out.
  ids.Append(GBuffer("earlier"));
  table.GetInstanceIDs(GBuffer("LibProcessor"), ids);
  ASSERT_EQ(4, ids.Count());
  EXPECT_EQ("earlier", Text(ids[0]));
  std::vector<std::string> found{Text(ids[1]), Text(ids[2]), Text(ids[3])};
  std::sort(found.begin(), found.end());
  // Uppercase sorts before lowercase in byte order, hence VC ahead of p1.
  EXPECT_EQ((std::vector<std::string>{"VC", "p1", "p2"}), found);
}

TEST_F(RunningServicesTest, PushedWireListReplacesTheTableAndTracesTheDifference) {
  DebugRecorder recorder;
  GQXCRunningServicesWire wire(3);
  wire[0].mFirst = "Engine";
  wire[0].mRunningService.mProcessID = 100;
  wire[0].mRunningService.mCurrentPort = 50000;
  wire[0].mRunningService.mIPAddress = "127.0.0.1";
  wire[1].mFirst = "LibProcessor";
  wire[1].mSecond = "p1";
  wire[1].mRunningService.mProcessID = 300;
  wire[1].mRunningService.mCurrentPort = 51100;
  // Copies the Engine record under the same key, so three records become two table entries and
  // port 50002 replaces 50000.
  wire[2] = wire[0];
  wire[2].mRunningService.mCurrentPort = 50002;  // a later record of the same key wins
  table.Update(wire);
  EXPECT_EQ(2, table.GetServices().Count());
  GQXCRunningService engine;
  ASSERT_TRUE(table.Find(GBuffer("Engine"), GBuffer(""), engine));
  EXPECT_EQ(50002, engine.mCurrentPort);
  EXPECT_EQ("127.0.0.1", Utf8(engine.mIPAddress));
  EXPECT_NE(std::string::npos, recorder.All().find("\t- service is running: LibProcessor - p1\n"));

  // Starts with one element on purpose: a size of 2 afterwards shows that the conversion replaces
  // the content, as appending would give 3.
  GQXCRunningServicesWire back(1);
  GQXCRunningServices::RunningServicesToSoap(table.GetServices(), back);
  ASSERT_EQ(2u, back.size());
  GQXCRunningServicesMap again;
  GQXCRunningServices::SoapToRunningServices(back, again);
  GQXCRunningService processor;
  ASSERT_TRUE(again.Lookup(Key("LibProcessor", "p1"), processor));
  EXPECT_EQ(300, processor.mProcessID);
  EXPECT_EQ(51100, processor.mCurrentPort);
  EXPECT_EQ("127.0.0.1", Utf8(again.Find(Key("Engine"))->mIPAddress));
}

TEST_F(RunningServicesTest, APeersServiceNameCannotForgeATraceLine) {
  DebugRecorder recorder;
  GQXCRunningServicesWire wire(1);
  wire[0].mFirst = "Engine\nD:20200101000000Z - forged\r";
  wire[0].mSecond = "id\x1b[2J";
  wire[0].mRunningService.mProcessID = 100;
  wire[0].mRunningService.mCurrentPort = 50000;
  table.Update(wire);
  // Each control byte turns into one question mark: the line feed, the carriage return and the
  // escape byte. Printable characters such as "[2J" stay, so the whole notice remains on a single
  // line.
  EXPECT_NE(std::string::npos, recorder.All().find("running: Engine?D:20200101000000Z - forged? - id?[2J\n"));
  EXPECT_EQ(std::string::npos, recorder.All().find("\nD:2020"));
}

TEST(ServiceKeyTest, KeysCompareBothPartsByteForByteAndHashTheirXor) {
  const GQXCServiceKey a(GBuffer("LibProcessor"), GBuffer("p1"));
  EXPECT_EQ(a, GQXCServiceKey(GBuffer("LibProcessor"), GBuffer("p1")));
  EXPECT_NE(a, GQXCServiceKey(GBuffer("LibProcessor"), GBuffer("P1")));
  EXPECT_NE(a, GQXCServiceKey(GBuffer("LibProcessor"), GBuffer("")));
  // XOR gives the same hash when name and id are swapped, so telling such keys apart rests on the
  // comparison of both parts.
  EXPECT_EQ(GBuffer("LibProcessor").Hash() ^ GBuffer("p1").Hash(), GHashValue(a));
}
