/*
 * Keeps the open mode, position and size of a file and leaves the system calls to the handle
 * methods of the base class. SetPosition just marks the position dirty; Read and Write hand it to
 * the system before they transfer and then move the cached value along. A deferred write open
 * holds a read handle until the first Write swaps it.
 */
#include "base/file/GFile.h"

#include "base/error/GErrorContext.h"
#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/string/GBuffer.h"

PPosixFileImp::~PPosixFileImp() = default;

GFile::GFile(const GPathName& path)
    : mPath(path),
      mWriteDeferred(false),
      mMode(0),
      mOpen(false),
      mPositionDirty(false),
      mCachedPosition(0),
      mCachedSize(-1) {}

GFile::~GFile() {
  try {
    CloseHandle();
  } catch (const GException&) {
  }
}

void GFile::Open(int mode) {
  if (mOpen) return;
  GErrorContext::Scope scope(mPath);
  mMode = mode;
  if ((mode & kWrite) && !(mode & (kCreate | kTruncate | kShareWrite))) {
    mWriteDeferred = true;
    OpenWith(kRead);
  } else {
    mWriteDeferred = false;
    OpenWith(mode);
  }
  // Reached only when the handle was opened, so a failed Open can be tried again.
  mOpen = true;
}

void GFile::OpenWith(int mode) {
  if (mode & (kCreate | kTruncate)) {
    GPathName parent = mPath.GetParent();
    if (!parent.IsEmpty() && !GFolderExists(parent)) GCreateFolder(parent);
  }
  OpenHandle(mode);
  // The size may have changed while no handle was held, or by truncation, so it is asked for
  // afresh.
  mCachedSize = -1;
}

int GFile::Read(GBuffer& buffer, int n) {
  buffer.SetLength(0);
  if (n <= 0) return 0;
  GErrorContext::Scope scope(mPath);
  if (mPositionDirty) {
    SyncHandlePosition();
    mPositionDirty = false;
  }
  int count = ReadHandle(buffer, n);
  if (mCachedPosition >= 0) {
    mCachedPosition += count;
  } else {
    mCachedPosition = GetHandlePosition();
  }
  return count;
}

int GFile::Write(const GBuffer& buffer) {
  GErrorContext::Scope scope(mPath);
  if (mWriteDeferred) {
    // The position must be taken while the old handle exists, since the new one starts at 0. After
    // reading 100 bytes, a write of 20 seeks to 100 and ends at 120.
    if (GetPosition() != 0) mPositionDirty = true;
    CloseHandle();
    mWriteDeferred = false;
    try {
      OpenWith(mMode);
    } catch (...) {
      // The next write tries the reopening again.
      mWriteDeferred = true;
      throw;
    }
  }
  int n = buffer.Length();
  // Comes after the reopening, so even an empty write obtains write access or raises.
  if (n == 0) return 0;
  if (mPositionDirty) {
    SyncHandlePosition();
    mPositionDirty = false;
  }
  WriteHandle(buffer);
  if (mCachedPosition >= 0) {
    mCachedPosition += n;
  } else {
    mCachedPosition = GetHandlePosition();
  }
  // With a cached size of 100, writing 20 bytes at 90 raises it to 110; a write that ends inside
  // the file leaves it alone.
  if (mCachedSize >= 0 && mCachedPosition > mCachedSize) mCachedSize = mCachedPosition;
  return n;
}

void GFile::SetPosition(int64_t position) {
  if (position == mCachedPosition) return;
  mCachedPosition = position;
  mPositionDirty = true;
}

int64_t GFile::GetPosition() {
  if (mCachedPosition < 0) {
    GErrorContext::Scope scope(mPath);
    mCachedPosition = GetHandlePosition();
  }
  return mCachedPosition;
}

int64_t GFile::GetSize() {
  if (mCachedSize >= 0) return mCachedSize;
  GErrorContext::Scope scope(mPath);
  mCachedSize = HasHandle() ? GetHandleSize() : GetPathSize(mPath);
  return mCachedSize;
}

void GFile::Sync() {
  if (!HasHandle()) return;
  GErrorContext::Scope scope(mPath);
  SyncHandle();
}
