#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A local user of its own group, made for one test (root only) and removed with the holder: the
// caller whose rights a server must judge. Made() is false when it could not be made (not root,
// or the system refused); the test then skips.
class ThrowawayUser {
 public:
  ThrowawayUser();
  ~ThrowawayUser();
  ThrowawayUser(const ThrowawayUser&) = delete;
  ThrowawayUser& operator=(const ThrowawayUser&) = delete;

  bool Made() const { return mMade; }
  // Both the user's and its group's name.
  const std::string& Name() const { return mName; }
  uid_t User() const { return mUser; }
  gid_t Group() const { return mGroup; }

  // Runs this test program again as the user (its group its only one), with only the test named
  // by the filter and the environment given ("NAME=value"); true when that test passed.
  bool RunTestAsUser(const std::string& filter, const std::vector<std::string>& environment) const;

 private:
  std::string mName;
  bool mMadeGroup = false;
  bool mMade = false;
  uid_t mUser = 0;
  gid_t mGroup = 0;
};
