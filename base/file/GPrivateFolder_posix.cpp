/*
 * Makes a folder for one user and checks what really stands at the path. Making relies on the same
 * check as looking, so a folder that was already there gets no exemption, and each refusal is
 * raised through Refuse.
 */
#include "base/file/GPrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/error/GCustomException.h"
#include "base/error/PWin32SystemException.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

namespace {
[[noreturn]] void Refuse(const std::string& path, const char* what, const std::string& why) {
  GString text = GString::FromUTF8((std::string(what) + " " + path + " " + why).c_str());
  throw GCustomException(GException::kGeneralError, text);
}
}  // namespace

void GMakePrivateFolder(const std::string& path, const char* what) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    GString text;
    GWin32SystemText(GWin32ErrorFromErrno(errno, GErrnoCall::kFolder), text);
    PWin32SystemException::RemoveTrailingLineEnd(text);
    GBuffer reason = text.ToUTF8();
    Refuse(path, what, "cannot be made: " + std::string(reason.Data() != nullptr ? reason.Data() : "", reason.Length()));
  }
  // False here means the folder vanished between mkdir and the check.
  if (!GCheckPrivateFolder(path, what)) Refuse(path, what, "cannot be read");
}

bool GCheckPrivateFolder(const std::string& path, const char* what) {
  struct stat st;
  // lstat looks at a link itself, so a link to a good folder is still refused.
  if (lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return false;
    Refuse(path, what, "cannot be read");
  }
  if (!S_ISDIR(st.st_mode)) Refuse(path, what, "is not a folder");
  if (st.st_uid != geteuid()) Refuse(path, what, "belongs to another user");
  // Any group or other bit refuses: 0750 leaves 050, while 0700 leaves 0.
  if ((st.st_mode & 077) != 0) Refuse(path, what, "is open to other users");
  return true;
}
