/*
 * Lets the test binary play a child process when the role variable is set. The static object
 * sChildRole does this before main: its constructor splits the role, carries it out, writes the
 * outcome to the file named in the last field and ends the process. The parent picks that file up
 * with ReadWhenPresent.
 */
#include "base/process/tests/ProcessTestChild.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/error/GException.h"
#include "base/path/GPathName.h"
#include "base/process/GLockFileGuard.h"
#include "base/system/GSystem.h"

namespace {
// An empty field at the end is dropped: "a|b|" gives two parts. Arguments relies on this, as the
// last argument in cmdline ends with a separator too.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// Written beside and renamed, so that a waiting parent never reads half a file.
void WriteResult(const std::string& file, const std::string& text) {
  std::ofstream(file + ".part") << text;
  std::rename((file + ".part").c_str(), file.c_str());
}

// A constructor that runs before main is handed no argv, so the arguments come from /proc, each
// ended by a zero byte. Counting from 1 skips argv[0].
std::string Arguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> items = Split(all, '\0');
  std::string lines;
  for (size_t i = 1; i < items.size(); ++i) lines += items[i] + "\n";
  return lines;
}

// The guard lets go on return, before the result is written, so "1" means that the lock was
// obtained, not that it is still held.
std::string TakeLock(const std::vector<std::string>& role) {
  try {
    GLockFileGuard guard(GPathName(role[3].c_str()), std::atoi(role[1].c_str()), role[2] == "1");
    return guard.IsLocked() ? "1" : "0";
  } catch (const GException& e) {
    return "E" + std::to_string(e.GetCode());
  }
}

// Runs before the tests are registered: a child does its part and leaves at once.
struct ChildRole {
  ChildRole() {
    const char* value = std::getenv(kChildRoleVariable);
    if (value == nullptr) return;
    std::vector<std::string> role = Split(value, '|');
    if (role.size() == 2 && role[0] == "argv") {
      WriteResult(role[1], std::to_string(getpid()) + "\n" + Arguments());
    } else if (role.size() == 5 && role[0] == "lock") {
      WriteResult(role[4], TakeLock(role));
    }
    // _exit skips exit handlers and static destructors, and with them the flushing of stdio. An
    // unknown role ends here too, without a result file, so that a child does not go on to run the
    // tests.
    std::fflush(nullptr);
    _exit(0);
  }
} sChildRole;
}  // namespace

// Looks at least once, then every 10 ms until the timeout. An empty result means either no file or
// an empty one.
std::string ReadWhenPresent(const std::string& file, int timeoutMilliseconds) {
  for (int waited = 0;; waited += 10) {
    std::ifstream in(file);
    if (in) return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (waited >= timeoutMilliseconds) return std::string();
    GSystem::Sleep(10);
  }
}
