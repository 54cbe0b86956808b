// A PDF dropped by another user into a sub-folder of the shared input folder that this user owns
// with mode 0755: the server, running as an account of its own, cannot take the file out. The
// whole real server runs as a user made for the test (root is needed to make it, and to be the
// other user): the original is filed as a copy, the file stays where it was dropped, the central
// log says so, the engine does not take the same file again, and the file replaced by its owner is
// a new job.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCNamingConventions.h"
#include "testing/TempFolder.h"
#include "testing/ThrowawayUser.h"
#include "testing/TextFiles.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

namespace fs = std::filesystem;
using qxroad::OnePagePdf;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// Written beside the folder and renamed into it whole, so it is complete when it is seen.
void Drop(const std::string& staging, const std::string& target, const std::string& bytes) {
  std::ofstream(staging, std::ios::binary) << bytes;
  fs::rename(staging, target);
}

using qxroad::CentralLog;

// The originals of "a" filed in the success folder.
int CopiesOfA(const std::vector<std::string>& outcomes) {
  int n = 0;
  for (const std::string& file : outcomes)
    if (file.rfind("success/original/a", 0) == 0) ++n;
  return n;
}

// The server's side: runs as the test's own user, with the shared folder named by the root side.
TEST(UnmovableOriginalRoadChild, Serve) {
  const std::string shared = Env("QX_TEST_SHARED");
  if (shared.empty()) GTEST_SKIP() << "runs only as the server's side of UnmovableOriginalRoadTest";
  qxroad::Server server;
  ASSERT_TRUE(server.Open());
  ASSERT_TRUE(server.StartServer());
  ASSERT_TRUE(server.WaitUntilReady());
  std::string error;
  ASSERT_TRUE(server.AddHotFolder(
      "HF",
      [&](GQXCDataExtended& d) {
        d.SetInputFolderPath(GPathName(GString::FromUTF8((shared + "/in").c_str())));
        d.SetSubFolderHandling(GQXCNamingConventions::kFlattenFolderStructure);
      },
      error))
      << error;
  const std::string in = shared + "/in/";
  int witnesses = 0;
  // A file of this user's dropped after the kept one: once its job is done, the engine has looked
  // at its pending files since the first job ended.
  auto witness = [&] {
    const std::string leaf = "w" + std::to_string(++witnesses) + ".pdf";
    Drop(shared + "/staging.pdf", in + leaf, OnePagePdf(500 + witnesses));
    return server.WaitFor([&] { return fs::exists(server.mRoot + "/hf/HF/success/original/" + leaf); }, 180);
  };

  ASSERT_TRUE(server.WaitFor([&] { return CopiesOfA(server.Outcomes("HF")) == 1; }, 180))
      << server.Listing(server.Outcomes("HF")) << server.EngineDump();
  EXPECT_TRUE(fs::exists(in + "sub/a.pdf"));
  EXPECT_EQ(OnePagePdf(595), ReadFile(server.mRoot + "/hf/HF/success/original/a.pdf"));
  EXPECT_TRUE(server.WaitFor(
      [&] { return CentralLog(server.mRoot).find("could not be removed from the input folder") != std::string::npos; },
      60))
      << CentralLog(server.mRoot);
  ASSERT_TRUE(witness()) << server.Listing(server.Outcomes("HF"));
  const std::string dump = server.EngineDump();
  // The engine keeps it back by its identity, as its status dump lists.
  const size_t kept = dump.find("mUnmovableFiles = ");
  ASSERT_NE(std::string::npos, kept) << dump;
  EXPECT_NE(std::string::npos, dump.find(in + "sub/a.pdf", kept)) << dump;
  EXPECT_EQ(1, CopiesOfA(server.Outcomes("HF"))) << server.Listing(server.Outcomes("HF"));

  // The dropping user replaces the file: a new job.
  std::ofstream(shared + "/stage1") << "kept";
  ASSERT_TRUE(server.WaitFor([&] { return fs::exists(shared + "/stage2"); }, 120));
  ASSERT_TRUE(server.WaitFor([&] { return CopiesOfA(server.Outcomes("HF")) == 2; }, 180))
      << server.Listing(server.Outcomes("HF")) << server.EngineDump();
  ASSERT_TRUE(witness());
  EXPECT_EQ(2, CopiesOfA(server.Outcomes("HF"))) << server.Listing(server.Outcomes("HF"));
  server.Close();
}

TEST(UnmovableOriginalRoadTest, AnOriginalInAnotherUsersFolderIsFiledAsACopyAndTakenOnlyOnce) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run the server as a user of its own beside another user";
  ThrowawayUser serverUser;
  if (!serverUser.Made()) GTEST_SKIP() << "the server's user could not be made";
  TempFolder folder("qx-unmovable");
  const std::string shared = folder.Path();
  fs::create_directories(shared + "/in/sub");
  fs::create_directories(shared + "/tmp");
  for (const char* owned : {"", "/in", "/tmp"}) {
    ASSERT_EQ(0, chown((shared + owned).c_str(), serverUser.User(), serverUser.Group()));
    ASSERT_EQ(0, chmod((shared + owned).c_str(), 0755));
  }
  // The other user's sub-folder: the server may read in it, never take anything out.
  ASSERT_EQ(0, chmod((shared + "/in/sub").c_str(), 0755));
  Drop(shared + "/in/sub/.staging", shared + "/in/sub/a.pdf", OnePagePdf(595));
  ASSERT_EQ(0, chmod((shared + "/in/sub/a.pdf").c_str(), 0644));

  bool passed = false;
  std::atomic<bool> ended{false};
  std::thread child([&] {
    passed = serverUser.RunTestAsUser("UnmovableOriginalRoadChild.Serve",
                                      {"QX_TEST_SHARED=" + shared, "TMPDIR=" + shared + "/tmp"});
    ended = true;
  });
  // A server side that failed before its first stage has ended: nothing is waited for then.
  qxroad::Server::WaitFor([&] { return ended || fs::exists(shared + "/stage1"); }, 600);
  const bool kept = fs::exists(shared + "/stage1");
  if (kept) {
    Drop(shared + "/in/sub/.staging", shared + "/in/sub/a.pdf", OnePagePdf(612));
    std::ofstream(shared + "/stage2") << "replaced";
  }
  child.join();
  EXPECT_TRUE(kept);
  EXPECT_TRUE(passed);
  // Nothing of the dropping user's was taken away.
  EXPECT_EQ(OnePagePdf(612), ReadFile(shared + "/in/sub/a.pdf"));
}

}  // namespace
