/*
 * Turns failures reported as Windows numbers, errno values, descriptors, handles or HRESULT codes
 * into exceptions, with errno translated by GWin32ErrorFromErrno.
 */
#include "base/error/GThrowHelpers.h"

#include <cerrno>

#include "base/error/PWin32SystemException.h"
#include "base/path/GPathName.h"

namespace {
constexpr int kHResultError = 40071;
constexpr int kInvalidPath = 40068;
constexpr int kWin32Facility = 7;
}  // namespace

void ThrowWin32Error(int win32Error) {
  if (win32Error != 0) throw PWin32SystemException(win32Error);
}

void ThrowErrno(int err) { ThrowErrno(err, GErrnoCall::kGeneral); }

void ThrowErrno(int err, GErrnoCall call) {
  int win32 = GWin32ErrorFromErrno(err, call);
  // An errno of 0 maps to 0, which would read as success, so the number for EIO, 1117, is thrown
  // instead.
  throw PWin32SystemException(win32 != 0 ? win32 : GWin32ErrorFromErrno(EIO));
}

void ThrowLastErrorIfFailed(bool result) {
  // errno is read only now, so this must run before another call can overwrite it.
  if (!result && errno != 0) ThrowErrno(errno);
}

int ThrowLastErrorIfInvalidHandle(int descriptor) {
  if (descriptor >= 0) return descriptor;
  if (errno != 0) ThrowErrno(errno);
  return -1;
}

void* ThrowLastErrorIfInvalidHandle(void* handle) {
  if (handle != nullptr && handle != reinterpret_cast<void*>(-1)) return handle;
  if (errno != 0) ThrowErrno(errno);
  return nullptr;
}

void ThrowIfFailedHResult(GHResult result) {
  if (result == 0) return;
  // The facility sits in bits 16 to 28: 0x80070005 shifted gives 0x8007, and the mask leaves 7.
  if (((static_cast<uint32_t>(result) >> 16) & 0x1FFF) == kWin32Facility) throw PWin32SystemException(result);
  throw GSimpleException(kHResultError);
}

void ThrowIfRelativePath(const GPathName& path) {
  if (path.IsRelative()) throw GSimpleException(kInvalidPath);
}
