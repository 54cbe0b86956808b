// What a caller may name to a server: the walk of a path with another user's id and groups,
// over a real tree of folders whose owners and modes the test sets (so it needs root).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "soap/frame/GQXCCallerAccess.h"

namespace {

// Ids no account of the machine needs to have: the check reads them from the file system only.
constexpr long kCaller = 61001;
constexpr long kStranger = 61002;
constexpr long kTeam = 61010;

class CallerAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files to other users needs root";
    char pattern[] = "/tmp/qx-caller-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(pattern));
    mRoot = pattern;
    ASSERT_EQ(0, ::chmod(mRoot.c_str(), 0755));
    Folder("mine", kCaller, kCaller, 0700);
    Folder("mine/sub", kCaller, kCaller, 0755);
    Folder("private", kStranger, kStranger, 0700);
    Folder("private/inner", kStranger, kStranger, 0777);
    Folder("readonly", kStranger, kStranger, 0755);
    Folder("team", kStranger, kTeam, 0770);
    Folder("teamread", kStranger, kTeam, 0750);
    Folder("shared", kStranger, kStranger, 01777);
    Folder("ownshared", kCaller, kCaller, 01777);
    File("private/secret", kStranger, 0600);
    File("readonly/open", kStranger, 0644);
    File("mine/own", kCaller, 0600);
    ASSERT_EQ(0, ::symlink((mRoot + "/private").c_str(), (mRoot + "/mine/link").c_str()));
  }
  void TearDown() override {
    if (!mRoot.empty()) std::system(("rm -rf '" + mRoot + "'").c_str());
  }

  void Folder(const std::string& name, long user, long group, mode_t mode) {
    const std::string path = mRoot + "/" + name;
    ASSERT_EQ(0, ::mkdir(path.c_str(), 0700));
    ASSERT_EQ(0, ::chown(path.c_str(), static_cast<uid_t>(user), static_cast<gid_t>(group)));
    ASSERT_EQ(0, ::chmod(path.c_str(), mode));
  }
  void File(const std::string& name, long user, mode_t mode) {
    const std::string path = mRoot + "/" + name;
    ASSERT_EQ(0, ::close(::creat(path.c_str(), 0600)));
    ASSERT_EQ(0, ::chown(path.c_str(), static_cast<uid_t>(user), static_cast<gid_t>(user)));
    ASSERT_EQ(0, ::chmod(path.c_str(), mode));
  }

  std::string mRoot;
};

TEST_F(CallerAccessTest, TheCallerMayDoOnlyWhatItCouldDoItself) {
  const int read = kGQXCRead | kGQXCSearch;
  const int write = kGQXCWrite | kGQXCSearch;
  const int take = kGQXCRead | kGQXCWrite | kGQXCSearch | kGQXCTake;
  const int make = write | kGQXCMayBeMissing;
  const struct {
    const char* path;  // below the test's root; a leading '!' for a path given as it is
    int rights;
    std::vector<long> groups;
    bool allowed;
  } cases[] = {
      {"mine", take, {kCaller}, true},
      {"mine/sub", write, {kCaller}, true},
      {"mine/own", kGQXCRead, {kCaller}, true},
      {"mine/new/deeper", make, {kCaller}, true},            // made by the server where the caller could
      {"private", read, {kCaller}, false},                   // another user's private folder
      {"private/inner", write, {kCaller}, false},            // open itself, but not reachable
      {"private/secret", kGQXCRead, {kCaller}, false},
      {"private/new", make, {kCaller}, false},
      {"readonly", read, {kCaller}, true},
      {"readonly", write, {kCaller}, false},
      {"readonly/new", make, {kCaller}, false},              // the server would make it where the caller may not
      {"readonly/open", kGQXCRead, {kCaller}, true},
      {"team", take, {kCaller, kTeam}, true},                // the group's bits for a member
      {"team", read, {kCaller}, false},                      // and nothing for the rest
      {"teamread", write, {kCaller, kTeam}, false},
      {"shared", write, {kCaller}, true},                    // anyone may add files to a sticky folder
      {"shared", take, {kCaller}, false},                    // but not take out others'
      {"ownshared", take, {kCaller}, true},                  // unless it is the caller's own
      {"mine/link", read, {kCaller}, false},                 // a link is never followed
      {"mine/link/inner", write, {kCaller}, false},
      {"mine/../private", read, {kCaller}, false},
      {"!relative/path", read, {kCaller}, false},
      {"!", read, {kCaller}, false},
  };
  for (const auto& item : cases) {
    const std::string path = item.path[0] == '!' ? std::string(item.path + 1) : mRoot + "/" + item.path;
    std::string why;
    EXPECT_EQ(item.allowed, GQXCUserMayUse(kCaller, item.groups, path, item.rights, why))
        << item.path << " rights " << item.rights << ": " << why;
    if (!item.allowed) {
      EXPECT_FALSE(why.empty()) << item.path;
    }
  }
}

TEST_F(CallerAccessTest, ACallOfTheProcessItselfIsNotRestricted) {
  // No connection on this thread: the process acts for itself.
  std::string why;
  EXPECT_TRUE(GQXCCallerMayUse(mRoot + "/private/secret", kGQXCRead, why)) << why;
}

}  // namespace
