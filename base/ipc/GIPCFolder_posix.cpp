#include "base/ipc/GIPCFolder.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "base/error/GCustomException.h"
#include "base/error/PWin32SystemException.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

namespace {
[[noreturn]] void RefuseFolder(const std::string& path, const std::string& why) {
  GString text = GString::FromUTF8(("The inter-process folder " + path + " " + why).c_str());
  throw GCustomException(GException::kGeneralError, text);
}

void MakeFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    GString text;
    GWin32SystemText(GWin32ErrorFromErrno(errno, GErrnoCall::kFolder), text);
    PWin32SystemException::RemoveTrailingLineEnd(text);
    GBuffer reason = text.ToUTF8();
    RefuseFolder(path, "cannot be made: " + std::string(reason.Data() != nullptr ? reason.Data() : "", reason.Length()));
  }
}

std::string DefaultRoot() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/quarrix-ipc";
  return "/tmp/quarrix-ipc-" + std::to_string(geteuid());
}
}  // namespace

GBuffer GIPCFolder::Root() {
  const char* configured = std::getenv(kEnvironmentVariable);
  std::string root = configured != nullptr && configured[0] != 0 ? configured : DefaultRoot();
  if (root[0] != '/') RefuseFolder(root, "is not an absolute path");
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  MakeFolder(root);
  // Another user could have made the folder first (under /tmp anyone can), or it could be a link
  // to somewhere else: either way objects in it would be open to others.
  struct stat st;
  if (lstat(root.c_str(), &st) != 0) RefuseFolder(root, "cannot be read");
  if (!S_ISDIR(st.st_mode)) RefuseFolder(root, "is not a folder");
  if (st.st_uid != geteuid()) RefuseFolder(root, "belongs to another user");
  if ((st.st_mode & 077) != 0) RefuseFolder(root, "is open to other users");
  return GBuffer(root.data(), static_cast<int>(root.size()));
}

GBuffer GIPCFolder::ObjectPath(const GString& fullName, const char* suffix, GBuffer& root) {
  GBuffer folder;
  GBuffer file;
  MapName(fullName, suffix, folder, file);
  root = Root();
  std::string path(root.Data(), root.Length());
  // The namespace folders lie inside the checked private folder, so no one else can have put
  // anything in their place.
  std::string relative(folder.Data() != nullptr ? folder.Data() : "", folder.Length());
  size_t from = 0;
  while (from < relative.size()) {
    size_t slash = relative.find('/', from);
    if (slash == std::string::npos) slash = relative.size();
    path += '/';
    path.append(relative, from, slash - from);
    MakeFolder(path);
    from = slash + 1;
  }
  path += '/';
  path.append(file.Data(), file.Length());
  return GBuffer(path.data(), static_cast<int>(path.size()));
}
