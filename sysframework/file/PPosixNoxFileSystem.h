#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The file-system calls of the system framework's file classes. Paths are UTF-8 texts; failures
// answer the Windows error number that callers branch on (2 a missing entry in an existing
// folder, 3 a missing folder on the way, 5 denied, 183 already there, 206 a name too long).
namespace NimSys {
namespace PPosixNoxFileSystem {
struct Status {
  bool isFolder = false;
  bool isLink = false;
  bool isWritable = false;  // any write bit set
};

// stat (following links) or lstat; 0 on success.
uint32_t GetStatus(const std::string& path, bool followLinks, Status& out);
// Creates one folder level.
uint32_t MakeFolder(const std::string& path);
// Creates an empty file that must not exist yet (never through a link).
uint32_t CreateExclusive(const std::string& path);
// The names in a folder, without "." and "..", sorted by their bytes; false when it cannot be
// read.
bool ListFolder(const std::string& path, std::vector<std::string>& names);
bool GetCurrentFolder(std::string& out);
// Replaces the file's content as a whole: the name shows the old or the complete new file, also
// after a crash. The file gets the mode (less the umask).
uint32_t WriteFileAtomically(const std::string& path, const std::string& bytes, unsigned mode);
// The running program's file, from /proc/self/exe.
bool GetExecutablePath(std::string& out);
}  // namespace PPosixNoxFileSystem
}  // namespace NimSys
