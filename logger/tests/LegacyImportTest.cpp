/*
 * Feeds hand-written history files of the earlier text format to the import, once directly and
 * once through GQXLogToHistory, which runs it in the background. Both tests check the entries
 * gained and that the source files end up under "-converted" names.
 */
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "LoggerTestSupport.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "logger/GQXLogLegacyCode.h"
#include "logger/GQXLogToHistory.h"

namespace {

// Length first, then the text: "Title" becomes "5 Title ", and an empty text is a 0 followed by
// two spaces.
std::string Text(const std::string& s) { return std::to_string(s.size()) + " " + s + " "; }

// One history record of the earlier format.
std::string Record(const std::string& name, int minute) {
  const std::string date = "2009-3-5 14:" + std::to_string(minute) + ":9 ";
  // Lists start with their count: "2 7 3 " is two IDs, and the 1 before "D 40700000" announces one
  // pair, whose second message carries one four-character string.
  return date + Text(name) + Text(name + ".out") + Text("Hot") + Text("") + date + date + "12 " +
         "D 40720600 0 " + "1 D 40700000 0 D 40700001 1 S 4 it's " + "2 7 3 " +
         "2 D 10002000 0 D 10002001 0 D 10001001 0 D 10001002 0 " + "0 0 1 1 0 4 " + Text("Title") + Text("") +
         Text("") + Text("") + Text("Creator") + Text("Producer") + "1 4\r\n";
}

class LegacyImportTest : public LoggerTest {
 protected:
  std::string History(const std::string& leaf) { return "logs/" + leaf; }
};

TEST_F(LegacyImportTest, RecordsAreReadTokenByTokenPastWhatDoesNotRead) {
  WriteFile("logs/history.log.0", Record("a", 1));
  WriteFile("logs/history.log.1", Record("b", 2));
  // The 30 characters kept of "d" end right after the 3 that announces "Hot", so that record is
  // incomplete and must not count.
  WriteFile("logs/history.log", "junk 12x " + Record("c", 3) + Record("d", 4).substr(0, 30));
  WriteFile("logs/history.log-converted", "an older import");
  GQXLogLegacyCode::HistoryLog import(GPathName(LogFolder().c_str()), nullptr);
  import.Run();
  ASSERT_EQ(3, import.GetEntries().Count());
  // The numbered files are read before history.log, which puts "c" last.
  const GQXCLogHistory& c = import.GetEntries()[2];
  EXPECT_EQ("c", Utf8(c.mInputFileName));
  EXPECT_EQ("", Utf8(c.mInputSubFolder));
  EXPECT_EQ(1, c.mSpecialEvents.Count());
  EXPECT_EQ(2, c.mErrorAndWarningsID.Count());
  EXPECT_EQ(2, c.mErrorsAndWarnings.Count());
  EXPECT_EQ(4, c.mNrPages);
  EXPECT_EQ("Producer", Utf8(c.mProducer));
  EXPECT_EQ(4, c.mMinorPDFVersion);
  for (const char* leaf : {"history.log.0-converted", "history.log.1-converted", "history.log-converted1"})
    EXPECT_TRUE(std::filesystem::exists(LogFolder() + "/" + leaf)) << leaf;
  EXPECT_FALSE(std::filesystem::exists(LogFolder() + "/history.log"));
}

TEST_F(LegacyImportTest, TheHistoryImportsTheFolderOnceWithoutDuplicates) {
  WriteFile("logs/history.log", Record("a", 1) + Record("a", 1) + Record("b", 2));
  // Set before the history is constructed, because the constructor already starts the import from
  // this folder.
  GPrefs::SetString(GPrefs::kSystemLevel, GBuffer("HistoryPrefs"), GBuffer("LogFolder"), GString(LogFolder().c_str()));
  GQXLogToHistory history;
  ASSERT_NE(nullptr, history.GetImport());
  // Waits at most about 5 s, 500 rounds of 10 ms; the entries are counted only after the import
  // has finished.
  for (int i = 0; i < 500 && !history.GetImport()->IsFinished(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(history.GetImport()->IsFinished());
  EXPECT_EQ(2, history.CountEntries());
  EXPECT_TRUE(std::filesystem::exists(LogFolder() + "/history.log-converted"));
}

}  // namespace
