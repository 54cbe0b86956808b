#pragma once

#include <cerrno>

#include "base/error/PWin32SystemException.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

// What the platform bodies hand to the system for a path: its long native form in UTF-8, the
// encoding of file names here. CStr() of the result is the terminated text.
inline GBuffer PPosixNativeBytes(const GPathName& path) { return path.GetLongNativePath().ToUTF8(); }

// Raises the failure of a system call as its Windows error number. A failed call always sets
// errno; should one not, the failure still raises (as an I/O error) rather than pass as success.
[[noreturn]] inline void PPosixThrowErrno(int err, GErrnoCall call = GErrnoCall::kGeneral) {
  int win32 = GWin32ErrorFromErrno(err, call);
  throw PWin32SystemException(win32 != 0 ? win32 : GWin32ErrorFromErrno(EIO));
}
