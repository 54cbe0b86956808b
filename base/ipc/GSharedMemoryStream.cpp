/*
 * Reads and writes integers and length-prefixed buffers at a cursor in a shared block, under a
 * named mutex. Create or Open must come first: each replaces the lock, takes it and then attaches
 * the block. mLockCount lets holds nest, so the mutex is taken by the outermost hold and released
 * when that one ends. All reads and writes share the one cursor, so callers that need a certain
 * place set it inside their own hold.
 */
#include "base/ipc/GSharedMemoryStream.h"

#include "base/error/GException.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

GSharedMemoryStream::Hold::~Hold() {
  try {
    mStream.Unlock();
  } catch (...) {
    // Releasing a mutex this thread holds does not fail; nothing to add to a pending error.
  }
}

GSharedMemoryStream::GSharedMemoryStream() : mCursor(0), mLockCount(0), mOwned(false) {}

GSharedMemoryStream::~GSharedMemoryStream() {
  try {
    Close();
  } catch (...) {
    // A destructor has no one to report to.
  }
}

void GSharedMemoryStream::MakeLock(const GString& name) {
  Close();
  // The mutex name is made without the namespace prefix, so blocks of the same name in different
  // sessions share one mutex.
  mLock.reset(new GIPMutex(kGIPCSharedLock, name));
  mLockCount = 0;
  mCursor = 0;
}

void GSharedMemoryStream::Create(const GString& namespacePrefix, const GString& name, int usableSize,
                                 bool& created) {
  MakeLock(name);
  Hold hold(*this);
  mMemory.CreateOrOpen(namespacePrefix, name, usableSize, created);
  // Set only after the block is attached; when attaching raises, Close has just the lock to drop.
  mOwned = true;
}

void GSharedMemoryStream::Open(const GString& namespacePrefix, const GString& name) {
  MakeLock(name);
  Hold hold(*this);
  mMemory.Open(namespacePrefix, name);
  mOwned = true;
}

void GSharedMemoryStream::Close() {
  if (!mLock) return;
  if (mOwned) {
    try {
      Lock();
    } catch (const GException&) {
      // The block is closed unlocked rather than left open.
    }
    try {
      mMemory.Close();
    } catch (const GException&) {
      // Closing is best effort: the block goes with the process in any case.
    }
    mOwned = false;
  }
  // However deep the holds were nested, the mutex was taken once and is released once. When the
  // Lock above failed, the count is zero and there is nothing to release.
  if (mLockCount > 0) {
    mLockCount = 0;
    mLock->Release();
  }
  mLock.reset();
}

void GSharedMemoryStream::Lock() {
  if (!mLock) throw GSimpleException(GSharedMemory::kNotOpen);
  // The count goes up after the mutex is taken, so a Lock that raises leaves it unchanged.
  if (mLockCount == 0) mLock->Lock();
  ++mLockCount;
}

void GSharedMemoryStream::Unlock() {
  // A Hold that outlives a Close finds the count at zero here and does nothing.
  if (mLockCount <= 0) return;
  if (--mLockCount == 0) mLock->Release();
}

int GSharedMemoryStream::Remaining() const {
  int size = mMemory.Size();
  // A cursor outside the block counts as no room left, so reads and writes there move nothing.
  return mCursor >= 0 && mCursor < size ? size - mCursor : 0;
}

int GSharedMemoryStream::ReadBytes(void* destination, int count) {
  Hold hold(*this);
  // Near the end the count is cut to what is left: asking for 10 bytes with 6 remaining gives 6. A
  // negative count gives 0.
  int n = count < Remaining() ? count : Remaining();
  if (n <= 0) return 0;
  mMemory.Read(mCursor, destination, n);
  mCursor += n;
  return n;
}

int GSharedMemoryStream::WriteBytes(const void* source, int count) {
  Hold hold(*this);
  int n = count < Remaining() ? count : Remaining();
  if (n <= 0) return 0;
  mMemory.Write(mCursor, source, n);
  mCursor += n;
  return n;
}

int32_t GSharedMemoryStream::ReadInt() {
  Hold hold(*this);
  int start = mCursor;
  // Checking for all 4 bytes first means an integer is never taken in part, and the cursor stays
  // put when this raises.
  if (Remaining() < 4) throw GSimpleException(kReadNoData);
  unsigned char bytes[4];
  if (ReadBytes(bytes, 4) < 4) {
    mCursor = start;
    throw GSimpleException(kReadFailed);
  }
  return GLoadLE32(bytes);
}

void GSharedMemoryStream::WriteInt(int32_t value) {
  Hold hold(*this);
  int start = mCursor;
  if (Remaining() < 4) throw GSimpleException(kWriteNoSpace);
  unsigned char bytes[4];
  GStoreLE32(bytes, value);
  if (WriteBytes(bytes, 4) < 4) {
    mCursor = start;
    throw GSimpleException(kWriteFailed);
  }
}

void GSharedMemoryStream::ReadBuffer(GBuffer& out) {
  Hold hold(*this);
  int start = mCursor;
  int32_t length = ReadInt();
  // The stored length comes from shared memory and is checked before Prepare, so a damaged one
  // cannot ask for a huge block. The cursor returns to the length word.
  if (length < 0 || length > Remaining()) {
    mCursor = start;
    throw GSimpleException(kReadNoData);
  }
  char* block = out.Prepare(length);
  // A length of 0 passes, because ReadBytes then returns 0, which is not less than the length.
  if (ReadBytes(block, length) < length) {
    mCursor = start;
    out.SetLength(0);
    throw GSimpleException(kReadFailed);
  }
  out.SetLength(length);
}

void GSharedMemoryStream::WriteBuffer(const GBuffer& data) {
  Hold hold(*this);
  int start = mCursor;
  // Length word and data are checked together, so no length is written without room for its data:
  // 5 bytes of data need 9.
  if (static_cast<int64_t>(data.Length()) + 4 > Remaining()) throw GSimpleException(kWriteNoSpace);
  WriteInt(data.Length());
  if (WriteBytes(data.Data(), data.Length()) < data.Length()) {
    mCursor = start;
    throw GSimpleException(kWriteFailed);
  }
}
