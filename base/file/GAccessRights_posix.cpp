/*
 * Answers who may read, write or execute a path from one of two sources: the mode bits that stat
 * returns, or the system's own access check. GGetAccess examines the path first and then branches
 * on the trustee. GIsWritable looks at the write bits itself and then goes through GCheckAccess
 * for the current user.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/error/GErrorContext.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/GAccessRights.h"
#include "base/path/GPathName.h"

namespace {
constexpr int kUnspecifiedFailure = static_cast<int>(0x80004005u);  // E_FAIL

struct stat Examine(const GBuffer& file) {
  struct stat info;
  if (stat(file.CStr(), &info) != 0) throw PWin32SystemException(GWin32ErrorFromErrno(errno));
  return info;
}

void Answer(bool* out, bool value) {
  if (out != nullptr) *out = value;
}

// AT_EACCESS tests the effective user and group; without it the real ids would count. A failure of
// the check itself also reads as not permitted.
bool Permitted(const GBuffer& file, int mode) { return faccessat(AT_FDCWD, file.CStr(), mode, AT_EACCESS) == 0; }
}  // namespace

void GGetAccess(const GPathName& path, int trustee, bool* read, bool* write, bool* execute) {
  GErrorContext::Scope scope(path);
  GBuffer file = path.GetLongNativePath().ToUTF8();
  // Done before the trustee is looked at, so a missing path raises here instead of coming back as
  // false answers.
  struct stat info = Examine(file);
  switch (trustee) {
    case kTrusteeCurrentUser:
      if (read != nullptr) *read = Permitted(file, R_OK);
      if (write != nullptr) *write = Permitted(file, W_OK);
      if (execute != nullptr) *execute = Permitted(file, X_OK);
      return;
    case kTrusteeOwner:
      Answer(read, (info.st_mode & S_IRUSR) != 0);
      Answer(write, (info.st_mode & S_IWUSR) != 0);
      Answer(execute, (info.st_mode & S_IXUSR) != 0);
      return;
    case kTrusteeEveryone:
      Answer(read, (info.st_mode & S_IROTH) != 0);
      Answer(write, (info.st_mode & S_IWOTH) != 0);
      Answer(execute, (info.st_mode & S_IXOTH) != 0);
      return;
    default:
      throw PWin32SystemException(kUnspecifiedFailure);
  }
}

bool GIsWritable(const GPathName& path) {
  {
    GErrorContext::Scope scope(path);
    struct stat info = Examine(path.GetLongNativePath().ToUTF8());
    // The read-only attribute: nobody may write, whatever the system would let root do.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  }
  bool write = false;
  GCheckAccess(path, kTrusteeCurrentUser, nullptr, &write, nullptr);
  return write;
}
