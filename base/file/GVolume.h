#pragma once

class GPathName;

enum {
  kDriveUnknown = 0,
  kDriveFixed = 1,
  kDriveRemote = 2,
  kDriveCDROM = 3,
  kDriveNoRoot = 4,
  kDriveRemovable = 5,
  kDriveRAMDisk = 6,
};

// The server share of a "//server/share/..." path, else the mount point of the file system that
// holds the path (of its nearest existing ancestor). False when there is none (relative paths).
bool GGetMountRoot(const GPathName& path, GPathName& root);
// Network file systems (NFS, SMB/CIFS, FUSE, ...) and server shares answer kDriveRemote.
int GGetDriveType(const GPathName& path, bool followShortcut);
