#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "base/file/PPosixSpecialFolders.h"
#include "base/string/GString.h"

namespace {
bool ReadLinkText(const char* link, GString& out) {
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t n = readlink(link, buffer.data(), buffer.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) < buffer.size()) {
      out = GString::FromUTF8(buffer.data(), static_cast<int>(n));
      return true;
    }
    buffer.resize(2 * buffer.size());
  }
}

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

void PPosixSpecialFolders::GetExecutablePath(GString& out) {
  if (!ReadLinkText("/proc/self/exe", out)) out.Clear();
}

void PPosixSpecialFolders::GetModulePath(GString& out) {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&PPosixSpecialFolders::GetModulePath), &info) != 0 && info.dli_fname != nullptr &&
      info.dli_fname[0] == '/') {
    out = GString::FromUTF8(info.dli_fname);
    return;
  }
  // A static library's code lies in the program itself, which dladdr names as given on its
  // command line.
  GetExecutablePath(out);
}
