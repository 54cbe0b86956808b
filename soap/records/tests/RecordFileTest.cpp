/*
 * Checks GQXCRecordFile against real files in the test's own folder. A record goes in as XML text
 * under a key of the group "XMLData", and WriteVersion adds the group "Main" and puts the file on
 * disk, so it is the last call of each writing block. The results are then read through a second
 * GQXCRecordFile, through a plain GPrefsFile or as raw bytes, which keeps the writer's own memory
 * out of the answer. The version numbers expected here are those the fixture installs before each
 * test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "base/prefs/GPrefsFile.h"
#include "common/job/GQXCJobInfo.h"
#include "soap/records/GQXCRecordFile.h"
#include "soap/records/tests/RecordsFixture.h"

namespace {

class RecordFileTest : public RecordsTest {
 protected:
  GPathName File() const { return Path("HFDefinition.txt"); }

  // The texts are chosen to be hard to carry: a two-byte UTF-8 letter in the name, and quotes plus
  // all three line ends (LF, CRLF and a lone CR) in the description. The tests compare against a
  // fresh Sample(), so it must give the same values on each call.
  static GQXCDataExtended Sample() {
    GQXCDataExtended d;
    d.SetName(U("Proofs \xC3\xBC"));
    d.SetDescription(GString("line one\nline \"two\"\r\nthree\rfour"));
    d.SetPdfProfile(GPathName("Mutators/Sheetfed.qpp"));
    d.AddActionList(GPathName("Mutators/a.cal"));
    d.SetBaseFolderPath(GPathName("/srv/hot"));
    d.SetSuccessOutputFolderPath(GPathName("/srv/hot/out"));
    d.SetActive(true);
    d.SetPriority(GQXCDataExtended::kPriorityHigh);
    return d;
  }
};

TEST_F(RecordFileTest, WrittenFileHoldsMainAndOneRecord) {
  {
    GQXCRecordFile file(File());
    // No file exists yet, and a version that cannot be read is reported as -1.
    EXPECT_EQ(-1, file.GetMajorVersion());
    file.WriteDataExtended(GBuffer("HotFolder"), Sample());
    EXPECT_FALSE(Exists("HFDefinition.txt")) << "nothing is saved before WriteVersion";
    file.WriteVersion();
  }
  std::string bytes = ReadFile("HFDefinition.txt");
  ASSERT_GE(bytes.size(), 2u);
  // FF FE is the byte order mark of little-endian UTF-16, so this pins the encoding on disk and
  // not just text that reads back.
  EXPECT_EQ("\xFF\xFE", bytes.substr(0, 2));

  // Opening the file with the plain prefs class checks the group and key layout independently of
  // the record reader, which could otherwise hide a change made on both sides.
  GPrefsFile prefs(File(), GEncoding::GetUnicode());
  GTable<GBuffer> groups;
  prefs.GetGroupNames(groups);
  ASSERT_EQ(2, groups.Count());
  GTable<GBuffer> main, xml;
  prefs.GetKeys(GBuffer("Main"), main);
  prefs.GetKeys(GBuffer("XMLData"), xml);
  EXPECT_EQ(4, main.Count());
  EXPECT_EQ(1, xml.Count());
  EXPECT_EQ("7", Utf8(prefs.GetValue(GBuffer("Main"), GBuffer("QuarrixServerMajorVersion"))));
  EXPECT_EQ("300", Utf8(prefs.GetValue(GBuffer("Main"), GBuffer("QuarrixServerMinorVersion"))));
  EXPECT_EQ("321", Utf8(prefs.GetValue(GBuffer("Main"), GBuffer("QuarrixServerBuildNumber"))));
  EXPECT_EQ("QuarrixServerMonitor", Utf8(prefs.GetValue(GBuffer("Main"), GBuffer("QuarrixSeverGeneratingProgram"))));
  // rfind with position 0 can match only at the start, so a result of 0 means the value begins
  // with the element and has no XML declaration before it.
  EXPECT_EQ(0u, Utf8(prefs.GetValue(GBuffer("XMLData"), GBuffer("HotFolder"))).rfind("<QXElement ", 0));

  GQXCRecordFile again(File());
  EXPECT_EQ(7, again.GetMajorVersion());
  EXPECT_EQ(300, again.GetMinorVersion());
  EXPECT_EQ(321, again.GetBuildNumber());
  EXPECT_EQ("QuarrixServerMonitor", Utf8(again.GetGeneratingProgram()));
  GQXCDataExtended read;
  ASSERT_TRUE(again.ReadDataExtended(GBuffer("HotFolder"), read));
  // Definitions are compared by their XML, so a difference in a member that does not travel would
  // not show here.
  EXPECT_EQ(XmlOf(Sample()), XmlOf(read));
}

TEST_F(RecordFileTest, JobRecordIsStoredAsTheSameTypedElement) {
  GQXCJobInfo job;
  job.SetHotFolderName(U("Proofs \xC3\xBC"));
  {
    GQXCRecordFile file(File());
    file.WriteJobInfo(GBuffer("Job"), job);
    file.WriteVersion();
  }
  GPrefsFile prefs(File(), GEncoding::GetUnicode());
  std::string xml = Utf8(prefs.GetValue(GBuffer("XMLData"), GBuffer("Job")));
  EXPECT_EQ(0u, xml.rfind("<QXElement ", 0)) << xml;
  // Cutting at the first '>' limits the search to the start tag; a type attribute on a nested
  // element cannot satisfy it.
  EXPECT_NE(std::string::npos, xml.substr(0, xml.find('>')).find("xsi:type=\"QXType\"")) << xml;
  EXPECT_NE(std::string::npos, xml.find("<mHotFolderName>Proofs \xC3\xBC</mHotFolderName>")) << xml;
  EXPECT_NE(std::string::npos, xml.find("<mProcessData>")) << xml;
}

// Covers a key that is absent, XML that breaks off and a complete element of another name. Each
// read must return false and leave the caller's definition as it was.
TEST_F(RecordFileTest, MissingOrBrokenRecordLeavesTheDefinitionAlone) {
  {
    GQXCRecordFile file(File());
    // SetValue stores the text directly, which gets XML into the file that the record writer would
    // not produce.
    file.SetValue(GBuffer("XMLData"), GBuffer("Broken"), GString("<QXElement><mName>half"));
    file.SetValue(GBuffer("XMLData"), GBuffer("Other"), GString("<Other/>"));
    file.WriteVersion();
  }
  GQXCRecordFile file(File());
  for (const char* key : {"HotFolder", "Broken", "Other"}) {
    // Starting from filled values makes a partial read visible: if "Broken" were copied before its
    // end was checked, the name would become "half".
    GQXCDataExtended d = Sample();
    EXPECT_FALSE(file.ReadDataExtended(GBuffer(key), d)) << key;
    EXPECT_EQ(XmlOf(Sample()), XmlOf(d)) << key;
  }
}

TEST_F(RecordFileTest, FileWithoutMainReadsMinusOne) {
  // A well-formed prefs file with an empty "XMLData" group, so the -1 values below come from the
  // absent "Main" and not from a file that fails to parse.
  WriteFile("HFDefinition.txt", "#BEGINPREFS\r\n\r\n\"XMLData\"\r\n#BEGINDICT\r\n#ENDDICT\r\n\r\n#ENDPREFS\r\n");
  GQXCRecordFile file(File());
  EXPECT_EQ(-1, file.GetMajorVersion());
  EXPECT_EQ(-1, file.GetMinorVersion());
  EXPECT_EQ(-1, file.GetBuildNumber());
  EXPECT_TRUE(file.GetGeneratingProgram().IsEmpty());
}

// A record file is replaced as a whole: a new file renamed over the old one, nothing left beside.
TEST_F(RecordFileTest, SavingReplacesTheFileWhole) {
  {
    GQXCRecordFile file(File());
    file.WriteDataExtended(GBuffer("HotFolder"), Sample());
    file.WriteVersion();
  }
  struct stat before {};
  ASSERT_EQ(0, stat(Native("HFDefinition.txt").c_str(), &before));
  {
    GQXCRecordFile file(File());
    GQXCDataExtended changed = Sample();
    changed.SetName(GString("Renamed"));
    file.WriteDataExtended(GBuffer("HotFolder"), changed);
    file.WriteVersion();
  }
  struct stat after {};
  ASSERT_EQ(0, stat(Native("HFDefinition.txt").c_str(), &after));
  // Rewriting in place would keep the inode number. A rename brings in a file created while the
  // old one still existed, so the two numbers must differ.
  EXPECT_NE(before.st_ino, after.st_ino);
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(mRoot)) {
    (void)entry;
    ++entries;
  }
  // A temporary file left behind after the rename would make this 2.
  EXPECT_EQ(1, entries);
  GQXCDataExtended read;
  ASSERT_TRUE(GQXCRecordFile(File()).ReadDataExtended(GBuffer("HotFolder"), read));
  EXPECT_EQ("Renamed", Utf8(read.GetName()));
}

TEST_F(RecordFileTest, WritingWithoutVersionOrOnARelativePathFails) {
  // The relative path is tried while the fixture's version record is still set, so the exception
  // can only be due to the path; the second case then uses a good path without a version.
  GQXCRecordFile relative(GPathName("HFDefinition.txt"));
  EXPECT_THROW(relative.WriteVersion(), GException);
  GVersionInfo::Set(nullptr);
  GQXCRecordFile file(File());
  EXPECT_THROW(file.WriteVersion(), GException);
  EXPECT_FALSE(Exists("HFDefinition.txt"));
}

}  // namespace
