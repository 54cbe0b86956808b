#pragma once

#include <cstdint>
#include <vector>

class GBuffer;
class GPathName;
class GString;

// What the system tells about one directory entry.
struct PPosixFileStatus {
  int error = 0;           // Windows error number of a failed look-up; 0 when the entry exists
  bool isFolder = false;
  bool isLink = false;     // the entry is a symbolic link (only when links are not followed)
  uint32_t mode = 0;       // permission bits
  int64_t size = 0;
  uint64_t device = 0;
  int64_t modifiedSeconds = 0;  // since 1970, UTC
  int32_t modifiedNanos = 0;
  int64_t createdSeconds = 0;   // the birth time where the file system keeps one, else modified
  int32_t createdNanos = 0;
};

// The only place where the file-system services make system calls. Calls answer the Windows
// error number of a failure (0 for success), because the portable code branches on them.
class PPosixFileSystem {
 public:
  static PPosixFileStatus GetStatus(const GPathName& path, bool followLinks);
  static int MakeFolder(const GPathName& path);
  // Creates an empty file that must not exist yet (80 when something has that name).
  static int MakeNewFile(const GPathName& path);
  // 267 when the path is not a folder (a link included), 145 when it is not empty.
  static int RemoveFolder(const GPathName& path);
  // Removes a file or a symbolic link itself.
  static int RemoveFile(const GPathName& path);
  // Never replaces an existing target (183).
  static int RenameNoReplace(const GPathName& from, const GPathName& to);
  // A rename, replacing the target only when asked; across file systems the file is copied into
  // the target's folder, synced, put in place and only then is the source removed.
  // With copyAcross false a move across file systems fails with 17 and copies nothing.
  static int Move(const GPathName& from, const GPathName& to, bool replace, bool copyAcross = true);
  // Copies the content, permissions and modification time; the target appears complete or not
  // at all. Fails with 80 when the target exists unless overwrite is set.
  static int CopyFile(const GPathName& from, const GPathName& to, bool overwrite);
  // Writes the bytes as the file of that leaf name in the folder as a whole (PPosixWriteAtomically,
  // mode 0666 less the umask); 183 when the name exists and replace is not set.
  static int WriteFileAtomically(const GPathName& folder, const GString& leaf, const GBuffer& bytes, bool replace);
  // Appends the bytes as one record to the file of that leaf name (PPosixOpenOwnFileForAppend);
  // a record that could not be written whole is taken back out. outSize: the size afterwards.
  static int AppendRecord(const GPathName& folder, const GString& leaf, const GBuffer& bytes, int64_t& outSize);
  // PPosixWriteThroughSpare and PPosixRetireToSpare with the spares' leaf names.
  static int WriteThroughSpare(const GPathName& folder, const GString& leaf, const GBuffer& bytes,
                               const std::vector<GString>& spares, bool replace, bool syncFolder = true,
                               bool syncBytes = true);
  static int SyncFolder(const GPathName& folder);
  static int RetireToSpare(const GPathName& folder, const GString& leaf, const std::vector<GString>& spares);
  static int SetPermissions(const GPathName& path, uint32_t mode);
  // The text of a symbolic link, as stored.
  static int ReadLink(const GPathName& path, GString& target);
  static int MakeLink(const GString& target, const GPathName& path);
  // Sets the modification time (the birth time cannot be set: 50).
  static int SetTime(const GPathName& path, bool creation, int64_t seconds, int32_t nanos);
  // True when an exclusive lock on the file can be taken now (and it is then released).
  static bool CanLockExclusively(const GPathName& path);
  static int GetCurrentFolder(GString& out);
  // $TMPDIR, else /tmp.
  static void GetTempFolder(GString& out);
  // The Windows drive type (0 to 6) of the file system that holds the path.
  static int GetDriveType(const GPathName& path);
  // The bytes this user may still write on the file system that holds the path.
  static int GetFreeSpace(const GPathName& path, int64_t& out);
  // The mount point of the file system that holds the path (or its nearest existing ancestor).
  static int GetMountPoint(const GPathName& path, GString& out);
};
