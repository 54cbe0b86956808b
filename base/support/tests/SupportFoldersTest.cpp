/*
 * Runs the support report's folder listing over real files in a directory of the test's own and
 * compares the text that comes out. The fixture starts the library with its IPC folder inside that
 * directory and shuts it down afterwards. Files written through it carry one fixed UTC time, so
 * expected lines can be spelled out in full. Some tests list a single folder through List; others
 * point the special folders at the test's directories and search the whole report for the sections
 * that result.
 */
#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

#include "base/file/GFileAttributes.h"
#include "base/file/GSpecialFolders.h"
#include "base/ipc/GIPCFolder.h"
#include "base/startup/GLibraryStartup.h"
#include "base/support/GSupportInfo.h"
#include "base/system/GVersionInfo.h"
#include "base/time/GDateTime.h"
#include "testing/FileTest.h"

namespace {
// A started library over a folder of the test's own, where the special folders point.
class SupportFoldersTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    ASSERT_EQ(0, mkdir(Native("ipc").c_str(), 0700));
    setenv(GIPCFolder::kEnvironmentVariable, Native("ipc").c_str(), 1);
    // Start-up comes last, so that it finds the folder and the variable already in place.
    ASSERT_TRUE(GLibraryStartup());
  }
  // Undoes SetUp in reverse: the library goes down while the variable still names its folder, and
  // the base fixture ends last.
  void TearDown() override {
    GLibraryShutdown();
    unsetenv(GIPCFolder::kEnvironmentVariable);
    FileTest::TearDown();
  }
  // Writes the file and gives it a fixed modification time (UTC).
  void WriteDated(const std::string& relative, size_t size) {
    WriteFile(relative, std::string(size, 'x'));
    // The time is set after the write, because writing would move it to the present.
    GSetFileTime(Path(relative), false, GDateTime(5, 11, 2009, 14, 3, 12, true));
  }
  std::string List(const std::string& relative, int depth, int maxDepth) {
    GString text;
    mInfo.ListFolder(Path(relative), depth, maxDepth, text);
    return Utf8(text);
  }
  GSupportInfo mInfo;
};
}  // namespace

TEST_F(SupportFoldersTest, FileLineOfAListedFile) {
  WriteDated("top/report.pdf", 1234);
  // The folder line is its path and a tab; a file directly in the top folder is indented by one
  // blank.
  EXPECT_EQ(Native("top") + "\t\n 05/11/09 14:03:12        1234 report.pdf\n", List("top", 0, 1));
  // The extension is given without its dot. The folder line stays although the only file is now
  // left out.
  mInfo.GetExcludedExtensions().Append(GString("pdf"));
  EXPECT_EQ(Native("top") + "\t\n", List("top", 0, 1));
}

TEST_F(SupportFoldersTest, FoldersWithoutContentAndTheDepthLimit) {
  WriteDated("top/Resources/a.txt", 10);
  WriteDated("top/Resources/b.txt", 5);
  WriteDated("top/sub/deeper/c.txt", 7);
  WriteDated("top/sub/d.txt", 3);
  MakeFolder("top/.hidden");
  MakeFolder("top/empty");
  // Here top is level 0 and the limit is 2. The folders top and sub (level 1) are listed file by
  // file, while deeper, at level 2, shrinks to one line with count and size. A folder line has one
  // dash per level, and a file line one blank more than its folder has dashes, hence the two
  // blanks before d.txt.
  std::string listing = List("top", 0, 2);
  // Resources lies at level 1 just like sub, yet only its folder line appears and its files stay
  // out.
  EXPECT_NE(std::string::npos, listing.find("-Resources\t\n")) << listing;
  EXPECT_EQ(std::string::npos, listing.find("a.txt")) << listing;
  EXPECT_NE(std::string::npos, listing.find("-sub\t\n  05/11/09 14:03:12           3 d.txt\n")) << listing;
  EXPECT_NE(std::string::npos, listing.find("--deeper\t contains 1 files, size = 7\n")) << listing;
  // Above the limit an empty folder has a bare line, without the words "contains no files."
  EXPECT_NE(std::string::npos, listing.find("-empty\t\n")) << listing;
  EXPECT_EQ(std::string::npos, listing.find("hidden")) << listing;

  // A listed top folder of that name gets its count and size.
  EXPECT_EQ(Native("top/Resources") + "\t contains 2 files, size = 15\n", List("top/Resources", 0, 3));
  EXPECT_EQ(Native("top/empty") + "\t contains no files.\n", List("top/empty", 0, 0));
  // A folder that does not exist reads the same as an empty one; the listing reports no error.
  EXPECT_EQ(Native("missing") + "\t contains no files.\n", List("missing", 0, 0));
}

TEST_F(SupportFoldersTest, ReportListsTheSpecialFoldersAndThePreferenceFolders) {
  WriteDated("prog/QuarrixServer", 100);
  WriteDated("prog/Help/index.html", 20);
  WriteDated("system/Corvane Prefs Folder/Global.sprefs", 30);
  WriteDated("users/Corvane Prefs Folder/me/User.uprefs", 40);
  // The path set under -6 comes out as DllPath, and the folder around it, prog, is the one the
  // module section lists.
  GSetSpecialFolderPath(-6, Path("prog/QuarrixServer"));
  GSetSpecialFolderPath(-3, Path("system/Corvane Prefs Folder"));
  GSetSpecialFolderPath(-4, Path("users/Corvane Prefs Folder/me"));
  GString text;
  mInfo.GetReport(text, false);
  std::string report = Utf8(text);
  EXPECT_NE(std::string::npos, report.find("\nDllPath:\t" + Native("prog/QuarrixServer") + "\n")) << report;
  EXPECT_NE(std::string::npos, report.find("*** Start Installed Module Files\n" + Native("prog") + "\t\n")) << report;
  // The guides beside the program, where the Help menu opens them.
  EXPECT_NE(std::string::npos,
            report.find("*** Start Installed Help Files\n" + Native("prog/Help") +
                        "\t\n 05/11/09 14:03:12          20 index.html\n*** End Installed Help Files\n"))
      << report;
  // The character set by its own name, not by the other system's code-page name.
  EXPECT_NE(std::string::npos, report.find("\nEncoding:\tUTF-8\n")) << report;
  EXPECT_NE(std::string::npos,
            report.find("*** Start System Prefs Files\n" + Native("system/Corvane Prefs Folder") + "\t\n"));
  // The preferences folder name stands in the middle of this path, before "me", and the path is
  // still taken unchanged.
  EXPECT_NE(std::string::npos,
            report.find("*** Start User Prefs Files\n" + Native("users/Corvane Prefs Folder/me") + "\t\n"));
  EXPECT_NE(std::string::npos, report.find("*** End User Prefs Files\n"));
  EXPECT_NE(std::string::npos, report.find("Installed Languages:1 enUS\n"));

  // Folders without that name get it appended.
  GSetSpecialFolderPath(-3, Path("system"));
  // Now that users is listed through the appended name, "me" moves one level down and is only
  // summed up: one file of 40 bytes.
  GSetSpecialFolderPath(-4, Path("users"));
  mInfo.GetReport(text, false);
  report = Utf8(text);
  EXPECT_NE(std::string::npos,
            report.find("*** Start System Prefs Files\n" + Native("system/Corvane Prefs Folder") + "\t\n"));
  EXPECT_NE(std::string::npos,
            report.find("*** Start User Prefs Files\n" + Native("users/Corvane Prefs Folder") +
                        "\t\n-me\t contains 1 files, size = 40\n*** End User Prefs Files\n"));
}

TEST_F(SupportFoldersTest, ShortReportIsTheVersionSection) {
  // The 300 packs update 3 and patch level 0, which the Version line prints as 8.3.0; kRelease
  // appears as BuildType 4.
  GVersionInfo::Set(new GVersionInfo("Quarrix Server Engine", "QuarrixServerEngine", "QuarrixServerEngine", "QXE",
                                     "GQXE", "QX-8", 8, 300, GVersionInfo::kRelease, 0, 123, 0, GString()));
  // The expected text takes the date from the record itself, so no date is written into the test.
  GString date;
  GVersionInfo::Get()->GetBuildDate(date);
  GString text;
  mInfo.GetReport(text, true);
  EXPECT_EQ("Application:\tQuarrixServerEngine\nBuildDate:\t" + Utf8(date) + "\nBuildType:\t4\nBuildNumber:\t123\n" +
                "Version:\t8.3.0 (build 123)\nCryptic name:\tQXE\nProductcode:\tQX-8\n\n",
            Utf8(text));
  GString full;
  mInfo.GetReport(full, false);
  // The full report has to begin with exactly the short one, and the next check makes sure that
  // clearly more follows.
  EXPECT_EQ(0u, Utf8(full).find(Utf8(text)));
  EXPECT_GT(Utf8(full).size(), Utf8(text).size() + 100);
  // The record is shared by the whole process, so it is taken out again before other tests run.
  GVersionInfo::Set(nullptr);
}
