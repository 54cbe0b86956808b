/*
 * Exercises the debug stream from its switches to its output. Switches choose the sinks, the level
 * and the dump file, lines are ended with std::endl, and the result is read back from a file or
 * from the captured standard streams. Most tests build a stream of their own; the one for the
 * assert report goes through the shared instance and switches its file sink off again. Tests of
 * the default dump file point XDG_RUNTIME_DIR at a temporary folder first.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "base/container/GTable.h"
#include "base/debug/GLogSettings.h"
#include "base/debug/GQXCDebugAssertReporter.h"
#include "base/debug/GQXCDebugLevelScope.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "testing/PrefsTestFolder.h"

namespace {
// Clears the table first, so that one table can serve several cases in turn. The pointer returned
// is the table passed in, which still belongs to the caller.
GTable<GString>* Args(GTable<GString>& table, std::initializer_list<const char*> args) {
  table.RemoveAll();
  for (const char* a : args) table.Append(GString::FromUTF8(a));
  return &table;
}

// Serves as the option predicate: it tells ParseSwitch which argument is an option of the program
// and so cannot be a value.
bool IsDashW(const GString& argument) { return GStringEqual(argument, GString("-w")); }

// A stream whose dump file is a file of the test's own folder.
struct FileStream {
  PrefsTestFolder folder;
  GQXCDebugStream stream;
  // Needs the folder to be constructed already, which the order of declaration ensures.
  // Destruction runs the other way round, so the stream goes before its folder.
  std::string file = folder.File("dump.log");
  FileStream() {
    stream.SetSinkFile(true);
    stream.SetFilePath(GPathName(file.c_str()));
  }
  std::string Text() const { return PrefsTestFolder::Read(file); }
};
}  // namespace

// The values 9 and -1 are consumed but give level 3, so "-dl 9" on a stream at 5 ends at 3 with
// the index moved by 2. Without a value, or with "-w" next, the level stays at 5 and the index
// moves by 1.
TEST(DebugSwitchTest, LevelValuesOutOfRangeGiveTheNormalLevel) {
  struct Case {
    std::vector<const char*> args;
    int before;
    int level;
    int advance;
  } cases[] = {
      {{"-dl", "9"}, 5, 3, 2},  {{"-dl", "-1"}, 5, 3, 2}, {{"-dl", "6"}, 3, 6, 2},
      {{"-dl", "0"}, 3, 0, 2},  {{"-dl"}, 5, 5, 1},       {{"-dl", "-w"}, 5, 5, 1},
  };
  for (const Case& c : cases) {
    GQXCDebugStream stream;
    stream.SetConfiguredLevel(c.before);
    GTable<GString> args;
    for (const char* a : c.args) args.Append(GString(a));
    int index = 0;
    bool freeConsole = true;
    EXPECT_TRUE(stream.ParseSwitch(args, &IsDashW, index, freeConsole)) << c.args[0];
    EXPECT_EQ(c.level, stream.GetConfiguredLevel()) << c.args.size();
    EXPECT_EQ(c.advance, index);
    // The level switch has no say over the console, so the flag must come back as it went in.
    EXPECT_TRUE(freeConsole);
  }
}

TEST(DebugSwitchTest, SwitchesSetSinksFlagsAndConsole) {
  struct Case {
    const char* arg;
    int sinks;
    bool keepsConsole;
  } cases[] = {
      {"-c", 0, true},          {"-da", 0, false},  {"-dc", GQXCDebugStream::kSinkConsole, true},
      {"-dd", GQXCDebugStream::kSinkDebugger, false}, {"-de", GQXCDebugStream::kSinkExtra, false},
      {"-ds", GQXCDebugStream::kSinkStdout, true},    {"-dsoap", GQXCDebugStream::kSinkSoap, false},
      {"-dui", 0, false},
  };
  for (const Case& c : cases) {
    GQXCDebugStream stream;
    GTable<GString> args;
    Args(args, {"prog", c.arg, "next"});
    // Starts behind the program name; each switch here takes no value, so the index must stop at
    // 2, on "next".
    int index = 1;
    // Starts true, and a switch that needs the console clears it: "-c", "-dc" and "-ds" in this
    // table.
    bool freeConsole = true;
    EXPECT_TRUE(stream.ParseSwitch(args, nullptr, index, freeConsole)) << c.arg;
    EXPECT_EQ(2, index) << c.arg;
    EXPECT_EQ(c.sinks, stream.GetSinks()) << c.arg;
    EXPECT_EQ(c.keepsConsole, !freeConsole) << c.arg;
    // Checked for each row, so that a different switch turning the UI flag on would fail here too.
    EXPECT_EQ(std::string(c.arg) == "-dui", stream.IsUIDebug());
  }
}

// Switches match exactly and by case: "-DL" is not "-dl", and the value glued on in "-dl6" is not
// split off. A refused argument must leave the index alone, so that the caller can still read it.
TEST(DebugSwitchTest, OtherArgumentsAreLeftAlone) {
  GQXCDebugStream stream;
  GTable<GString> args;
  for (const char* other : {"-h", "-DL", "-dl6", "file.pdf", "-d"}) {
    Args(args, {other, "3"});
    int index = 0;
    bool freeConsole = true;
    EXPECT_FALSE(GQXCDebugStream::IsDebugSwitch(args[0])) << other;
    EXPECT_FALSE(stream.ParseSwitch(args, nullptr, index, freeConsole)) << other;
    EXPECT_EQ(0, index);
  }
  // The table holds two arguments, so index 2 is one past the end and must be refused rather than
  // read.
  int index = 2;
  bool freeConsole = true;
  EXPECT_FALSE(stream.ParseSwitch(args, nullptr, index, freeConsole));
  // The same stream has been offered all the arguments above, and none of them may have switched a
  // sink on.
  EXPECT_EQ(0, stream.GetSinks());
}

TEST(DebugSwitchTest, WaitTakesItsSecondsAsAValue) {
  GQXCDebugStream stream;
  GTable<GString> args;
  // The monitor passes no option predicate: a file name after "-dw" is taken for the seconds (0).
  Args(args, {"-dw", "report.pdf", "-dl", "4"});
  // One index runs through both calls: the first takes "-dw" and its value and stops at 2, the
  // second takes "-dl 4" and stops at 4.
  int index = 0;
  bool freeConsole = true;
  EXPECT_TRUE(stream.ParseSwitch(args, nullptr, index, freeConsole));
  EXPECT_EQ(2, index);
  EXPECT_TRUE(stream.ParseSwitch(args, nullptr, index, freeConsole));
  EXPECT_EQ(4, index);
  EXPECT_EQ(4, stream.GetConfiguredLevel());
}

// Sets XDG_RUNTIME_DIR for the scope and puts back what was there.
class RuntimeFolderScope {
 public:
  explicit RuntimeFolderScope(const std::string& folder) {
    // The value is copied because the pointer from getenv may not survive the setenv below. mHad
    // tells an unset variable from an empty one, so that the destructor can restore either.
    const char* saved = getenv("XDG_RUNTIME_DIR");
    mHad = saved != nullptr;
    if (mHad) mSaved = saved;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  }
  ~RuntimeFolderScope() {
    if (mHad) {
      setenv("XDG_RUNTIME_DIR", mSaved.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }

 private:
  bool mHad;
  std::string mSaved;
};

// A stream with "-df" and no path.
void SwitchOnTheDefaultDumpFile(GQXCDebugStream& stream) {
  // Callers create their RuntimeFolderScope before this, so that the default path is looked up in
  // the test's folder and not in the user's real one.
  GTable<GString> args;
  Args(args, {"-df"});
  int index = 0;
  bool freeConsole = true;
  // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
  ASSERT_TRUE(stream.ParseSwitch(args, nullptr, index, freeConsole));
  EXPECT_EQ(1, index);
}

TEST(DebugSwitchTest, DumpFileWithoutPathLandsInTheUsersPrivateDebugFolder) {
  PrefsTestFolder run;
  RuntimeFolderScope scope(run.Path());
  GQXCDebugStream stream;
  SwitchOnTheDefaultDumpFile(stream);
  const std::string file = run.File("quarrix-debug/Dump/QXDumpfile.log");
  EXPECT_EQ(file, stream.GetFilePath().GetPathString().ToUTF8().CStr());
  stream << "first line " << 42 << std::endl;
  EXPECT_EQ("first line 42\n", PrefsTestFolder::Read(file));
  struct stat status {};
  ASSERT_EQ(0, stat(run.File("quarrix-debug").c_str(), &status));
  // The mask drops the file type bits of st_mode. What is left is compared exactly, so a single
  // group or world permission fails the test, for the folder as for the file below.
  EXPECT_EQ(0700u, status.st_mode & 0777u);
  ASSERT_EQ(0, stat(file.c_str(), &status));
  EXPECT_EQ(0600u, status.st_mode & 0777u);
}

TEST(DebugSwitchTest, ADebugFolderThatIsALinkGetsNoDumpFile) {
  PrefsTestFolder run;
  PrefsTestFolder elsewhere;
  // The target gets the mode that a private debug folder has, so that the link is the only reason
  // left to refuse it.
  ASSERT_EQ(0, chmod(elsewhere.Path().c_str(), 0700));
  ASSERT_EQ(0, symlink(elsewhere.Path().c_str(), run.File("quarrix-debug").c_str()));
  RuntimeFolderScope scope(run.Path());
  GQXCDebugStream stream;
  SwitchOnTheDefaultDumpFile(stream);
  // The switch itself is accepted; it is the path that stays empty, and AppendToFile turns an
  // empty path away before it opens anything.
  EXPECT_TRUE(stream.GetFilePath().IsEmpty());
  stream << "a line" << std::endl;
  // access has to fail here: not even the Dump folder may appear behind the link.
  EXPECT_NE(0, access(elsewhere.File("Dump").c_str(), F_OK));
}

TEST(DebugStreamTest, TheDumpFileIsNeverWrittenThroughALinkOrIntoAPipe) {
  PrefsTestFolder folder;
  PrefsTestFolder elsewhere;
  PrefsTestFolder::Write(elsewhere.File("victim"), "keep");
  ASSERT_EQ(0, symlink(elsewhere.File("victim").c_str(), folder.File("link.log").c_str()));
  ASSERT_EQ(0, mkfifo(folder.File("pipe.log").c_str(), 0666));
  // A reader on the pipe, so that a writer would get through rather than wait.
  const int reader = open(folder.File("pipe.log").c_str(), O_RDONLY | O_NONBLOCK);
  // The reader must be open before the stream writes, because a non-blocking open for writing
  // fails on a pipe that has no reader, and the test would then pass for the wrong reason.
  ASSERT_LE(0, reader);
  for (const char* name : {"link.log", "pipe.log"}) {
    GQXCDebugStream stream;
    stream.SetSinkFile(true);
    stream.SetFilePath(folder.PathName(name));
    stream << "planted" << std::endl;
  }
  EXPECT_EQ("keep", PrefsTestFolder::Read(elsewhere.File("victim")));
  char byte;
  // A pipe without a writer reads as 0, the end of the file. A result of 1 would mean that a byte
  // of the line had got through.
  EXPECT_GE(0, read(reader, &byte, 1));
  close(reader);
}

TEST(DebugSwitchTest, DumpFileTakesAPathValue) {
  PrefsTestFolder folder;
  std::string file = folder.File("my.log");
  GQXCDebugStream stream;
  GTable<GString> args;
  Args(args, {"-df", file.c_str(), "-w"});
  int index = 0;
  bool freeConsole = true;
  ASSERT_TRUE(stream.ParseSwitch(args, &IsDashW, index, freeConsole));
  // Index 2 stands at "-w": the switch and its path are consumed, and the next option is left for
  // the caller.
  EXPECT_EQ(2, index);
  stream << "a" << std::endl << "b" << std::endl;
  EXPECT_EQ("a\nb\n", PrefsTestFolder::Read(file));
  // The option after "-df" is not taken as its path.
  RuntimeFolderScope scope(folder.Path());
  GQXCDebugStream other;
  Args(args, {"-df", "-w"});
  index = 0;
  ASSERT_TRUE(other.ParseSwitch(args, &IsDashW, index, freeConsole));
  EXPECT_EQ(1, index);
  EXPECT_EQ("QXDumpfile.log", std::string(other.GetFilePath().GetLeafName().ToUTF8().CStr()));
}

TEST(DebugSwitchTest, UsageListsNineLinesAfterTheIndent) {
  std::string usage = GQXCDebugStream::GetOptionsUsage("\t").CStr();
  int lines = 0;
  for (char c : usage) lines += c == '\n';
  EXPECT_EQ(9, lines);
  // A find result of 0 ties this text to the very start of the usage, as the size check below ties
  // the last line to its end.
  EXPECT_EQ(0u, usage.find("\t-c :show console (Windows only).\n\t-dc: Log to the console.\n"));
  EXPECT_NE(std::string::npos, usage.find("\t path : Optional. The location of the output file, cross platform "
                                          "description.\n"));
  std::string last = "\t-dsoap: Log the soap communication.\n";
  EXPECT_EQ(usage.size() - last.size(), usage.find(last));
  // ParseSwitch accepts "-dui", but the usage text does not mention it.
  EXPECT_EQ(std::string::npos, usage.find("-dui"));
}

// A line passes if its level is not above the configured one, which is 3 on a new stream: 5 is
// dropped and 0 passes. A level from SetLineLevel lasts for one line only.
TEST(DebugStreamLevelTest, LinesPassUpToTheConfiguredLevel) {
  FileStream f;
  GQXCDebugStream& s = f.stream;
  EXPECT_TRUE(s.IsActive());
  s << "normal" << std::endl;
  s.SetLineLevel(5);
  EXPECT_FALSE(s.IsActive());
  s << "detail" << std::endl;
  // The line end returned to the level before the detailed line.
  EXPECT_EQ(3, s.GetMessageLevel());
  s << "normal again" << std::endl;
  s.SetLineLevel(0);
  s << "zero" << std::endl;
  s.SetConfiguredLevel(6);
  s.SetLineLevel(6);
  s << "six" << std::endl;
  // The line before has ended, so the message level is 3 again, and 3 is above 0: the next line is
  // dropped.
  s.SetConfiguredLevel(0);
  s << "filtered at 0" << std::endl;
  EXPECT_EQ("normal\nnormal again\nzero\nsix\n", f.Text());
}

TEST(DebugStreamLevelTest, LevelScopeCoversABlockAndIsRestored) {
  FileStream f;
  {
    // Unlike a level from SetLineLevel, this one outlasts the line ends in its block. The first
    // line is dropped because 4 is above 3, and the second passes once the configured level is 4
    // too.
    GQXCDebugLevelScope scope(f.stream, 4);
    EXPECT_EQ(4, f.stream.GetMessageLevel());
    f.stream << "hidden" << std::endl;
    f.stream.SetConfiguredLevel(4);
    f.stream << "shown" << std::endl;
    EXPECT_EQ(4, f.stream.GetMessageLevel());
  }
  EXPECT_EQ(3, f.stream.GetMessageLevel());
  EXPECT_EQ("shown\n", f.Text());
}

TEST(DebugStreamSinkTest, NoSinkWritesNothing) {
  GQXCDebugStream stream;
  EXPECT_FALSE(stream.IsActive());
  // Without a sink the stream stands in the failed state, in which the standard inserters return
  // without formatting anything.
  EXPECT_TRUE(stream.fail());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  stream.SetLineLevel(5);
  stream << "nothing" << 1 << GString("x") << std::endl;
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  // The ended line took its level with it.
  EXPECT_EQ(3, stream.GetMessageLevel());
}

// These two sinks write no text themselves, they only make the stream active. The level still
// counts: at 4, above the configured 3, the stream is inactive again.
TEST(DebugStreamSinkTest, FlagSinksActivateWithoutWriting) {
  for (int which = 0; which < 2; ++which) {
    GQXCDebugStream stream;
    if (which == 0) stream.SetSinkExtra(true);
    if (which == 1) stream.SetSinkSoap(true);
    EXPECT_TRUE(stream.IsActive());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    stream << "text" << std::endl;
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    stream.SetLineLevel(4);
    EXPECT_FALSE(stream.IsActive());
  }
}

TEST(DebugStreamSinkTest, StandardOutputAndDebuggerGetTheLines) {
  GQXCDebugStream stream;
  stream.SetSinkStdout(true);
  stream.SetSinkDebugger(true);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  for (int level = 0; level <= 6; ++level) {
    stream.SetLineLevel(level);
    stream << "level " << level << std::endl;
  }
  // Levels 0 to 3 pass at the configured level 3, and 4 to 6 are dropped. The debugger sink's
  // lines arrive on standard error here, so both captures must hold the same text.
  std::string expected = "level 0\nlevel 1\nlevel 2\nlevel 3\n";
  EXPECT_EQ(expected, testing::internal::GetCapturedStdout());
  EXPECT_EQ(expected, testing::internal::GetCapturedStderr());
}

// The failed state follows the sinks as a whole. Taking one of two away changes nothing, taking
// the last away sets it, and a new sink clears it again.
TEST(DebugStreamSinkTest, SwitchingTheLastSinkOffFailsTheStream) {
  GQXCDebugStream stream;
  stream.SetSinkStdout(true);
  stream.SetSinkFile(true);
  EXPECT_FALSE(stream.fail());
  stream.SetSinkStdout(false);
  EXPECT_TRUE(stream.IsActive());
  stream.SetSinkFile(false);
  EXPECT_FALSE(stream.IsActive());
  EXPECT_TRUE(stream.fail());
  stream.SetSinkFile(true);
  EXPECT_FALSE(stream.fail());
}

TEST(DebugStreamSinkTest, ValuesAreWrittenInTheirTextForms) {
  FileStream f;
  GQXCDebugStream& s = f.stream;
  // The literal is split before the "e" because a hex escape takes in every hex digit that follows
  // it, and "\x9Fe" would be read as one escape.
  s << GString::FromUTF8("Gr\xC3\xBC\xC3\x9F" "e") << " " << GPathName("/a/b/../c.pdf") << " "
    << GBuffer("bytes") << " " << GSimpleException(40010) << std::endl;
  // The path is written in its reduced form, "/a/b/../c.pdf" as "/a/c.pdf". The exception's own
  // text is left open: only what stands before it and the closing line end are checked.
  std::string text = f.Text();
  // Accented names reach the ASCII dump file as they are, in UTF-8.
  EXPECT_EQ(0u, text.find("Gr\xC3\xBC\xC3\x9F" "e /a/c.pdf bytes ")) << text;
  EXPECT_EQ('\n', text.back());
}

TEST(DebugStreamSinkTest, UnicodeDumpFileStartsWithOneMark) {
  FileStream f;
  f.stream.SetFileEncoding(GEncoding::GetUnicode());
  f.stream << "ab" << std::endl << "c" << std::endl;
  // The mark FF FE takes 2 bytes and the five UTF-16 units 10, low byte first, which makes 12. The
  // length is passed because the zero bytes would otherwise end the string early. Only an empty
  // file gets the mark, so the second line comes without one.
  EXPECT_EQ(std::string("\xFF\xFE" "a\0b\0\n\0c\0\n\0", 12), f.Text());
}

TEST(DebugStreamSinkTest, UnwritableDumpFileIsIgnored) {
  PrefsTestFolder folder;
  GQXCDebugStream stream;
  stream.SetSinkFile(true);
  stream.SetFilePath(GPathName(folder.Path().c_str()));  // a folder cannot be opened for appending
  // A dump file that cannot be opened costs its lines and nothing else: no exception reaches the
  // code that logs, and the stream stays usable.
  EXPECT_NO_THROW(stream << "line" << std::endl);
  EXPECT_FALSE(stream.fail());
}

TEST(DebugStreamThreadTest, LinesOfThreadsStayWholeAndKeepTheirLevels) {
  FileStream f;
  constexpr int kLines = 200;
  // Each thread needs a pending line and a line level of its own for this to work, since all three
  // write to one stream without a lock.
  auto writer = [&f](char tag, int level) {
    for (int i = 0; i < kLines; ++i) {
      f.stream.SetLineLevel(level);
      f.stream << tag << "-" << i;
      // Invites the other threads to cut in between the two halves of the line.
      std::this_thread::yield();
      f.stream << "-" << tag << std::endl;
    }
  };
  std::thread a(writer, 'a', 3);
  std::thread b(writer, 'b', 5);  // filtered; must not filter the lines of a
  std::thread c(writer, 'c', 0);
  a.join();
  b.join();
  c.join();
  std::string text = f.Text();
  int countA = 0;
  int countC = 0;
  size_t start = 0;
  // Takes the text apart at its line ends. A whole line of the first thread looks like "a-17-a"; a
  // different tag at its end would show that two lines were mixed.
  for (size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
    std::string line = text.substr(start, end - start);
    char tag = line[0];
    ASSERT_TRUE(tag == 'a' || tag == 'c') << line;
    ASSERT_EQ(std::string("-") + tag, line.substr(line.size() - 2)) << line;
    (tag == 'a' ? countA : countC) += 1;
  }
  // All 200 lines must have arrived, although the thread at level 5 was having its own lines
  // dropped meanwhile.
  EXPECT_EQ(kLines, countA);
  EXPECT_EQ(kLines, countC);
}

TEST(DebugAssertTest, ReportIsFramedExactly) {
  PrefsTestFolder folder;
  // The reporter is given no stream, so its report is looked for in the shared one.
  GQXCDebugStream& stream = GQXCDebugStream::Get();
  stream.SetSinkFile(true);
  stream.SetFilePath(GPathName(folder.File("assert.log").c_str()));
  GQXCDebugAssertReporter reporter;
  reporter.ReportAssert("count > 0", "GTable.cpp", 123);
  // Raises the level above the configured one, so that nothing of the second report may show in
  // the file.
  stream.SetLineLevel(4);
  reporter.ReportAssert("hidden", "x.cpp", 1);
  stream << std::endl;
  stream.SetSinkFile(false);
  EXPECT_EQ(
      "\n"
      "---> BEGIN ASSERT <---\n"
      "Condition  : count > 0\n"
      "File name  : GTable.cpp\n"
      "Line number: 123\n"
      "---> End ASSERT <---\n"
      "\n",
      PrefsTestFolder::Read(folder.File("assert.log")));
}

TEST(DebugAssertTest, AssertSwitchInstallsTheReporterWhenSettingsExist) {
  GQXCDebugStream stream;
  GTable<GString> args;
  Args(args, {"-dt"});
  int index = 0;
  bool freeConsole = true;
  // Without settings there is no place to put the reporter, yet the switch must still be accepted.
  GLogSettings::Set(nullptr);
  EXPECT_TRUE(stream.ParseSwitch(args, nullptr, index, freeConsole));
  PrefsTestFolder folder;
  // The file does not exist, so the settings start without an assert sink, and the one found below
  // can only come from the switch.
  GLogSettings::Set(new GLogSettings(GPathName(folder.File("none.tpr").c_str())));
  index = 0;
  EXPECT_TRUE(stream.ParseSwitch(args, nullptr, index, freeConsole));
  EXPECT_NE(nullptr, GLogSettings::Get()->GetAssertSink());
  // Leaves no shared settings behind for later tests; the reporter is deleted along with them.
  GLogSettings::Set(nullptr);
}
