#pragma once

#include <cstdint>

class GBuffer;
class GPathName;
class GString;

// Files that grow record by record (logs, lists of what a job filed) on disks that may fill up.

// Appends the bytes to the file of that leaf name in the folder as one record, in one write at
// the file's end (O_APPEND), so that two writers never interleave their records. A record that
// could not be written whole (a full disk) is taken back out again, so the file never holds a
// torn one; the failure is then raised (112 for a full disk). The file is created as this user's
// alone when missing, and only a plain file of this user is appended to. Returns the file's size
// afterwards.
int64_t GAppendRecord(const GPathName& folder, const GString& leaf, const GBuffer& bytes);

// The bytes this user may still write on the file system that holds the path; -1 when the system
// cannot tell (the path missing, say).
int64_t GGetFreeDiskSpace(const GPathName& path);
