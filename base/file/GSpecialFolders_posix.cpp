/*
 * Reads the environment and the user database for the special folders. Environment values come
 * first where they are usable, and fallbacks cover the rest.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/file/PPosixSpecialFolders.h"
#include "base/string/GString.h"

namespace {
// The entry's strings point into the buffer, so the buffer must outlive their use. An unknown user
// gives return code 0 with a null result, hence both tests.
bool LookUpUser(struct passwd& entry, std::vector<char>& buffer) {
  struct passwd* found = nullptr;
  buffer.resize(16384);
  return getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr;
}
}  // namespace

bool PPosixSpecialFolders::GetRootOverride(GString& out) {
  const char* root = getenv("QX_ROOT");
  if (root == nullptr || root[0] == '\0') return false;
  out = GString::FromUTF8(root);
  return true;
}

bool PPosixSpecialFolders::GetHomeFolder(GString& out) {
  const char* home = getenv("HOME");
  // A relative or empty $HOME is ignored in favour of the user database.
  if (home != nullptr && home[0] == '/') {
    out = GString::FromUTF8(home);
    return true;
  }
  struct passwd entry;
  std::vector<char> buffer;
  if (!LookUpUser(entry, buffer) || entry.pw_dir == nullptr || entry.pw_dir[0] != '/') return false;
  out = GString::FromUTF8(entry.pw_dir);
  return true;
}

void PPosixSpecialFolders::GetUserName(GString& out) {
  struct passwd entry;
  std::vector<char> buffer;
  if (LookUpUser(entry, buffer) && entry.pw_name != nullptr && entry.pw_name[0] != '\0') {
    out = GString::FromUTF8(entry.pw_name);
  } else {
    out = GString(static_cast<unsigned>(getuid()));
  }
}

void PPosixSpecialFolders::GetUserDebugFolder(GString& out) {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  // The fallback carries the effective user id, the one GCheckPrivateFolder compares with the
  // owner: id 1000 gives /tmp/quarrix-debug-1000.
  std::string folder = runtime != nullptr && runtime[0] == '/' ? std::string(runtime) + "/quarrix-debug"
                                                               : "/tmp/quarrix-debug-" + std::to_string(geteuid());
  out = GString::FromUTF8(folder.c_str());
}
