// The history tool: its filter choice and its special-event log.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MonitorTestSupport.h"
#include "base/path/GPathName.h"
#include "base/signal/GLibrarySignals.h"
#include "base/container/GHashTable.h"
#include "common/job/GQXCLogMessage.h"
#include "monitor/tools/GQXMTHistoryMgrTool.h"
#include "monitor/tools/GQXMTHistoryStore.h"
#include "monitor/tools/GQXMTTools.h"

namespace {

// The viewer is a plain function pointer and cannot carry state, so the opened paths go into a
// global that SetUp empties.
std::vector<std::string> gOpened;
void RecordViewer(const GPathName& file) { gOpened.push_back(Utf8(file.GetInternalString())); }

class HistoryToolTest : public MonitorToolsTest {
 protected:
  void SetUp() override {
    MonitorToolsTest::SetUp();
    gOpened.clear();
    // SetViewer hands back the viewer it replaces. The setting is static and outlasts the fixture,
    // so TearDown has to restore it for later tests.
    mPrevious = GQXMTHistoryMgrTool::SetViewer(&RecordViewer);
  }
  void TearDown() override {
    GQXMTHistoryMgrTool::SetViewer(mPrevious);
    MonitorToolsTest::TearDown();
  }
  GQXMTHistoryMgrTool& History() { return *GetMonitorTools()->mHistoryMgrTool; }
  // The statistics from key 2 on, once the store has tested every entry.
  std::vector<std::string> Statistics() {
    EXPECT_TRUE(Pump([&] { return !History().GetStore().IsFiltering(); }));
    GHashTable<int, GString> table;
    History().ComputeStatistics(table);
    std::vector<std::string> texts;
    for (int key = 2; key <= 18; ++key) {
      // Lookup leaves the text alone when the key is absent, so a gap shows up as "<missing>" and
      // cannot pass for an empty value. The text at index i belongs to key i + 2.
      GString text("<missing>");
      table.Lookup(key, text);
      texts.push_back(Utf8(text));
    }
    return texts;
  }
  GQXMTHistoryMgrTool::Viewer mPrevious = nullptr;
};

TEST_F(HistoryToolTest, SpecialEventLogLivesInThePrivateFolderAndReplacesAPlantedLink) {
  const std::string folder = Utf8(GQXMTHistoryMgrTool::GetSpecialEventsFolder().GetInternalString());
  const std::string log = folder + "/Corvane Quarrix Server.log";
  const std::string victim = mRoot->File("victim.txt");
  { std::ofstream(victim) << "untouched"; }
  // The log's path already holds a link to another file. The tool must put a new file in the
  // link's place; writing through the link would overwrite the victim.
  ASSERT_EQ(0, symlink(victim.c_str(), log.c_str()));

  History().ReceiveSpecialEventsLog({GQXCLogMessage(TextMessage("first")), GQXCLogMessage(TextMessage("R&D"))});
  ASSERT_EQ((std::vector<std::string>{log}), gOpened);
  struct stat info {};
  ASSERT_EQ(0, stat(folder.c_str(), &info));
  EXPECT_EQ(0700u, info.st_mode & 0777u);
  // lstat looks at the directory entry itself. stat would follow a link that was still there and
  // report the victim as a regular file.
  ASSERT_EQ(0, lstat(log.c_str(), &info));
  EXPECT_TRUE(S_ISREG(info.st_mode));
  std::ifstream in(log, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The text follows a space, ends in "\r\n" and is not escaped, so "R&D" stays as it is.
  EXPECT_NE(std::string::npos, text.str().find(" first\r\n")) << text.str();
  EXPECT_NE(std::string::npos, text.str().find(" R&D\r\n")) << text.str();
  std::ifstream kept(victim);
  std::string word;
  kept >> word;
  EXPECT_EQ("untouched", word);
}

TEST_F(HistoryToolTest, SameFilterTwiceDoesNotFilterAgainAndTimeWindowsTick) {
  std::vector<std::string> events;
  EventRecorder recorder(&events, "history");
  History().GSubject::Attach(&recorder);
  // Each real change of filter sends one "history 10". Repeating the same path and text sends
  // none, so the count is 1 after two calls and 2 once the text becomes "b".
  History().SelectFilter({4, 0}, GString("a"));
  History().SelectFilter({4, 0}, GString("a"));
  EXPECT_EQ(1, static_cast<int>(std::count(events.begin(), events.end(), "history 10")));
  History().SelectFilter({4, 0}, GString("b"));
  EXPECT_EQ(2, static_cast<int>(std::count(events.begin(), events.end(), "history 10")));
  EXPECT_EQ(kHistoryFilterJobBegins, History().GetFilterKind());
  GString description;
  History().GetFilterDescription(description);
  EXPECT_EQ("Job name begins with 'b'", Utf8(description));

  History().SelectFilter({2, 1}, GString("3"));
  // Entries grow out of a time window without any new call, so such a filter subscribes the tool
  // to the repeater signal and other filters give it up again.
  EXPECT_TRUE(History().GetNumbers().Contains(kRepeaterSignal));
  History().SelectFilterPath({0});
  // Pumps until the signal is gone instead of checking once, since the subscription need not end
  // within the call.
  EXPECT_TRUE(Pump([&] { return !History().GetNumbers().Contains(kRepeaterSignal); }));
  History().GetFilterDescription(description);
  EXPECT_EQ("No Filter", Utf8(description));
  EXPECT_EQ("b", Utf8(History().GetFilterValue({4, 1}))) << "Begins With and Contains share their value";
  // The recorder is local to this test, so it is detached before it goes; a later notification
  // could otherwise reach a dead object.
  History().GSubject::Detach(&recorder);
}

// The statistics' title names the filter; a name filter without a text lets every entry through
// and so is no filter to the reader.
TEST_F(HistoryToolTest, FilterDescriptionNamesANameFilterOnlyWithItsText) {
  const struct {
    int group;
    int leaf;
    const char* value;
    const char* description;
  } cases[] = {
      {4, 0, "", "No Filter"},
      {4, 1, "", "No Filter"},
      {4, 0, "b", "Job name begins with 'b'"},
      {4, 1, "b", "Job name contains 'b'"},
      {5, 0, "", "No Filter"},
      {5, 1, "r", "Hot folder name contains 'r'"},
  };
  for (const auto& c : cases) {
    History().SelectFilter({c.group, c.leaf}, GString(c.value));
    GString description;
    History().GetFilterDescription(description);
    EXPECT_EQ(c.description, Utf8(description)) << c.group << "/" << c.leaf << " '" << c.value << "'";
  }
}

TEST_F(HistoryToolTest, LastViewedDateDecidesWhetherEventsAreNew) {
  GDateTime viewed = History().GetLastViewedDate();
  EXPECT_EQ(1980, viewed.GetYear());
  // The comparison is strict: events dated exactly at the last viewed date are not new, while
  // those of 2001 are later than the 1980 default and so are.
  History().ReceiveLastSpecialEventsDate(viewed);
  EXPECT_FALSE(History().GetNewEventsAvailable());
  History().ReceiveLastSpecialEventsDate(GDateTime(1, 1, 2001, 0, 0, 0, true));
  EXPECT_TRUE(History().GetNewEventsAvailable());
}

TEST_F(HistoryToolTest, StatisticsCoverTheDisplayedEntries) {
  // Without entries the averages read "0.0", the folder names are empty and the durations carry no
  // "seconds".
  const std::vector<std::string> none{"0", "0", "0", "0.0", "0", "", "", "0", "0.0",
                                      "0", "0", "0.0", "0", "0", "0", "0", "0"};
  EXPECT_EQ(none, Statistics());

  struct Row {
    int id;
    const char* folder;
    int seconds;
    int pages;
    int errors;
    bool notPdf;
    bool quarantined;
  };
  // Page count -1 stands for unknown and is left out, while 0 is a known count and takes part: the
  // average is (3 + 4 + 0) / 3 = 2.3 and the minimum 0. Folder A has three jobs and B one, which
  // gives 2.0 per folder. The times average 102 / 4 = 25.5 seconds.
  const Row rows[] = {{1, "A", 10, 3, 0, false, false},
                      {2, "A", 20, -1, 2, false, false},
                      {3, "B", 30, 4, 1, true, true},
                      {4, "A", 42, 0, 1, false, true}};
  std::vector<GQXCLogHistory> entries;
  for (const Row& row : rows) {
    GQXCLogHistory entry = MakeEntry(row.id, "in.pdf", "out.pdf", row.folder);
    entry.mSecondsProcessing = row.seconds;
    entry.mNrPages = row.pages;
    entry.mNrErrors = row.errors;
    if (row.notPdf) entry.mPreflightStatus = GQXCDataString(40720627);
    // A job counts as quarantined through a special event with message 40700025; its error count
    // stays set, to show which of the two wins.
    if (row.quarantined)
      entry.mSpecialEvents.Append(GQXCLogHistory::MessagePair(GQXCDataString(40700025), GQXCDataString()));
    entries.push_back(entry);
  }
  History().AddLogs(entries);
  // A non-PDF counts as that alone, a quarantined job with errors as quarantined; pages count
  // only where they are known.
  EXPECT_EQ((std::vector<std::string>{"4", "2", "1", "2.0", "3", "B", "A", "10 seconds", "25.5 seconds",
                                      "42 seconds", "0", "2.3", "4", "1", "1", "1", "1"}),
            Statistics());

  // "Last 3 files": the three newest, the larger ids.
  History().SelectFilter({1}, GString("3"));
  // Entry 1 has dropped out, the only one without errors, so its outcome count at key 16 falls to
  // 0. The times now average 92 / 3 = 30.7 seconds and the two known page counts (4 + 0) / 2 =
  // 2.0.
  EXPECT_EQ((std::vector<std::string>{"3", "2", "1", "1.5", "2", "B", "A", "20 seconds", "30.7 seconds",
                                      "42 seconds", "0", "2.0", "4", "1", "0", "1", "1"}),
            Statistics());
  // Keys 0 and 1 are checked apart from the others: key 0 is today's date, which no fixed list
  // could hold, and key 1 is the description of the filter.
  GHashTable<int, GString> table;
  History().ComputeStatistics(table);
  GString today;
  GDateTime().FormatDate(today, false, GString());
  GString title;
  table.Lookup(0, title);
  EXPECT_EQ(Utf8(today), Utf8(title));
  table.Lookup(1, title);
  EXPECT_EQ("Last 3 files", Utf8(title));
}

}  // namespace
