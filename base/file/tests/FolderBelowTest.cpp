#include "base/file/GFolderBelow.h"
#include "base/file/GFileSystem.h"
#include "testing/FileTest.h"

#include <unistd.h>

#include <filesystem>

namespace {
size_t Count(const std::string& folder) {
  size_t n = 0;
  for (auto it = std::filesystem::directory_iterator(folder); it != std::filesystem::directory_iterator(); ++it) ++n;
  return n;
}
}  // namespace

// Each case: what stands below the root before the walk, the folder asked for, and what the
// walk must give.
TEST_F(FileTest, AFolderBelowARootIsMadeAndHeldWithoutFollowingLinks) {
  struct Case {
    const char* what;
    const char* link;  // a link to "outside" planted at this path, or null
    const char* file;  // a plain file planted at this path, or null
    const char* below;
    int error;
    const char* stoppedAt;  // below the root
  };
  const Case cases[] = {
      {"missing folders are made", nullptr, nullptr, "a/b/c", 0, ""},
      {"a link as the sub-folder", "root/sub2", nullptr, "sub2", ELOOP, "sub2"},
      {"a link in the middle", "root/a", nullptr, "a/b", ELOOP, "a"},
      {"a link deeper down", "root/x/y", nullptr, "x/y/z", ELOOP, "x/y"},
      {"a file where a folder belongs", nullptr, "root/f", "f/g", ENOTDIR, "f"},
      {"climbing out", nullptr, nullptr, "../outside", EINVAL, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string at = "case" + std::to_string(n++) + "/";
    WriteFile(at + "outside/keep", "keep");
    MakeFolder(at + "root");
    if (c.link != nullptr) {
      const std::string link(c.link);
      MakeFolder(at + link.substr(0, link.rfind('/')));
      MakeLink(Native(at + "outside"), at + link);
    }
    if (c.file != nullptr) WriteFile(at + c.file, "plain");
    GFolderBelow folder(Path(at + "root"), GPathName(GString(c.below)), true);
    EXPECT_EQ(c.error, folder.Error());
    EXPECT_EQ(c.error == 0, folder.IsOpen());
    if (c.error == 0) {
      // A file made through the held folder lands in it.
      GWriteFileAtomically(folder.Via(), GString("n.pdf"), GBuffer("x"), false);
      EXPECT_EQ("x", ReadFile(at + "root/" + c.below + "/n.pdf"));
    }
    if (*c.stoppedAt != 0) {
      EXPECT_TRUE(folder.StoppedAtLink());
      EXPECT_TRUE(folder.StoppedAt().Compare(Path(at + "root/" + c.stoppedAt)));
    }
    EXPECT_EQ(1u, Count(Native(at + "outside")));
  }
}

TEST_F(FileTest, AFolderSwappedForALinkAfterItWasOpenedIsStillTheOneWrittenInto) {
  MakeFolder("outside");
  GFolderBelow folder = GFolderBelow::Under(Path("root"), Path("root/sub"), true);
  ASSERT_TRUE(folder.IsOpen());
  std::filesystem::rename(Native("root/sub"), Native("root/moved"));
  MakeLink(Native("outside"), "root/sub");
  GWriteFileAtomically(folder.Via(), GString("n.pdf"), GBuffer("x"), false);
  EXPECT_EQ("x", ReadFile("root/moved/n.pdf"));
  EXPECT_EQ(0u, Count(Native("outside")));
  EXPECT_EQ(EINVAL, GFolderBelow::Under(Path("root"), Path("elsewhere/sub"), true).Error());
}

// The root's own path: a link of root's or of this account is followed (an administrator's or
// the server's own choice), a link of another user anywhere on it is refused, also one reached
// through a followed link. Another user's link needs root to be made.
TEST_F(FileTest, TheRootIsReachedOnlyThroughLinksOfRootOrThisAccount) {
  if (geteuid() != 0) GTEST_SKIP() << "links of another user can only be made as root";
  const uid_t other = 65534;
  struct Case {
    const char* what;
    const char* root;       // below the case folder
    const char* stoppedAt;  // below the case folder; empty when the root opens
  };
  const Case cases[] = {
      {"no link", "real/hf", ""},
      {"own link, relative target", "own/hf", ""},
      {"own link, absolute target", "ownabs/hf", ""},
      {"another user's link", "theirs/hf", "theirs"},
      {"own link to a path through another user's link", "ownviatheirs/hf", "theirs"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string at = "trusted" + std::to_string(n++) + "/";
    MakeFolder(at + "real/hf");
    MakeLink("real", at + "own");
    MakeLink(Native(at + "real"), at + "ownabs");
    MakeLink("real", at + "theirs");
    ASSERT_EQ(0, lchown(Native(at + "theirs").c_str(), other, other));
    MakeLink("theirs", at + "ownviatheirs");
    GFolderBelow folder(Path(at + c.root), GPathName(GString("out")), true);
    if (*c.stoppedAt == 0) {
      ASSERT_TRUE(folder.IsOpen()) << folder.Error();
      EXPECT_TRUE(std::filesystem::is_directory(Native(at + "real/hf/out")));
    } else {
      EXPECT_FALSE(folder.IsOpen());
      EXPECT_EQ(ELOOP, folder.Error());
      EXPECT_TRUE(folder.StoppedAtLink());
      EXPECT_TRUE(folder.StoppedAt().Compare(Path(at + c.stoppedAt)))
          << reinterpret_cast<const char*>(folder.StoppedAt().GetInternalString().ToUTF8().CStr());
      EXPECT_FALSE(std::filesystem::exists(Native(at + "real/hf/out")));
    }
  }
}
