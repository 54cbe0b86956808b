/*
 * Makes a group and a user with the system's account tools, then runs the current test executable
 * again under their ids. The constructor stops at the first step that fails and sets mMade last,
 * once the ids are known; RunTestAsUser starts nothing without it.
 */
#include "testing/ThrowawayUser.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "testing/FreePort.h"

ThrowawayUser::ThrowawayUser() {
  if (::geteuid() != 0) return;
  // The process id keeps the names of test programs running side by side apart.
  mName = "qxtest" + std::to_string(::getpid());
  mMadeGroup = std::system(("groupadd " + mName + " >/dev/null 2>&1").c_str()) == 0;
  if (!mMadeGroup) return;
  if (std::system(("useradd -M -N -g " + mName + " -s /usr/sbin/nologin " + mName + " >/dev/null 2>&1").c_str()) !=
      0)
    return;
  const passwd* entry = ::getpwnam(mName.c_str());
  if (entry == nullptr) return;
  mUser = entry->pw_uid;
  mGroup = entry->pw_gid;
  mMade = true;
}

ThrowawayUser::~ThrowawayUser() {
  if (mMade || !mName.empty()) std::system(("userdel " + mName + " >/dev/null 2>&1").c_str());
  // The group goes last: groupdel refuses one that is still a user's primary group.
  if (mMadeGroup) std::system(("groupdel " + mName + " >/dev/null 2>&1").c_str());
}

bool ThrowawayUser::RunTestAsUser(const std::string& filter, const std::vector<std::string>& environment) const {
  if (!mMade) return false;
  std::vector<std::string> strings = environment;
  // The user's program cannot see which ports this user's programs reserved: it takes ports
  // reserved here instead, which stay reserved while this program lives.
  std::string ports = std::string(kTestPortsVariable) + "=";
  for (int i = 0; i < 32; ++i) {
    const int port = FreePort();
    if (port < 0) break;
    ports += (i == 0 ? "" : ",") + std::to_string(port);
  }
  strings.push_back(ports);
  strings.push_back("PATH=/usr/bin:/bin");
  strings.push_back("HOME=/");
  std::vector<char*> envp;
  // The pointers lead into the strings, so nothing may be added to the vector from here on.
  for (std::string& text : strings) envp.push_back(&text[0]);
  envp.push_back(nullptr);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filterOption = "--gtest_filter=" + filter;
  char* arguments[] = {&self[0], &filterOption[0], nullptr};
  const gid_t group = mGroup;
  const uid_t user = mUser;
  // After fork only system calls: the test program may run threads.
  const pid_t child = ::fork();
  if (child == 0) {
    // The user id changes last: once root is given up, the two group calls would be refused.
    if (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0) ::_exit(120);
    ::execve(self.c_str(), arguments, envp.data());
    ::_exit(121);
  }
  if (child < 0) return false;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal, or ending with 120 or 121 before the test program ran, counts as
  // not passed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
