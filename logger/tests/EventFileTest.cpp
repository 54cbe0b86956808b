/*
 * Exercises GQXLogToFile on real files in the fixture's log folder, with event dates given
 * outright or taken from the test clock. Ready supplies a configured logger and Event a message
 * whose text decides whether two events are equal. Several tests then build a second GQXLogToFile
 * without calling ChangeFolder: it takes the folder from the preferences and loads the files,
 * which proves that the events reached the disk and not just memory.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "LoggerTestSupport.h"
#include "base/container/GTable.h"
#include "base/string/GBuffer.h"
#include "base/prefs/GPrefs.h"
#include "logger/GQXLogDatabase.h"
#include "logger/GQXLogToFile.h"
#include "testing/DiskRoom.h"

namespace {

// Events that differ only in what are different messages, which lets tests log several at one
// clock time without their being taken for repetitions.
GQXCLogMessage Event(const GDateTime& date, int id = 40700035, const char* what = "disk full") {
  GQXCDataString message(id);
  message.AddString(GString(what));
  message.AddString(GString("Engine"));
  return GQXCLogMessage(date, message);
}

class EventFileTest : public LoggerTest {
 protected:
  std::unique_ptr<GQXLogToFile> Ready(int64_t maxSize = GQXLogToFile::kDefaultMaxSize) {
    // Both settings are needed before the logger accepts events, so a test can log as soon as this
    // returns.
    std::unique_ptr<GQXLogToFile> file(new GQXLogToFile(maxSize));
    file->ChangeCleaningParameters(30);
    file->ChangeFolder(GPathName(LogFolder().c_str()));
    return file;
  }
  std::vector<std::string> EventFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(LogFolder())) {
      const std::string name = entry.path().filename().string();
      // The prefix also matches rolled-over files such as error.log.0. Sorting is needed because
      // directory iteration has no defined order.
      if (name.rfind("error.log", 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(EventFileTest, ARepetitionWithinSixtySecondsIsOneRecord) {
  struct Case {
    int secondEventAt;
    size_t records;
  };
  // The limit is exclusive: 59 seconds after the first event is still a repetition, 60 seconds is
  // a new record.
  for (const Case& c : {Case{59, 1u}, Case{60, 2u}}) {
    SCOPED_TRACE(c.secondEventAt);
    // Without this the second case would load the first case's record, and its own first event
    // would be refused as a repetition.
    std::filesystem::remove_all(LogFolder());
    auto file = Ready();
    const GDateTime first(1, 3, 2024, 10, 0, 0, true);
    EXPECT_TRUE(file->Log(Event(first)));
    EXPECT_EQ(c.records == 2u, file->Log(Event(GDateTime(1, 3, 2024, 10, 0, c.secondEventAt, true))));
    EXPECT_EQ(c.records, static_cast<size_t>(file->GetEvents().Count()));
    const std::string text = ReadFile("logs/error.log");
    // Each record ends in one carriage return, so counting them counts the records on disk.
    EXPECT_EQ(c.records, static_cast<size_t>(std::count(text.begin(), text.end(), '\r')));
  }
}

TEST_F(EventFileTest, RecordsAreWrittenByteForByteAndReadBack) {
  auto file = Ready();
  file->Log(Event(GDateTime(5, 3, 2024, 14, 7, 9, true)));
  const std::string english = "Exception: disk full, caught at Engine";
  // Each string is preceded by its length: 9 for "disk full", 6 for "Engine". The English text
  // after the tab carries its length too, here 38.
  const std::string expected = "2024-03-05 14:07:09 D 40700035 2 S 9 disk full S 6 Engine \t" +
                               std::to_string(english.size()) + "\t" + english + "\r";
  EXPECT_EQ(expected, ReadFile("logs/error.log"));

  // Garbage before a record is passed over token by token.
  WriteFile("logs/error.log", "x y 12 " + expected + expected);
  GQXLogToFile again(GQXLogToFile::kDefaultMaxSize);
  ASSERT_EQ(1, again.GetEvents().Count());  // the second is a repetition
  // Only the message is compared, so the date given to Event here does not matter.
  EXPECT_TRUE(again.GetEvents()[0].mMessage.Equals(Event(mClock.Now()).mMessage));
}

TEST_F(EventFileTest, TheRecordThatCrossesTheLimitEndsTheFile) {
  // "disk 0" is as long as the names logged below, so this size holds for each of their records.
  const size_t record = GQXLogToFile::FormatRecord(Event(mClock.Now(), 40700035, "disk 0")).Length();
  // Two records exactly fill the limit without crossing it; the third crosses it and still goes
  // into the same file, which is then set aside.
  auto file = Ready(static_cast<int64_t>(2 * record));
  const char* names[] = {"disk 1", "disk 2", "disk 3", "disk 4"};
  for (const char* name : names) file->Log(Event(mClock.Now(), 40700035, name));
  // Three records cross two record sizes: error.log.0 holds them, error.log the fourth.
  EXPECT_EQ((std::vector<std::string>{"error.log", "error.log.0"}), EventFiles());
  EXPECT_EQ(3 * record, ReadFile("logs/error.log.0").size());
  EXPECT_EQ(record, ReadFile("logs/error.log").size());

  GQXLogToFile again(static_cast<int64_t>(2 * record));
  // Loading covers both files: three events from error.log.0 and one from error.log.
  EXPECT_EQ(4, again.GetEvents().Count());
}

TEST_F(EventFileTest, AfterTwoDaysTheFilesAreRewrittenWithoutOldEvents) {
  auto file = Ready();
  file->ChangeCleaningParameters(1);  // kept from the start: older events leave at the rewrite
  file->Log(Event(mClock.Now(), 40700001));
  // At 47 hours the rewrite is not yet due, so the first event stays although it is past the age
  // limit. One hour more makes 48: the rewrite drops it and keeps the second event, which is then
  // an hour old.
  mClock.Advance(47 * 3600);
  file->Log(Event(mClock.Now(), 40700002));
  EXPECT_EQ(2, file->GetEvents().Count());
  mClock.Advance(3600);
  file->Log(Event(mClock.Now(), 40700003));
  ASSERT_EQ(2, file->GetEvents().Count());
  EXPECT_EQ(40700002, file->GetEvents()[0].mMessage.GetStringID());
  // Loading again shows that the old event has left the file as well as the list in memory.
  GQXLogToFile again(GQXLogToFile::kDefaultMaxSize);
  EXPECT_EQ(2, again.GetEvents().Count());
}

TEST_F(EventFileTest, EventsBeforeTheSettingsWaitForThem) {
  GQXLogToFile file(GQXLogToFile::kDefaultMaxSize);
  // False here means not taken yet, not lost: the event appears once the second of the two
  // settings arrives.
  EXPECT_FALSE(file.Log(Event(mClock.Now())));
  file.ChangeCleaningParameters(30);
  EXPECT_EQ(0, file.GetEvents().Count());
  file.ChangeFolder(GPathName(LogFolder().c_str()));
  EXPECT_EQ(1, file.GetEvents().Count());
  EXPECT_EQ((std::vector<std::string>{"error.log"}), EventFiles());
}

TEST_F(EventFileTest, EventsSinceADateAreTheNewestOnes) {
  auto file = Ready();
  for (int hour : {10, 11, 12}) file->Log(Event(GDateTime(1, 3, 2024, hour, 0, 0, true), 40700000 + hour));
  // The result is an index, and an event exactly at the date counts: 11:00:00 gives 1. A date
  // after the last event gives 3, the number of events.
  EXPECT_EQ(1, file->FirstEventSince(GDateTime(1, 3, 2024, 11, 0, 0, true)));
  EXPECT_EQ(3, file->FirstEventSince(GDateTime(1, 3, 2024, 12, 0, 1, true)));
  EXPECT_EQ(0, file->FirstEventSince(GDateTime(1, 1, 2000, 0, 0, 0, true)));
  EXPECT_TRUE(file->GetLastEventDate() == GDateTime(1, 3, 2024, 12, 0, 0, true));
  GPrefs::Shutdown();  // a logger that knows no folder yet has no events
  // Opening the preferences under another name leaves the new logger without a stored folder, so
  // it reports its fixed start date.
  GPrefs::Initialize(GString("Quarrix Server/QuarrixServerLogger8b"), GPrefs::kSystemFlag);
  GQXLogToFile empty(GQXLogToFile::kDefaultMaxSize);
  EXPECT_EQ("1979-12-31 12:00:00", Utf8(GQXLogDatabase::FormatHistoryDate(empty.GetLastEventDate())));
}

TEST_F(EventFileTest, ARecordTheDiskHasNoRoomForIsNeverTornAndIsWrittenOnceThereIsRoom) {
  auto file = Ready();
  file->Log(Event(mClock.Now(), 40700035, "first"));
  const std::string first = ReadFile("logs/error.log");
  const size_t record = GQXLogToFile::FormatRecord(Event(mClock.Now(), 40700035, "second")).Length();
  {
    // Leaves room for the first record and half of the second, so a plain write would stop in the
    // middle of a record.
    DiskRoom room(first.size() + record / 2);
    // True although nothing reaches the disk: the event is accepted in memory and counted as
    // unwritten.
    EXPECT_TRUE(file->Log(Event(mClock.Now(), 40700035, "second")));
    EXPECT_TRUE(file->Log(Event(mClock.Now(), 40700035, "third")));
    EXPECT_EQ(first, ReadFile("logs/error.log"));
    EXPECT_EQ(2, file->GetUnwrittenCount());
    EXPECT_EQ(3, file->GetEvents().Count());
  }
  // With the limit gone, the next event also brings out the two waiting records, ahead of its own,
  // so the file keeps the order of logging.
  file->Log(Event(mClock.Now(), 40700035, "fourth"));
  EXPECT_EQ(0, file->GetUnwrittenCount());
  GQXLogToFile again(GQXLogToFile::kDefaultMaxSize);
  ASSERT_EQ(4, again.GetEvents().Count());
  const char* order[] = {"first", "second", "third", "fourth"};
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(again.GetEvents()[i].mMessage.Equals(Event(mClock.Now(), 40700035, order[i]).mMessage)) << i;
}

}  // namespace
