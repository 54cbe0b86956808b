/*
 * Turns the name of an inter-process object into a file path inside a private folder of the user.
 * ObjectPath has MapName split the name into folder and file parts, asks Root for the checked top
 * folder, then makes the namespace folders one level at a time. Root reads the environment at each
 * call and keeps nothing between calls.
 */
#include "base/ipc/GIPCFolder.h"

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "base/error/GCustomException.h"
#include "base/file/GPrivateFolder.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

namespace {
[[noreturn]] void RefuseFolder(const std::string& path, const std::string& why) {
  GString text = GString::FromUTF8(("The inter-process folder " + path + " " + why).c_str());
  throw GCustomException(GException::kGeneralError, text);
}

// A relative or empty XDG_RUNTIME_DIR is passed over, so the result is an absolute path in either
// case.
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
  GMakePrivateFolder(root, "The inter-process folder");
  return GBuffer(root.data(), static_cast<int>(root.size()));
}

GBuffer GIPCFolder::ObjectPath(const GString& fullName, const char* suffix, GBuffer& root) {
  GBuffer folder;
  GBuffer file;
  MapName(fullName, suffix, folder, file);
  root = Root();
  std::string path(root.Data(), root.Length());
  // The namespace folders lie inside the checked private folder and are kept as private as it.
  std::string relative(folder.Data() != nullptr ? folder.Data() : "", folder.Length());
  // Parents are made before children: for "Session/3" the first turn makes root/Session and the
  // second root/Session/3. An empty relative part skips the loop, and the file lies directly in
  // the root.
  size_t from = 0;
  while (from < relative.size()) {
    size_t slash = relative.find('/', from);
    if (slash == std::string::npos) slash = relative.size();
    path += '/';
    path.append(relative, from, slash - from);
    GMakePrivateFolder(path, "The inter-process folder");
    from = slash + 1;
  }
  path += '/';
  path.append(file.Data(), file.Length());
  return GBuffer(path.data(), static_cast<int>(path.size()));
}
