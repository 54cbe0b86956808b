#pragma once

#include <cstdint>
#include <memory>

#include "base/ipc/GIPMutexBase.h"
#include "base/ipc/GSharedMemory.h"

class GBuffer;
class GString;

// A shared memory block with its lock: the mutex "CvnShL" + name (in the mutex namespace, so
// the blocks of one name in all sessions share it) and the block "CvnShD" + name in the given
// namespace. Every operation holds the lock while it runs; Lock and Unlock nest, the mutex being
// taken on the first hold and given back on the last. Integers are 32-bit little-endian; a byte
// string is its 32-bit length and its bytes. One stream object serves one thread at a time.
class GSharedMemoryStream {
 public:
  static constexpr int kWriteNoSpace = 40160;
  static constexpr int kReadNoData = 40161;
  static constexpr int kReadFailed = 40163;
  static constexpr int kWriteFailed = 40164;

  // Holds the stream's lock for a scope, so that it is given back on every way out.
  class Hold {
   public:
    explicit Hold(GSharedMemoryStream& stream) : mStream(stream) { mStream.Lock(); }
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    GSharedMemoryStream& mStream;
  };

  GSharedMemoryStream();
  virtual ~GSharedMemoryStream();
  GSharedMemoryStream(const GSharedMemoryStream&) = delete;
  GSharedMemoryStream& operator=(const GSharedMemoryStream&) = delete;

  void Create(const GString& namespacePrefix, const GString& name, int usableSize, bool& created);
  void Open(const GString& namespacePrefix, const GString& name);
  bool IsOpen() const { return mOwned; }
  // Takes the lock, closes the block (a failure there is swallowed), then gives the lock up
  // completely.
  void Close();

  void Lock();
  void Unlock();
  int GetLockCount() const { return mLockCount; }
  int Size() const { return mMemory.Size(); }

  int GetCursor() const { return mCursor; }
  void SetCursor(int cursor) { mCursor = cursor; }
  // Move min(count, size - cursor) bytes when the cursor lies inside the block and the count is
  // positive, advancing the cursor; return the count moved.
  int ReadBytes(void* destination, int count);
  int WriteBytes(const void* source, int count);
  // On failure these leave the cursor where it was.
  int32_t ReadInt();
  void WriteInt(int32_t value);
  void ReadBuffer(GBuffer& out);
  void WriteBuffer(const GBuffer& data);

 private:
  void MakeLock(const GString& name);
  int Remaining() const;

  int32_t mCursor;
  int32_t mLockCount;
  std::unique_ptr<GIPMutex> mLock;
  bool mOwned;
  GSharedMemory mMemory;
};
