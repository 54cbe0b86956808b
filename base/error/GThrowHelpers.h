#pragma once

#include <cstdint>

class GPathName;
enum class GErrnoCall;

// HRESULT-style result codes, as the platform layers that carry COM results report them.
using GHResult = int32_t;

// Code 0 does nothing; any other Windows error number throws PWin32SystemException with it.
void ThrowWin32Error(int win32Error);
// The failure of a system call: throws PWin32SystemException with the Windows number of the errno
// value, as that kind of call reports it (GWin32ErrorFromErrno). A failed call always sets errno;
// should one not, the failure still raises (as an I/O error) rather than pass as success.
[[noreturn]] void ThrowErrno(int err);
[[noreturn]] void ThrowErrno(int err, GErrnoCall call);
// After a call that reports failure with false: errno tells why. An errno of 0 throws nothing.
void ThrowLastErrorIfFailed(bool result);
// A descriptor below 0 is a failure: errno 0 gives -1 back, any other errno throws.
int ThrowLastErrorIfInvalidHandle(int descriptor);
// A null pointer or the invalid-handle value ((void*)-1, MAP_FAILED) is a failure: errno 0
// gives null back, any other errno throws.
void* ThrowLastErrorIfInvalidHandle(void* handle);
// 0 does nothing; a Win32-facility (7) failure throws PWin32SystemException with the whole value;
// any other value throws GSimpleException 40071.
void ThrowIfFailedHResult(GHResult result);
// GSimpleException 40068 for a relative path; the file-system layer calls it before it touches a
// path.
void ThrowIfRelativePath(const GPathName& path);
