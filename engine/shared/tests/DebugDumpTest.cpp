// The shared dump files: status blocks appended, "SupportInfo.log" rewritten, CR LF line ends,
// and only into an absolute, existing folder without following links.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "SharedTestSupport.h"
#include "engine/shared/GQXCDebugDump.h"
#include "engine/shared/GQXCDumpStream.h"
#include "engine/shared/GQXCSupportInfo.h"

namespace {

// Spelled out apart from kGQXCDumpRule, so a change to that constant shows up as a failure here.
const std::string kRule(77, '-');

class TestDump : public GQXCDebugDump {
 public:
  TestDump() : GQXCDebugDump("Test", "GQXT") {}
  int mExtraCalls = 0;

 protected:
  // The number keeps rising over the life of the object, so the block of a second dump can be told
  // from that of the first.
  void WriteStatus(GQXCDumpStream& out) override { out << "status line " << ++mStatusCalls << "\n"; }
  // Counts the dumps that got as far as the extra files; it stays 0 when the folder is refused.
  void WriteExtraFiles(const GString&) override { ++mExtraCalls; }

 private:
  int mStatusCalls = 0;
};

GString Path(const std::string& path) { return GString::FromUTF8(path.c_str()); }

TEST(DebugDump, TwoDumpsAppendTwoStatusBlocksAndRewriteTheSupportInfo) {
  TempFolder folder;
  TestDump dump;
  dump.Dump(Path(folder.Path()), GQXCDebugDump::eLatent);
  // The same folder with a trailing slash has to lead to the same two files, or the counts below
  // would come out as 1.
  dump.Dump(Path(folder.Path() + "/"), GQXCDebugDump::eLatent);

  const std::string status = ReadFile(folder.File("TestStatusInfo.log"));
  EXPECT_EQ(2u, CountOf(status, kRule + "\r\nGQXTDumpDebugInfo - "));
  EXPECT_EQ(1u, CountOf(status, "status line 1\r\n"));
  EXPECT_EQ(1u, CountOf(status, "status line 2\r\n"));
  EXPECT_EQ(2u, CountOf(status, kRule + "\r\nSupport Info\r\n" + kRule + "\r\nApplication: "));
  // Each CR LF pair also contains an LF, so the difference is the number of bare LFs left in the
  // file.
  EXPECT_EQ(0u, CountOf(status, "\n") - CountOf(status, "\r\n"));
  EXPECT_LT(status.find("status line 1"), status.find("Support Info"));

  const std::string support = ReadFile(folder.File("SupportInfo.log"));
  // Position 0 together with a count of 1 shows that the second dump replaced the first report
  // instead of adding to it.
  EXPECT_EQ(0u, support.find(kRule + "\r\nSupportInfo - "));
  EXPECT_EQ(1u, CountOf(support, "SupportInfo - "));
  EXPECT_EQ(2, dump.mExtraCalls);
}

TEST(DebugDump, WritesOnlyIntoAnAbsoluteExistingFolder) {
  TempFolder folder;
  TestDump dump;
  const std::string relative = "qx-relative-dump-folder";
  ::mkdir(relative.c_str(), 0755);
  // The folder does exist at this point, so a missing report can only come from the path being
  // relative.
  dump.Dump(Path(relative), GQXCDebugDump::eLatent);
  EXPECT_NE(0, ::access((relative + "/SupportInfo.log").c_str(), F_OK));
  ::rmdir(relative.c_str());

  dump.Dump(Path(folder.File("missing")), GQXCDebugDump::eLatent);
  dump.Dump(Path(""), GQXCDebugDump::eLatent);
  // A missing folder is not created on the way either.
  EXPECT_NE(0, ::access(folder.File("missing").c_str(), F_OK));
  EXPECT_EQ(0, dump.mExtraCalls);
}

TEST(DebugDump, NeverWritesThroughALink) {
  TempFolder folder;
  TempFolder elsewhere;
  // Both links lead to this one file, so a write through either of them would change its text.
  WriteFile(elsewhere.File("victim"), "keep");
  ASSERT_EQ(0, ::symlink(elsewhere.File("victim").c_str(), folder.File("TestStatusInfo.log").c_str()));
  ASSERT_EQ(0, ::symlink(elsewhere.File("victim").c_str(), folder.File("SupportInfo.log").c_str()));

  TestDump dump;
  dump.Dump(Path(folder.Path()), GQXCDebugDump::eLatent);
  EXPECT_EQ("keep", ReadFile(elsewhere.File("victim")));
  // The support report replaced the link itself; the status file behind a link is left out.
  struct stat info {};
  // lstat describes the link itself, where stat would follow it and report a regular file in both
  // cases.
  ASSERT_EQ(0, ::lstat(folder.File("SupportInfo.log").c_str(), &info));
  EXPECT_TRUE(S_ISREG(info.st_mode));
  ASSERT_EQ(0, ::lstat(folder.File("TestStatusInfo.log").c_str(), &info));
  EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST(SupportInfo, TheHeaderIsFramedAndEndsWithTheVersionText) {
  GQXCDumpStream out;
  GQXCWriteSupportInfoHeader(out);
  const GBuffer text = out.GetText().ToUTF8();
  const std::string header(text.CStr());
  // The stream still holds plain LF here, while the dump files read back above have CR LF.
  EXPECT_EQ(0u, header.find(kRule + "\nSupport Info\n" + kRule + "\nApplication: "));
  for (const char* label : {"\nBuildDate: ", "\nBuildType: ", "\nBuildNumber: ", "\nVersion: "})
    EXPECT_NE(std::string::npos, header.find(label)) << label;
  // The header leaves its last line open, so whoever writes after it has to supply the line break.
  EXPECT_NE('\n', header.back());
  EXPECT_NE(std::string::npos, header.find(" Build "));
}

}  // namespace
