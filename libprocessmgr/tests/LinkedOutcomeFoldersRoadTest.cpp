// A link planted as a sub-folder of an outcome folder, by anyone who may write there, on the whole
// real server with the sub-folder structure of the input folder kept: the server never writes
// through it. The job's files go to the outcome folder itself, the folder the link points to
// receives nothing, and the central log names the link.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCNamingConventions.h"
#include "testing/TextFiles.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

namespace fs = std::filesystem;
using qxroad::OnePagePdf;
using qxroad::ServerRoadTest;

// Everything in the central log's event files below the root.
using qxroad::CentralLog;

bool IsEmptyFolder(const std::string& folder) {
  std::error_code ignored;
  return fs::is_directory(folder) && fs::directory_iterator(folder, ignored) == fs::directory_iterator();
}

using LinkedOutcomeFoldersRoadTest = ServerRoadTest;

TEST_F(LinkedOutcomeFoldersRoadTest, ALinkAsASubFolderOfAnOutcomeFolderIsNeverWrittenThrough) {
  struct Case {
    const char* linkAt;     // below the hot folder: the link, pointing at a folder of its own
    const char* drop;       // below the input folder
    const char* contents;   // "pdf" or plain text
    const char* filedAt;    // below the hot folder: where the job's file of that kind goes instead
    const char* original;   // below the hot folder: where the original ends
  };
  const Case cases[] = {
      {"success/out/subA", "subA/a.pdf", "pdf", "success/out/a.pdf", "success/original/subA/a.pdf"},
      {"success/reports/subB", "subB/b.pdf", "pdf", "success/reports/b_log.xml", "success/original/subB/b.pdf"},
      {"success/original/subC", "subC/c.pdf", "pdf", "success/original/c.pdf", "success/original/c.pdf"},
      {"nonpdf/original/subD", "subD/profile.txt", "text", "nonpdf/original/profile.txt",
       "nonpdf/original/profile.txt"},
      {"nonpdf/reports/subE", "subE/e.txt", "text", "nonpdf/reports/e_log.xml", "nonpdf/original/subE/e.txt"},
      // A link higher up than the file's own sub-folder.
      {"success/out/subF", "subF/deeper/f.pdf", "pdf", "success/out/f.pdf", "success/original/subF/deeper/f.pdf"},
  };
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder("HF", [](GQXCDataExtended& d) { d.SetSubFolderHandling(GQXCNamingConventions::kKeepFolderStructure); });
  const std::string hot = mRoot + "/hf/HF/";
  const std::string in = InputFolder("HF") + "/";
  int n = 0;
  for (const Case& c : cases) {
    const std::string target = mRoot + "/private" + std::to_string(n++);
    fs::create_directories(target);
    fs::create_directories(fs::path(hot + c.linkAt).parent_path());
    ASSERT_EQ(0, symlink(target.c_str(), (hot + c.linkAt).c_str())) << c.linkAt;
  }
  for (const Case& c : cases) {
    const fs::path drop = fs::path(in + c.drop);
    fs::create_directories(drop.parent_path());
    // Written elsewhere and moved in whole, so that the file is complete when it is seen.
    const std::string staged = mRoot + "/staged-" + drop.filename().string();
    std::ofstream(staged, std::ios::binary) << (std::string(c.contents) == "pdf" ? OnePagePdf() : "plain text\n");
    fs::rename(staged, drop);
  }
  const bool done = WaitFor([&] {
    for (const Case& c : cases)
      if (!fs::exists(fs::symlink_status(hot + c.original))) return false;
    return true;
  }, 180);
  const std::string listing = Listing(Outcomes("HF"));
  ASSERT_TRUE(done) << listing << EngineDump();
  // The messages reach the logger on their own way, after the files.
  WaitFor([&] {
    const std::string log = CentralLog(mRoot);
    for (const Case& c : cases)
      if (log.find(hot + c.linkAt) == std::string::npos) return false;
    return true;
  }, 60);
  const std::string log = CentralLog(mRoot);
  n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linkAt);
    EXPECT_TRUE(IsEmptyFolder(mRoot + "/private" + std::to_string(n++))) << listing;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(hot + c.filedAt))) << listing;
    EXPECT_TRUE(fs::is_symlink(hot + c.linkAt));
    EXPECT_NE(std::string::npos, log.find(hot + c.linkAt)) << log;
    EXPECT_FALSE(fs::exists(fs::symlink_status(in + c.drop))) << listing;
  }
}

// A folder on the path of an outcome folder that another user swaps for a link after the hot
// folder was defined (and checked): the server never writes through it. What the link leads to
// receives nothing, the central log names the link, and the dropped file stays in the input folder.
TEST_F(LinkedOutcomeFoldersRoadTest, AFolderSwappedForAnotherUsersLinkAfterTheDefinitionIsNeverWrittenThrough) {
  if (geteuid() != 0) GTEST_SKIP() << "a link of another user can only be made as root";
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder("HF");
  const std::string hot = mRoot + "/hf/HF/";
  const std::string target = mRoot + "/private";
  for (const char* leaf : {"out", "reports", "original"}) fs::create_directories(target + "/" + leaf);
  fs::rename(hot + "success", hot + "success.real");
  ASSERT_EQ(0, symlink(target.c_str(), (hot + "success").c_str()));
  ASSERT_EQ(0, lchown((hot + "success").c_str(), 65534, 65534));
  const std::string staged = mRoot + "/staged.pdf";
  std::ofstream(staged, std::ios::binary) << OnePagePdf();
  fs::rename(staged, InputFolder("HF") + "/a.pdf");
  ASSERT_TRUE(WaitFor([&] { return CentralLog(mRoot).find(hot + "success") != std::string::npos; }, 180))
      << CentralLog(mRoot) << EngineDump();
  for (const char* leaf : {"out", "reports", "original"}) EXPECT_TRUE(IsEmptyFolder(target + "/" + leaf)) << leaf;
  // Nothing is lost: the job could not save its files and failed, and its file was quarantined.
  auto quarantined = [&] {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(mRoot, ignored))
      if (entry.path().filename() == "a.pdf" && fs::exists(entry.path().parent_path() / "Job.qxj")) return true;
    return false;
  };
  EXPECT_TRUE(WaitFor(quarantined, 60)) << Listing(Outcomes("HF"));
}

}  // namespace
