#pragma once

#include "base/error/GException.h"

// A failed system call (code 40073). It carries the Windows error number that the failure maps
// to (GWin32ErrorFromErrno), because messages and callers branch on those numbers; the message
// is the system text of that number.
class PWin32SystemException : public GException {
 public:
  static constexpr int kCode = 40073;

  explicit PWin32SystemException(int win32Error);
  PWin32SystemException(const PWin32SystemException& other);
  PWin32SystemException& operator=(const PWin32SystemException& other);

  int GetWin32Error() const { return mWin32Error; }
  // The system text of the error number, formatted anew at each call, without a final CR LF;
  // empty for a number without text.
  const GString& GetMessage() const override;

  // Removes a final CR LF (a lone final LF stays).
  static void RemoveTrailingLineEnd(GString& text);

 private:
  int mWin32Error;
  mutable GString mMessage;
};

// Which kind of Windows call a failed POSIX call stands for, where Windows reports cases apart
// that one errno value covers.
enum class GErrnoCall {
  kGeneral,     // EEXIST gives 183, ENOTDIR 3
  kCreateFile,  // creating a file that must not exist: EEXIST gives 80
  kFolder,      // a call on a folder: ENOTDIR gives 267
};

// The Windows error number for an errno value: ENOENT 2, ENOTDIR 3, EACCES and EPERM 5, EBUSY and
// EWOULDBLOCK (a held lock) 32, EEXIST 80 or 183, ENOTEMPTY 145, and so on. 0 gives 0; a value
// without a Windows counterpart gives kGErrnoErrorBit plus the errno value.
int GWin32ErrorFromErrno(int err, GErrnoCall call = GErrnoCall::kGeneral);
// The application bit of Windows error numbers marks an errno value carried as it is.
constexpr int kGErrnoErrorBit = 0x20000000;
// The system's text of a Windows error number, ending in CR LF as the system gives it; empty for
// a number it has no text for.
void GWin32SystemText(int win32Error, GString& text);
