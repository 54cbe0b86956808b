// The history entry store with its filter thread, and the export of what it shows.
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "MonitorTestSupport.h"
#include "base/path/GPathName.h"
#include "monitor/tools/GQXMTHistoryExport.h"
#include "monitor/tools/GQXMTHistoryFilter.h"
#include "monitor/tools/GQXMTHistoryStore.h"

namespace {

// The store tests its entries on a thread of its own, so a test waits in Settled after adding
// entries or changing the filter and only then looks at the view.
class HistoryStoreTest : public MonitorToolsTest {
 protected:
  // Polls every 2 ms and gives up after 20 s, so a stuck filter thread fails the caller's ASSERT
  // instead of hanging the run.
  bool Settled(GQXMTHistoryStore& store) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (store.IsFiltering()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Collects the ids in the order the reader hands them out, which is the order of the view.
  std::vector<int64_t> View(GQXMTHistoryStore& store) {
    std::vector<int64_t> ids;
    GQXMTHistoryStoreReader reader(store);
    GQXCLogHistory entry;
    while (reader.Next(entry)) ids.push_back(entry.mUniqueID);
    return ids;
  }
  // Binary mode keeps "\r\n" and any byte-order mark as written. A file that cannot be opened
  // reads as empty text.
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(HistoryStoreTest, ViewIsNewestFirstThenLargerId) {
  GQXMTHistoryStore store;
  GQXCLogHistory older = MakeEntry(1, "a.pdf");
  older.mDatetime = GDateTime(14, 1, 2009, 12, 0, 0, true);
  store.Add(older);
  store.Add(MakeEntry(2, "b.pdf"));
  // This entry has the same date as entry 2, so the id decides. The id is 4294967297, which cut to
  // 32 bits would be 1: it would sort after 2 and collide with the first entry.
  store.Add(MakeEntry((int64_t{1} << 32) + 1, "c.pdf"));
  ASSERT_TRUE(Settled(store));
  EXPECT_EQ((std::vector<int64_t>{(int64_t{1} << 32) + 1, 2, 1}), View(store));
}

TEST_F(HistoryStoreTest, RemovalBeforeItsAddDropsThatAdd) {
  GQXMTHistoryStore store;
  // A removal may arrive ahead of its entry. The store remembers it and spends it on the next add
  // of that id: the first add of 7 is dropped, the second one stays.
  store.Remove(7);
  store.Add(MakeEntry(7, "a.pdf"));
  ASSERT_TRUE(Settled(store));
  EXPECT_EQ(0, store.GetEntryCount());
  EXPECT_TRUE(View(store).empty());
  store.Add(MakeEntry(7, "a.pdf"));
  ASSERT_TRUE(Settled(store));
  EXPECT_EQ((std::vector<int64_t>{7}), View(store));
  store.Remove(7);
  // No wait here: the removal of a stored entry must show in the view as soon as Remove returns.
  EXPECT_TRUE(View(store).empty());
}

TEST_F(HistoryStoreTest, FilterChangesAndReplacedEntriesAreTestedAgain) {
  GQXMTHistoryStore store;
  for (int id = 1; id <= 12; ++id) {
    GQXCLogHistory entry = MakeEntry(id, id % 2 == 0 ? "even.pdf" : "odd.pdf");
    // The date follows the id, so the newest-first view runs from 12 down to 1 and the last five
    // files are 12 to 8.
    entry.mDatetime = GDateTime(id, 1, 2009, 12, 0, 0, true);
    store.Add(entry);
  }
  store.SetFilter(kHistoryFilterLastFiles, GString("5"));
  ASSERT_TRUE(Settled(store));
  EXPECT_EQ(5, store.GetViewCount());
  EXPECT_EQ((std::vector<int64_t>{12, 11, 10, 9, 8}), View(store));

  // A count that is not a number shows nothing, rather than everything or the previous view.
  store.SetFilter(kHistoryFilterLastFiles, GString("many"));
  ASSERT_TRUE(Settled(store));
  EXPECT_EQ(0, store.GetViewCount());

  store.SetFilter(kHistoryFilterJobBegins, GString("even"));
  ASSERT_TRUE(Settled(store));
  EXPECT_EQ((std::vector<int64_t>{12, 10, 8, 6, 4, 2}), View(store));
  // An add with a known id replaces the entry. Number 12 keeps its date and changes only its name,
  // so it must drop out of the "even" view without a new SetFilter.
  GQXCLogHistory renamed = MakeEntry(12, "odd.pdf");
  renamed.mDatetime = GDateTime(12, 1, 2009, 12, 0, 0, true);
  store.Add(renamed);
  ASSERT_TRUE(Settled(store));
  EXPECT_EQ((std::vector<int64_t>{10, 8, 6, 4, 2}), View(store));
}

TEST_F(HistoryStoreTest, DestructionDoesNotWaitForTheIdlePoll) {
  const auto start = std::chrono::steady_clock::now();
  { GQXMTHistoryStore store; }
  // The bound covers construction and destruction together. A destructor that sat out the filter
  // thread's idle wait, instead of ending it, would exceed it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST_F(HistoryStoreTest, IsoDurations) {
  // Parts that are zero are left out, and so is the T when no time part remains: 90061 = 86400 +
  // 3600 + 60 + 1 uses all four parts, while 86400 is just "P1D". Zero seconds still need one
  // part, hence "PT0S".
  const std::pair<int64_t, const char*> rows[] = {
      {0, "PT0S"}, {90061, "P1DT1H1M1S"}, {86400, "P1D"}, {3600, "PT1H"}, {61, "PT1M1S"}};
  for (const auto& row : rows) EXPECT_EQ(row.second, Utf8(FormatIsoDuration(row.first))) << row.first;
  // The hour stays 13 beside the offset: the local time is written as it is, not converted.
  EXPECT_EQ("2009-01-15T13:30:00+01:00", Utf8(FormatIsoDateTime(GDateTime(15, 1, 2009, 13, 30, 0, 1, 1, 0))));
}

TEST_F(HistoryStoreTest, TextExportWritesFieldsAsTheyAre) {
  GQXMTHistoryStore store;
  GQXCLogHistory entry = MakeEntry(1, "R&D.pdf", "out.pdf", "Folder");
  entry.mNrWarnings = 1;
  entry.mNrFixes = 1;
  entry.mSpecialEvents.Append(std::make_pair(TextMessage("E1"), TextMessage("D1")));
  entry.mSpecialEvents.Append(std::make_pair(TextMessage("E2"), TextMessage("D2")));
  entry.mErrorsAndWarnings.Append(std::make_pair(TextMessage("Warning"), TextMessage("Font missing")));
  store.Add(entry);
  ASSERT_TRUE(Settled(store));

  const std::string path = mRoot->File("history.txt");
  ExportHistory(store, GPathName(path.c_str()), 1);
  const std::string text = Read(path);
  EXPECT_EQ(0, text.find("Input Job Name\tOutput Job Name\t")) << "no byte-order mark, header first";
  // Skips the header and its "\r\n", then takes the one entry's line without its line end.
  const size_t second = text.find("\r\n") + 2;
  const std::string line = text.substr(second, text.find("\r\n", second) - second);
  EXPECT_EQ(0, line.find("R&D.pdf\tout.pdf\tFolder\t")) << line;
  // Format 1 joins the events as name:description with commas. The figures after them end in 1 and
  // 1 for the single warning and the single fix.
  EXPECT_NE(std::string::npos, line.find("\tWarning\tE1:D1,E2:D2\t0\t0\t0\t1\t1\t")) << line;
  EXPECT_NE('\t', line.back());

  // Format 2 ends the line with the message pair itself, here "Warning" and "Font missing", in
  // place of the counts.
  ExportHistory(store, GPathName(path.c_str()), 2);
  EXPECT_NE(std::string::npos, Read(path).find("\tWarning\tFont missing\r\n"));
}

TEST_F(HistoryStoreTest, XmlExportEscapesAndDeclaresItsType) {
  GQXMTHistoryStore store;
  const std::string empty = mRoot->File("empty.xml");
  ExportHistory(store, GPathName(empty.c_str()), 0);
  const std::string emptyText = Read(empty);
  EXPECT_EQ(0, emptyText.find("<?xml version = \"1.0\" ?>\n<!DOCTYPE Files [\n <!ELEMENT Files (File*)>\n"));
  EXPECT_NE(std::string::npos, emptyText.find(
                                   " <!ATTLIST PreflightResult\n       criticalfailures CDATA #REQUIRED\n"));
  // The tail must be the first match and also end the file: it has 11 characters, so in a text of
  // 500 it must be found at 489.
  EXPECT_EQ(emptyText.size() - std::string("]><Files/>\n").size(), emptyText.find("]><Files/>\n")) << emptyText;

  store.Add(MakeEntry(1, "R&D.pdf"));
  ASSERT_TRUE(Settled(store));
  const std::string full = mRoot->File("full.xml");
  ExportHistory(store, GPathName(full.c_str()), 0);
  const std::string text = Read(full);
  // The XML format must escape the ampersand that the text formats write unchanged.
  EXPECT_NE(std::string::npos, text.find("<InputJobName>R&amp;D.pdf</InputJobName>")) << text;
  EXPECT_NE(std::string::npos, text.find("<ProcessingTime>PT0S</ProcessingTime>")) << text;
  EXPECT_NE(std::string::npos, text.find("<SpecialEvents/>")) << text;
}

}  // namespace
