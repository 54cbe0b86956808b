// The clean-data files: their exact layout, reading them back, and the files that stop the start.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "CleanerTestSupport.h"
#include "base/string/GString.h"
#include "cleaner/GQXCLCleanData.h"
#include "cleaner/GQXCLCleanDataDict.h"
#include "cleaner/GQXCLCleaner.h"
#include "cleaner/GQXCLFileEntry.h"
#include "common/message/GQXCDataString.h"

namespace {

// Adds access to the clean-data folder to the shared fixture, so that the tests can compare the
// files on disk with what the cleaner holds in memory.
class CleanDataTest : public CleanerTest {
 protected:
  std::string CleanData(const std::string& name) const {
    return Utf8(GQXCLCleanDataDict::GetCleanDataFolder().GetInternalString()) + "/" + name;
  }
  // The extension tells a data file from the dictionary file beside it. With no data file the
  // result is empty, which then fails the name check of the test.
  std::string DataFileName() const {
    for (const std::string& name : CleanDataEntries()) {
      if (name.find(".cvncld_") != std::string::npos) return name;
    }
    return std::string();
  }
};

// The base library's escaping of quoted tokens, for the texts of these tests.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Puts a backslash before each quote and backslash, so a"b\c becomes a\"b\\c.
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

// The message a load raised, as "id|path"; empty when it raised none.
template <class F>
std::string RaisedMessage(F call) {
  // Only a GQXCDataString is turned into text; an exception of another type passes through and
  // fails the test.
  try {
    call();
  } catch (const GQXCDataString& message) {
    return qxctest::Describe(message);
  }
  return std::string();
}

TEST_F(CleanDataTest, RecordingOneFileWritesBothFilesInTheirLayoutAndANewCleanerReadsThemBack) {
  // The name holds quotes and a backslash, the two characters that the quoted tokens of the files
  // have to escape.
  MakeFileOfSize("out/job \"1\"\\a.pdf", 1234);
  const GPathName folder = At("out");
  const GPathName file = At("out/job \"1\"\\a.pdf");
  {
    // The inner scope ends this cleaner before its files are examined and before a second cleaner
    // loads them.
    GQXCLCleaner cleaner;
    cleaner.AddCleanHotFolderData(Processed(folder, "job \"1\"\\a.pdf"));
  }

  const std::string dataName = DataFileName();
  EXPECT_TRUE(std::regex_match(dataName, std::regex("[0-9]{12}_[0-9]{10}\\.cvncld_4"))) << dataName;
  EXPECT_EQ((std::vector<std::string>{dataName, "CleanDataDict_4.txt"}), CleanDataEntries());

  const std::string folderText = Utf8(folder.GetInternalString());
  EXPECT_EQ("#BEGINVERSION\r\n1\r\n#ENDVERSION\r\n\r\n#BEGINDICT\r\n\"" + folderText + "\" \"" + dataName +
                "\"\r\n#ENDDICT\r\n\r\n",
            DecodeCleanDataFile(CleanData("CleanDataDict_4.txt")));
  // The recording time differs from run to run, so it is replaced by a fixed word before the exact
  // comparison; the date itself is checked further down.
  const std::string data =
      std::regex_replace(DecodeCleanDataFile(CleanData(dataName)), std::regex("D:[0-9]{14}Z"), "D:DATE");
  // The lines before the dictionary hold the kind 4 and the total size 1234. The entry text is
  // itself made of quoted tokens, so its quotes are escaped once more when it is stored as one
  // value.
  EXPECT_EQ("#BEGINVERSION\r\n1\r\n#ENDVERSION\r\n\r\n\"4\"\r\n\"1234\"\r\n#BEGINDICT\r\n\"" +
                Escaped(Utf8(file.GetInternalString())) +
                "\" \"\\\"4\\\" \\\"D:DATE\\\" \\\"1234\\\"\"\r\n#ENDDICT\r\n\r\n",
            data);

  GQXCLCleaner reloaded;
  GQXCLCleanData* record = reloaded.GetDictionary(4).Find(folder);
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(1234, record->GetTotalSize());
  EXPECT_EQ(4, record->GetFileType());
  const GQXCLFileEntry* entry = record->FindEntry(file);
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(1234, entry->GetSize());
  EXPECT_EQ(4, entry->GetKind());
  // The date read back has to be close to the present, which a missing or misread date would not
  // show in the size and kind checks above.
  EXPECT_LT(GQXCLFileEntry::Now().SecondsBetween(entry->GetDate()), 60.0);
  // Loading alone must not mark the record as changed.
  EXPECT_FALSE(record->IsDirty());
}

TEST_F(CleanDataTest, RecordsBornTheSameMinuteGetFilesOfTheirOwn) {
  GQXCLCleanData first(4);
  GQXCLCleanData second(4);
  // Both records have the same kind and are made one after the other, so a name built from kind
  // and minute alone would be the same for both.
  EXPECT_NE(first.GetFlushLocation(), second.GetFlushLocation());
  EXPECT_TRUE(first.IsDirty());
  // Both files are already there while the two records are alive and unsaved, so a name is taken
  // as soon as its record is built.
  EXPECT_EQ(2u, CleanDataEntries().size());
}

TEST_F(CleanDataTest, FilesThatAreNotCleanDataFilesStopTheLoadWithTheirMessage) {
  const struct {
    const char* text;
    int message;
  } rows[] = {
      {"#BEGINDICT\r\n", 40800000},
      {"#BEGINVERSION\r\n2\r\n#ENDVERSION\r\n", 40800002},
      {"#BEGINVERSION\r\n1\r\n", 40800001},
  };
  for (const auto& row : rows) {
    // As the dictionary file itself...
    WriteCleanDataFile(CleanData("CleanDataDict_1.txt"), row.text);
    const std::string dictionary = Utf8(GQXCLCleanDataDict::GetDictionaryPath(1).GetInternalString());
    // Three defects are told apart: no version block gives 40800000, version 2 gives 40800002 and
    // a block that is not closed gives 40800001. The exception leaves the cleaner's constructor
    // and names the file.
    EXPECT_EQ(std::to_string(row.message) + "|" + dictionary, RaisedMessage([] { GQXCLCleaner cleaner; })) << row.text;
    // ...and as a data file it lists.
    GQXCLCleanData record;
    // The record loads the same broken file directly, so the message has to name the same path.
    const GPathName dataFile = GQXCLCleanDataDict::GetDictionaryPath(1);
    EXPECT_EQ(std::to_string(row.message) + "|" + dictionary, RaisedMessage([&] { record.Load(dataFile); }));
  }
}

TEST_F(CleanDataTest, AListedNameOutsideTheCleanDataFolderIsDroppedNeverRewritten) {
  WriteFile("outside.txt", "keep me");
  // The leading steps climb out of the clean-data folder, so following this name would lead away
  // from the files the cleaner keeps there.
  const std::string leaf = "../../../../../../outside.txt";
  std::string text = "#BEGINVERSION\r\n1\r\n#ENDVERSION\r\n\r\n#BEGINDICT\r\n\"/out\" \"" + leaf +
                     "\"\r\n\"/gone\" \"200001010000_0000000001.cvncld_1\"\r\n#ENDDICT\r\n";
  WriteCleanDataFile(CleanData("CleanDataDict_1.txt"), text);
  {
    GQXCLCleaner cleaner;
    // Neither listing survives: the first name leaves the folder, and the second has the right
    // form but no file behind it.
    EXPECT_EQ(0, cleaner.GetDictionary(1).GetFolders().Count());
    // The dropped listings mark the dictionary as changed. It is still unsaved at this point, so
    // the empty file compared below is written when the cleaner is destroyed at the end of the
    // scope.
    EXPECT_TRUE(cleaner.GetDictionary(1).IsDirty());
  }
  EXPECT_EQ("keep me", ReadFile("outside.txt"));
  EXPECT_EQ("#BEGINVERSION\r\n1\r\n#ENDVERSION\r\n\r\n#BEGINDICT\r\n#ENDDICT\r\n\r\n",
            DecodeCleanDataFile(CleanData("CleanDataDict_1.txt")));
}

// The rows go through the outcomes of Parse: 5368709120 needs more than 32 bits and is kept whole,
// -7 keeps its kind but counts as size 0, kind 3 is refused so that its size 100 is not taken, and
// a text without quotes gives no tokens.
TEST(FileEntryTest, EntryTextsParseByTheirKind) {
  const struct {
    const char* text;
    int kind;
    long long size;
  } rows[] = {
      {"\"4\" \"D:20091231153000Z\" \"5368709120\"", 4, 5368709120LL},
      {"\"8\" \"D:20091231153000Z\" \"-7\"", 8, 0},
      {"\"3\" \"D:20091231153000Z\" \"100\"", 0, 0},
      {"garbage", 0, 0},
  };
  for (const auto& row : rows) {
    GQXCLFileEntry entry;
    entry.Parse(GString(row.text));
    EXPECT_EQ(row.kind, entry.GetKind()) << row.text;
    EXPECT_EQ(row.size, entry.GetSize()) << row.text;
  }
  GQXCLFileEntry parsed;
  parsed.Parse(GString("\"4\" \"D:20091231153000Z\" \"12\""));
  EXPECT_EQ(2009, parsed.GetDate().GetYear());
  EXPECT_EQ(15, parsed.GetDate().GetHour());
  // Formatting the parsed entry must give back the very text it came from, including the Z of the
  // date.
  EXPECT_EQ(GString("\"4\" \"D:20091231153000Z\" \"12\""), parsed.Format());
}

}  // namespace
