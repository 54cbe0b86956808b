#pragma once

#include <cstdint>

#include "base/file/PPosixFileImp.h"
#include "base/path/GPathName.h"

class GBuffer;

// A file on disk, opened once and closed by the destructor. It keeps no data buffer: every read
// and write goes to the system at once. The position is cached and only handed to the system
// before the next transfer. A write open without kCreate, kTruncate or kShareWrite is first made
// for reading only and reopened with write access at the first Write, so merely opening a file
// for writing neither locks others out nor needs write rights. Share modes are advisory locks:
// a write open without kShareWrite takes an exclusive lock, any other open a shared one, and
// both fail at once (error 32) when another opener holds a conflicting lock.
class GFile : public PPosixFileImp {
 public:
  enum {
    kRead = 0x01,
    kWrite = 0x02,
    kCreate = 0x04,         // created when missing, with missing parent folders
    kTruncate = 0x08,       // created or emptied; wins over kCreate
    kShareRead = 0x10,      // with kShareWrite: others may also read
    kShareWrite = 0x20,     // others may write; without it they may read only
    kWriteThrough = 0x40,   // every write reaches the disk before it returns
  };

  explicit GFile(const GPathName& path);
  // Closes the file; a failure to close is swallowed.
  ~GFile() override;

  // Does nothing when the file is already open.
  void Open(int mode);
  // Replaces the buffer's contents with up to n bytes; 0 at the end of the file or for n <= 0.
  int Read(GBuffer& buffer, int n);
  // Writes all bytes; returns their count.
  int Write(const GBuffer& buffer);
  // Only records the position; the system sees it at the next transfer.
  void SetPosition(int64_t position);
  // The cached size, else the open file's size, else the directory entry's; -1 when the path
  // does not exist.
  int64_t GetSize();
  // Makes what was written durable on the disk.
  void Sync();

  int64_t GetPosition() override;
  const GPathName& GetPath() const override { return mPath; }
  int64_t GetCachedPosition() const override { return mCachedPosition; }
  void SetCachedPosition(int64_t position) override { mCachedPosition = position; }
  int64_t GetCachedSize() const override { return mCachedSize; }
  void SetCachedSize(int64_t size) override { mCachedSize = size; }
  // Nothing is buffered here, so there is nothing to write back.
  void Flush() override {}
  virtual bool IsOpen() const { return mOpen; }
  virtual void SetOpen(bool open) { mOpen = open; }

  int GetMode() const { return mMode; }
  bool IsWriteDeferred() const { return mWriteDeferred; }

 private:
  void OpenWith(int mode);

  GPathName mPath;
  bool mWriteDeferred;
  int mMode;
  bool mOpen;
  bool mPositionDirty;
  int64_t mCachedPosition;  // -1 when not cached
  int64_t mCachedSize;      // -1 when not cached
};
