#pragma once

#include <cstdint>
#include <string>

// The system calls of NoxFileIO: one descriptor, absolute positions, and the share mode as a
// non-blocking flock (readers share, a writer is alone), so that a second writer or a reader of
// a file being written is refused at once rather than left waiting.
namespace NimSys {
namespace PPosixNoxFile {
// Opens an existing regular file (never a device, a pipe or a folder): forWriting opens it for
// reading and writing or writing only (readToo), under an exclusive lock; else for reading under
// a shared lock. -1 when it cannot be opened or locked.
int Open(const std::string& path, bool forReading, bool forWriting);
void Close(int fd);
// Whole transfers at an absolute offset, retried over short counts; the bytes moved, or -1 on an
// error before any byte moved.
int64_t ReadAt(int fd, void* buffer, uint32_t length, int64_t offset);
int64_t WriteAt(int fd, const void* buffer, uint32_t length, int64_t offset);
bool Truncate(int fd, int64_t size);
int64_t GetSize(int fd);
bool Sync(int fd);
}  // namespace PPosixNoxFile
}  // namespace NimSys
