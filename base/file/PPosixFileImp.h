#pragma once

#include <cstdint>

class GBuffer;
class GPathName;

// The system side of GFile: it owns the descriptor and makes every system call; the state it
// needs (path, cached position and size) it reaches through the accessors that GFile implements.
class PPosixFileImp {
 public:
  PPosixFileImp(const PPosixFileImp&) = delete;
  PPosixFileImp& operator=(const PPosixFileImp&) = delete;
  virtual ~PPosixFileImp();

  virtual int64_t GetPosition() = 0;
  virtual const GPathName& GetPath() const = 0;
  virtual int64_t GetCachedPosition() const = 0;
  virtual void SetCachedPosition(int64_t position) = 0;
  virtual int64_t GetCachedSize() const = 0;
  virtual void SetCachedSize(int64_t size) = 0;
  virtual void Flush() = 0;

 protected:
  PPosixFileImp() : mHandle(-1) {}

  bool HasHandle() const { return mHandle >= 0; }
  // Opens the path with the mode bits of GFile and takes the lock that stands for the share
  // mode; on success a handle still open is closed and replaced. Raises PWin32SystemException.
  void OpenHandle(int mode);
  // Closes the handle; nothing when there is none.
  void CloseHandle();
  // Moves the handle to the cached position when it stands elsewhere.
  void SyncHandlePosition();
  int64_t GetHandlePosition();
  // Reads up to n bytes (fewer only at the end of the file) into the emptied buffer.
  int ReadHandle(GBuffer& buffer, int n);
  void WriteHandle(const GBuffer& buffer);
  int64_t GetHandleSize();
  // Writes the file's data through to the disk.
  void SyncHandle();
  // The size the file system reports for the path; -1 when nothing exists there.
  static int64_t GetPathSize(const GPathName& path);

 private:
  int mHandle;
};
