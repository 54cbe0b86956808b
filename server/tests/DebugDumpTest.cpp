// The shared dump files: status blocks appended, "SupportInfo.log" rewritten, CR LF line ends,
// and only into an absolute, existing folder without following links.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "testing/TempFolder.h"
#include "testing/TextFiles.h"
#include "server/GQXCDebugDump.h"
#include "server/GQXCDumpStream.h"
#include "server/GQXCSupportInfo.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/system/GVersionInfo.h"
#include "soap/frame/GQXCDebugOutput.h"

namespace {

// Runs a small subclass of GQXCDebugDump on temporary folders and checks the files left behind:
// their text, line ends, permission bits and links. A dump with eOn starts the debug file, eOff
// ends it, and eLatent leaves it as it is; in a usable folder each of them also writes the status
// and support files. The debug stream is shared by the whole process, so the tests that switch it
// hold a DebugStreamState. The last two tests need no folder and read the version text and the
// support header directly.
const std::string kRule(77, '-');

// "Test" begins the names of the status and debug files, as in TestStatusInfo.log, and "GQXT"
// begins the heading of each status block. The support file has neither in its name.
class TestDump : public GQXCDebugDump {
 public:
  TestDump() : GQXCDebugDump("Test", "GQXT") {}
  int mExtraCalls = 0;

 protected:
  // The running number tells the blocks of successive dumps apart. The plain line feed written
  // here arrives in the file as CR LF.
  void WriteStatus(GQXCDumpStream& out) override { out << "status line " << ++mStatusCalls << "\n"; }
  // Counts the dumps that got as far as the extra files; a refused folder must leave it unchanged.
  void WriteExtraFiles(const GString&) override { ++mExtraCalls; }

 private:
  int mStatusCalls = 0;
};

GString Path(const std::string& path) { return GString::FromUTF8(path.c_str()); }

TEST(DebugDump, TwoDumpsAppendTwoStatusBlocksAndRewriteTheSupportInfo) {
  TempFolder folder;
  TestDump dump;
  dump.Dump(Path(folder.Path()), GQXCDebugDump::eLatent);
  // The trailing slash names the same folder, so this dump has to meet the files of the first one.
  dump.Dump(Path(folder.Path() + "/"), GQXCDebugDump::eLatent);

  const std::string status = ReadFile(folder.File("TestStatusInfo.log"));
  EXPECT_EQ(2u, CountOf(status, kRule + "\r\nGQXTDumpDebugInfo - "));
  EXPECT_EQ(1u, CountOf(status, "status line 1\r\n"));
  EXPECT_EQ(1u, CountOf(status, "status line 2\r\n"));
  EXPECT_EQ(2u, CountOf(status, kRule + "\r\nSupport Info\r\n" + kRule + "\r\nApplication: "));
  // Each CR LF contains one line feed, so the difference is the number of line feeds without a
  // carriage return.
  EXPECT_EQ(0u, CountOf(status, "\n") - CountOf(status, "\r\n"));
  EXPECT_LT(status.find("status line 1"), status.find("Support Info"));

  const std::string support = ReadFile(folder.File("SupportInfo.log"));
  // Position 0 together with a single heading shows that the second dump replaced the file instead
  // of adding to it.
  EXPECT_EQ(0u, support.find(kRule + "\r\nSupportInfo - "));
  EXPECT_EQ(1u, CountOf(support, "SupportInfo - "));
  EXPECT_EQ(2, dump.mExtraCalls);
}

TEST(DebugDump, WritesOnlyIntoAnAbsoluteExistingFolder) {
  TempFolder folder;
  TestDump dump;
  // The folder is really created, so being relative is the only reason left for refusing it.
  const std::string relative = "qx-relative-dump-folder";
  ::mkdir(relative.c_str(), 0755);
  dump.Dump(Path(relative), GQXCDebugDump::eLatent);
  EXPECT_NE(0, ::access((relative + "/SupportInfo.log").c_str(), F_OK));
  ::rmdir(relative.c_str());

  dump.Dump(Path(folder.File("missing")), GQXCDebugDump::eLatent);
  dump.Dump(Path(""), GQXCDebugDump::eLatent);
  // A missing folder must not be created by the dump either.
  EXPECT_NE(0, ::access(folder.File("missing").c_str(), F_OK));
  EXPECT_EQ(0, dump.mExtraCalls);
}

TEST(DebugDump, NeverWritesThroughALink) {
  TempFolder folder;
  TempFolder elsewhere;
  WriteFile(elsewhere.File("victim"), "keep");
  ASSERT_EQ(0, ::symlink(elsewhere.File("victim").c_str(), folder.File("TestStatusInfo.log").c_str()));
  // Both names lead to the same victim, so one look at its content covers both files.
  ASSERT_EQ(0, ::symlink(elsewhere.File("victim").c_str(), folder.File("SupportInfo.log").c_str()));

  TestDump dump;
  dump.Dump(Path(folder.Path()), GQXCDebugDump::eLatent);
  EXPECT_EQ("keep", ReadFile(elsewhere.File("victim")));
  // The support report replaced the link itself; the status file behind a link is left out.
  struct stat info {};
  // lstat describes the link itself; stat would follow it and report the victim, a regular file,
  // in either case.
  ASSERT_EQ(0, ::lstat(folder.File("SupportInfo.log").c_str(), &info));
  EXPECT_TRUE(S_ISREG(info.st_mode));
  ASSERT_EQ(0, ::lstat(folder.File("TestStatusInfo.log").c_str(), &info));
  EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST(DebugDump, DumpFilesAreTheUsersAloneAndAnotherNameOfAFileIsNotAppendedTo) {
  TempFolder folder;
  TempFolder elsewhere;
  WriteFile(elsewhere.File("victim"), "keep");
  // A hard link under the status file's name would take the appended block into another file.
  ASSERT_EQ(0, ::link(elsewhere.File("victim").c_str(), folder.File("TestStatusInfo.log").c_str()));
  // With no mask, the 0600 checked below has to come from the dump code and not from the user's
  // umask.
  const mode_t old = ::umask(0);
  TestDump dump;
  dump.Dump(Path(folder.Path()), GQXCDebugDump::eLatent);
  EXPECT_EQ("keep", ReadFile(elsewhere.File("victim")));

  ASSERT_EQ(0, ::unlink(folder.File("TestStatusInfo.log").c_str()));
  // Now the name belongs to an ordinary file with a single link, which the dump does append to.
  // Its mode of 0644 must be narrowed to 0600 although the file existed before.
  WriteFile(folder.File("TestStatusInfo.log"), "earlier\r\n");
  ASSERT_EQ(0, ::chmod(folder.File("TestStatusInfo.log").c_str(), 0644));
  dump.Dump(Path(folder.Path()), GQXCDebugDump::eLatent);
  ::umask(old);
  for (const char* name : {"TestStatusInfo.log", "SupportInfo.log"}) {
    struct stat info {};
    ASSERT_EQ(0, ::stat(folder.File(name).c_str(), &info)) << name;
    EXPECT_EQ(0600u, info.st_mode & 0777) << name;
  }
  // The earlier text must still start the file, directly followed by the rule of the new block.
  EXPECT_EQ(0u, ReadFile(folder.File("TestStatusInfo.log")).find("earlier\r\n" + kRule));
}

// Puts the process's debug stream back as it was.
class DebugStreamState {
 public:
  DebugStreamState()
      : mSinks(GQXCDebugStream::Get().GetSinks()), mLevel(GQXCDebugStream::Get().GetConfiguredLevel()) {}
  // Runs also when an ASSERT leaves the test early. As the tests require that no sink is on at the
  // start, this turns the file sink off even if eOff was never reached.
  ~DebugStreamState() {
    GQXCDebugStream& stream = GQXCDebugStream::Get();
    stream.SetSinkFile((mSinks & GQXCDebugStream::kSinkFile) != 0);
    stream.SetConfiguredLevel(mLevel);
  }

 private:
  int mSinks;
  int mLevel;
};

TEST(DebugDump, TheDebugFileHoldsTheLinesBetweenOnAndOff) {
  DebugStreamState restore;
  ASSERT_EQ(0, GQXCDebugStream::Get().GetSinks()) << "another sink is on";
  TempFolder folder;
  TestDump dump;
  GQXCDebugOutput::Write(GString("before\n"));
  dump.Dump(Path(folder.Path()), GQXCDebugDump::eOn);
  // eOn raises the level to the maximum, which is why the line written at level 6 below gets into
  // the file.
  EXPECT_EQ(GQXCDebugStream::kMaxLevel, GQXCDebugStream::Get().GetConfiguredLevel());
  GQXCDebugOutput::WriteAt(6, GString("between\n"));
  dump.Dump(Path(folder.Path()), GQXCDebugDump::eLatent);
  GQXCDebugOutput::Write(GString("still on\n"));
  dump.Dump(Path(folder.Path()), GQXCDebugDump::eOff);
  GQXCDebugOutput::Write(GString("after\n"));
  EXPECT_EQ(0, GQXCDebugStream::Get().GetSinks());

  const std::string debug = ReadFile(folder.File("TestDebugInfo.log"));
  EXPECT_EQ(std::string::npos, debug.find("before"));
  EXPECT_NE(std::string::npos, debug.find("between"));
  EXPECT_NE(std::string::npos, debug.find("still on"));
  EXPECT_EQ(std::string::npos, debug.find("after"));
  // On, latent and off each append a status block, which makes three.
  EXPECT_EQ(3u, CountOf(ReadFile(folder.File("TestStatusInfo.log")), "GQXTDumpDebugInfo - "));
}

TEST(DebugDump, TheDebugFileIsTheUsersAloneAndNeverWrittenThroughALink) {
  DebugStreamState restore;
  ASSERT_EQ(0, GQXCDebugStream::Get().GetSinks()) << "another sink is on";
  TempFolder planted;
  TempFolder elsewhere;
  WriteFile(elsewhere.File("victim"), "keep");
  ASSERT_EQ(0, ::symlink(elsewhere.File("victim").c_str(), planted.File("TestDebugInfo.log").c_str()));
  TempFolder fresh;
  TestDump dump;
  // The planted folder comes first, so the second round also shows that a refused debug file does
  // not keep the next one from opening.
  for (const TempFolder* folder : {&planted, &fresh}) {
    dump.Dump(Path(folder->Path()), GQXCDebugDump::eOn);
    GQXCDebugOutput::WriteAt(6, GString("a debug line\n"));
    dump.Dump(Path(folder->Path()), GQXCDebugDump::eOff);
  }
  EXPECT_EQ("keep", ReadFile(elsewhere.File("victim")));
  struct stat info {};
  ASSERT_EQ(0, ::lstat(planted.File("TestDebugInfo.log").c_str(), &info));
  // The link is left in place here, while a linked support file is replaced by a regular one.
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(0, ::lstat(fresh.File("TestDebugInfo.log").c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 0777u);
  EXPECT_NE(std::string::npos, ReadFile(fresh.File("TestDebugInfo.log")).find("a debug line"));
}

TEST(SupportInfo, TheVersionTextComesFromTheVersionRecord) {
  // The arguments 8, 300, 4 and 1234 come back in the text as version 8.3.0, build type 4 and
  // build number 1234.
  GVersionInfo::Set(new GVersionInfo("Corvane Quarrix Server Engine", "Corvane Quarrix Server", "QuarrixServerEngine",
                                     "QuarrixServerEngine", "QXE", "QX", 8, 300, 4, 0, 1234, 1, GString()));
  const GBuffer text = GQXCGetVersionText().ToUTF8();
  // The text has its own buffer by now, so the record can be withdrawn before the checks, and
  // later tests do not see it.
  GVersionInfo::Set(nullptr);
  const std::string version(text.CStr());
  EXPECT_EQ(0u, version.find("Application: Corvane Quarrix Server Engine\nBuildDate: "));
  EXPECT_NE(std::string::npos, version.find("\nBuildType: 4\nBuildNumber: 1234\nVersion: 8.3.0 (build 1234)"));
  EXPECT_NE('\n', version.back());
}

TEST(SupportInfo, TheHeaderIsFramedAndEndsWithTheVersionText) {
  GQXCDumpStream out;
  GQXCWriteSupportInfoHeader(out);
  const GBuffer text = out.GetText().ToUTF8();
  const std::string header(text.CStr());
  // In the stream the line ends are still plain line feeds; CR LF is seen only in the written
  // files.
  EXPECT_EQ(0u, header.find(kRule + "\nSupport Info\n" + kRule + "\nApplication: "));
  // Only the labels are checked, since this test sets no version record that would fix the values.
  for (const char* label : {"\nBuildDate: ", "\nBuildType: ", "\nBuildNumber: ", "\nVersion: "})
    EXPECT_NE(std::string::npos, header.find(label)) << label;
  EXPECT_NE('\n', header.back());
  EXPECT_NE(std::string::npos, header.find(" (build "));
}

}  // namespace
