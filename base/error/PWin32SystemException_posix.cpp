/*
 * Translates errno values to Windows error numbers, and those numbers to message text. A failed
 * call's errno goes through GWin32ErrorFromErrno, and PWin32SystemException later hands the
 * resulting number to GWin32SystemText. Both functions share the number constants and one marker
 * bit: an errno without a counterpart travels inside the number, so its own text can still be
 * looked up.
 */
#include <cerrno>
#include <cstring>

#include "base/error/PWin32SystemException.h"

namespace {
// The Windows error numbers that failures on this platform are reported with.
enum : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kNotSameDevice = 17,
  kWriteProtect = 19,
  kSharingViolation = 32,
  kNotSupported = 50,
  kFileExists = 80,
  kInvalidParameter = 87,
  kBrokenPipe = 109,
  kDiskFull = 112,
  kDirNotEmpty = 145,
  kAlreadyExists = 183,
  kFilenameTooLong = 206,
  kFileTooLarge = 223,
  kDirectory = 267,
  kIoDevice = 1117,
  kDiskQuotaExceeded = 1295,
  kTimeout = 1460,
  kCantResolveFilename = 1921,
};

struct SystemText {
  int error;
  const char* text;
};

// Every constant above has a row here; a number without one would give an empty message. The texts
// carry no line end because GWin32SystemText appends it.
const SystemText kSystemTexts[] = {
    {kFileNotFound, "The system cannot find the file specified."},
    {kPathNotFound, "The system cannot find the path specified."},
    {kTooManyOpenFiles, "The system cannot open the file: too many files are open."},
    {kAccessDenied, "Access is denied."},
    {kInvalidHandle, "The handle is invalid."},
    {kNotEnoughMemory, "Not enough memory is available to process this command."},
    {kNotSameDevice, "The system cannot move the file to a different disk drive."},
    {kWriteProtect, "The media is write protected."},
    {kSharingViolation, "The process cannot access the file because it is being used by another process."},
    {kNotSupported, "The request is not supported."},
    {kFileExists, "The file exists."},
    {kInvalidParameter, "The parameter is incorrect."},
    {kBrokenPipe, "The pipe has been ended."},
    {kDiskFull, "There is not enough space on the disk."},
    {kDirNotEmpty, "The directory is not empty."},
    {kAlreadyExists, "Cannot create a file when that file already exists."},
    {kFilenameTooLong, "The filename or extension is too long."},
    {kFileTooLarge, "The file size exceeds the limit allowed and cannot be saved."},
    {kDirectory, "The directory name is invalid."},
    {kIoDevice, "The request could not be performed because of an I/O device error."},
    {kDiskQuotaExceeded, "The disk quota has been exceeded."},
    {kTimeout, "This operation returned because the timeout period expired."},
    {kCantResolveFilename, "The name of the file cannot be resolved by the system."},
};
}  // namespace

// Several errno values share one number, so the result cannot be turned back: EACCES, EPERM and
// EISDIR all give 5. The kind of call matters only for ENOTDIR and EEXIST.
int GWin32ErrorFromErrno(int err, GErrnoCall call) {
  switch (err) {
    case 0:
      return 0;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return call == GErrnoCall::kFolder ? kDirectory : kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kAccessDenied;
    case EBUSY:
    case ETXTBSY:
    // On Linux EAGAIN equals EWOULDBLOCK and so gives 32 too; a separate label for it would not
    // compile.
    case EWOULDBLOCK:
      return kSharingViolation;
    case EEXIST:
      return call == GErrnoCall::kCreateFile ? kFileExists : kAlreadyExists;
    case ENOTEMPTY:
      return kDirNotEmpty;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EBADF:
      return kInvalidHandle;
    case ENOMEM:
      return kNotEnoughMemory;
    case EXDEV:
      return kNotSameDevice;
    case EROFS:
      return kWriteProtect;
    case ENOSYS:
    case ENOTSUP:
      return kNotSupported;
    case EINVAL:
      return kInvalidParameter;
    case EPIPE:
      return kBrokenPipe;
    case ENOSPC:
      return kDiskFull;
    case ENAMETOOLONG:
      return kFilenameTooLong;
    case EFBIG:
      return kFileTooLarge;
    case EIO:
      return kIoDevice;
    case EDQUOT:
      return kDiskQuotaExceeded;
    case ETIMEDOUT:
      return kTimeout;
    case ELOOP:
      return kCantResolveFilename;
    default:
      // The errno stays in the low bits: EDOM, 33 on Linux, gives 0x20000021.
      return kGErrnoErrorBit | err;
  }
}

void GWin32SystemText(int win32Error, GString& text) {
  text.Clear();
  for (const SystemText& entry : kSystemTexts) {
    if (entry.error == win32Error) {
      text = GString(entry.text);
      text += GString("\r\n");
      return;
    }
  }
  // The lower bound excludes the bare bit, which holds no errno. The upper one stops below
  // 0x40000000, so clearing the bit leaves a value from 1 to 0x1FFFFFFF.
  if (win32Error > kGErrnoErrorBit && win32Error < 2 * kGErrnoErrorBit) {
    char buffer[256];
    // The GNU form of strerror_r may return a static string and leave buffer unused, so the
    // returned pointer is what gets read.
    const char* message = strerror_r(win32Error & ~kGErrnoErrorBit, buffer, sizeof buffer);
    text = GString::FromUTF8(message);
    text += GString("\r\n");
  }
}
